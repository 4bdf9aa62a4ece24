#ifndef IVROMEL_TESTS_SUPPORT_DAMAGEDFILES_H
#define IVROMEL_TESTS_SUPPORT_DAMAGEDFILES_H

// Data files damaged the ways a disk, a copy or a hand edit damages them.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace test {

enum class EDamage {
  Truncated,         //!< the first half of the file
  Emptied,           //!< no bytes at all
  Random,            //!< as many random bytes as the file had
  HeaderThenGarbage, //!< the file's header, then random bytes to its length
};

inline const char* damageName(EDamage damage) {
  switch (damage) {
  case EDamage::Truncated:
    return "truncated";
  case EDamage::Emptied:
    return "emptied";
  case EDamage::Random:
    return "random";
  case EDamage::HeaderThenGarbage:
    return "header then garbage";
  }
  return "?";
}

//! The file damaged that way; headerSize bytes are kept by HeaderThenGarbage.
//! The random bytes are the same in every run.
inline std::vector<std::uint8_t> damaged(const std::vector<std::uint8_t>& bytes, EDamage damage,
                                         std::size_t headerSize) {
  std::mt19937 random(20240613u);
  std::vector<std::uint8_t> out;
  switch (damage) {
  case EDamage::Truncated:
    out.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    break;
  case EDamage::Emptied:
    break;
  case EDamage::Random:
  case EDamage::HeaderThenGarbage: {
    const std::size_t kept = damage == EDamage::Random ? 0 : headerSize;
    out.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kept));
    while (out.size() < bytes.size())
      out.push_back(static_cast<std::uint8_t>(random()));
    break;
  }
  }
  return out;
}

//! An Ogg file whose last page states another granule position (the stream's
//! length in frames), its checksum made again so that the page stays valid;
//! empty when the bytes hold no Ogg page.
std::vector<std::uint8_t> withLastGranule(std::vector<std::uint8_t> ogg, std::uint64_t granule);

//! The whole file; empty when it cannot be read.
std::vector<std::uint8_t> readBytes(const std::string& path);
//! Writes the bytes over the file (making its folders); false on failure.
bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace test

#endif
