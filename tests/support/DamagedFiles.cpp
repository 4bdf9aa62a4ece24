/*
 * Loads and stores whole files as byte vectors, and can rewrite the position that the last page of
 * an Ogg stream states. The rewriting works on its own copy of the bytes and returns an empty
 * vector when it finds no complete page.
 */
#include "support/DamagedFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace test {

std::vector<std::uint8_t> withLastGranule(std::vector<std::uint8_t> ogg, std::uint64_t granule) {
  std::size_t last = ogg.size();
  // The scan runs to the end, so a later match replaces an earlier one. Leaving room for the 27
  // fixed header bytes keeps the segment count at offset 26 in range.
  for (std::size_t at = 0; at + 27 <= ogg.size(); ++at)
    if (ogg[at] == 'O' && ogg[at + 1] == 'g' && ogg[at + 2] == 'g' && ogg[at + 3] == 'S')
      last = at;
  if (last == ogg.size())
    return {};
  // Header, segment table and body: two segments of 255 and 10 bytes give 27 + 2 + 265 = 294.
  std::size_t length = 27 + ogg[last + 26];
  for (std::size_t segment = 0; segment < ogg[last + 26] && last + 27 + segment < ogg.size(); ++segment)
    length += ogg[last + 27 + segment];
  if (last + length > ogg.size())
    return {};
  // Least significant byte first: 0x0102 is stored as 02 01, then six zeros.
  for (int i = 0; i < 8; ++i)
    ogg[last + 6 + i] = static_cast<std::uint8_t>(granule >> (8 * i));
  // The page checksum: CRC-32 of polynomial 0x04c11db7, most significant bit first, over the page with it zeroed.
  for (int i = 0; i < 4; ++i)
    ogg[last + 22 + i] = 0;
  std::uint32_t crc = 0;
  for (std::size_t i = last; i < last + length; ++i) {
    crc ^= static_cast<std::uint32_t>(ogg[i]) << 24;
    for (int bit = 0; bit < 8; ++bit)
      crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
  }
  for (int i = 0; i < 4; ++i)
    ogg[last + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  return ogg;
}

std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty())
    std::filesystem::create_directories(parent);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

} // namespace test
