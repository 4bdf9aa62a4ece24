// A program test's run owes nothing to the shared places other runs write to:
// a screenshot that an F12 left in the build's data folder, or a damaged
// settings file in the user's own folders, changes nothing in it.
#include "support/FileText.h"
#include "support/ProgramSession.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

using test::readFile;

//! A screenshot1.jpg in the build's data folder for the test's length, unless
//! one was there already, which is left as it is.
class CLeftoverScreenshot {
public:
  CLeftoverScreenshot() : _made(!fs::exists(File)) {
    if (_made)
      std::ofstream(File, std::ios::binary) << "\xff\xd8 an F12 of another run";
    Bytes = readFile(File);
  }
  ~CLeftoverScreenshot() {
    if (_made)
      fs::remove(File);
  }

  const fs::path File = fs::path(IVROMEL_DATA_DIR) / "screenshot1.jpg";
  std::string Bytes;

private:
  bool _made;
};

TEST(ProgramIsolation, AScreenshotLeftInTheBuildsDataAndADamagedUserConfigChangeNothing) {
  // The test's own user folders stand for the user's: damaged settings and scores there.
  const test::CScratchFolder user(test::CScratchFolder::NotWorkingDirectory, "ivromel-user");
  const char* const damaged = R"(<ivromel><graphics mode="huge"/><bindings><bind action="Shoot" slot="0" inp)";
  for (const char* file : {".config/ivromel/config.xml", "config/ivromel/config.xml", ".local/share/ivromel/scores.xml",
                           "share/ivromel/scores.xml"}) {
    fs::create_directories((user / file).parent_path());
    std::ofstream(user / file) << damaged;
  }
  ::setenv("HOME", user.path().c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (user / "config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (user / "share").c_str(), 1);
  const CLeftoverScreenshot leftover;

  const test::CProgramFolder folder;
  const test::CVirtualDisplay display;
  test::CProgramSession game(folder, display);
  game.start(test::GameExecutable, {"--verbose"});
  ASSERT_TRUE(game.awaitWindow());
  ASSERT_TRUE(game.awaitLog("State loaded, pushing it onto the stack"));
  test::pause(0.3);
  const fs::path shot = game.screenshot(1);
  game.click(190, 424);
  EXPECT_EQ(game.end(), 0) << game.output();

  // The first screenshot of the run is number 1, a picture of its own; the leftover is untouched.
  EXPECT_EQ(shot, folder.pictures() / "ivromel" / "screenshot1.jpg");
  ASSERT_TRUE(fs::exists(shot)) << game.output();
  EXPECT_GT(fs::file_size(shot), 10000u);
  EXPECT_FALSE(fs::exists(folder.pictures() / "ivromel" / "screenshot2.jpg"));
  EXPECT_FALSE(fs::exists(folder.data() / "screenshot1.jpg")) << "never into the data folder";
  EXPECT_EQ(readFile(leftover.File), leftover.Bytes);
  // The user's files were neither read nor set aside.
  const std::string output = game.output();
  EXPECT_THAT(output, Not(HasSubstr("cannot be read"))) << output;
  EXPECT_THAT(output, Not(HasSubstr("Warning:\tSettings"))) << output;
  for (const char* file : {".config/ivromel/config.xml", "config/ivromel/config.xml", ".local/share/ivromel/scores.xml",
                           "share/ivromel/scores.xml"})
    EXPECT_EQ(readFile(user / file), damaged) << file;
  for (const char* folderName : {".config/ivromel", "config/ivromel", ".local/share/ivromel", "share/ivromel"})
    EXPECT_EQ(std::distance(fs::directory_iterator(user / folderName), fs::directory_iterator()), 1) << folderName;
}

} // namespace
