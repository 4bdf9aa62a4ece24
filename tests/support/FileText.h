#ifndef IVROMEL_TESTS_SUPPORT_FILETEXT_H
#define IVROMEL_TESTS_SUPPORT_FILETEXT_H

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace test {

//! The file's bytes as they are; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace test

#endif
