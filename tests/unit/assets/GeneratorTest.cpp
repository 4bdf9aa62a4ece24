// The data generator is reproducible: a second run gives the same bytes as the build's run.
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<char> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GeneratorTest, SecondRunReproducesTheBuildsFilesByteForByte) {
  const test::CScratchFolder scratch(test::CScratchFolder::NotWorkingDirectory, "ivromel-assetgen");
  const fs::path out = scratch / "out";
  const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + IVROMEL_BINARY_DIR +
                              "/tools/assetgen/assetgen' all '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  int files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file())
      continue;
    ++files;
    const fs::path relative = fs::relative(entry.path(), out);
    const fs::path built = fs::path(IVROMEL_DATA_DIR) / relative;
    ASSERT_TRUE(fs::exists(built)) << relative;
    const std::vector<char> again = readAll(entry.path());
    EXPECT_FALSE(again.empty()) << relative;
    EXPECT_TRUE(again == readAll(built)) << relative << " differs between two runs";
  }
  // 2 craft models, font and page, 12 sky faces, 2 HUD images and the victory picture, 5
  // explosion images; for the levels 9 models (the turret and the launcher also distant and
  // faint), 15 of the enemies that move (each also distant and faint) and 3 pickups, the sea
  // and 18 sky faces; 16 sounds
  EXPECT_EQ(files, 86);
  fs::remove_all(out);
}

} // namespace
