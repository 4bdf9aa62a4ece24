/*
 * Reads and writes whole files as raw bytes, which a test can pass through damaged() in between.
 */
#include "support/DamagedFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace test {

std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare name such as "a.bin" has an empty parent path, so there is no folder to make.
  if (!parent.empty())
    std::filesystem::create_directories(parent);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

} // namespace test
