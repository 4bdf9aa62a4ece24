// The programs with damaged files in their data folder, as a user meets them:
// they name each file and go on, neither crashing nor hanging.
#include "support/DamagedFiles.h"
#include "support/ProcessRun.h"
#include "support/ProgramFolder.h"

#include <gmock/gmock.h>

#include <filesystem>

using testing::HasSubstr;

namespace {

class DamagedDataGameTest : public testing::Test {
protected:
  void SetUp() override {
    _folder.copyData("images");
    _folder.copyData("models");
    // Each of these once crashed a program, hung its start-up or loaded garbage.
    truncate("images/irrSkyBox/irrlicht2_dn.jpg", 3000);
    truncate("images/irrSkyBox/irrlicht2_up.jpg", 3000);
    truncate("models/animated/yf19.b3d", 50000);
    truncate("images/hud.xml", 1000);
    truncate("images/explosion/explosion.bmp", 131099);
  }

  void truncate(const char* path, std::size_t size) {
    const std::string file = (_folder.data() / path).string();
    std::vector<std::uint8_t> bytes = test::readBytes(file);
    ASSERT_GT(bytes.size(), size) << path;
    bytes.resize(size);
    ASSERT_TRUE(test::writeBytes(file, bytes));
  }

  static void expectNamed(const std::string& output) {
    for (const char* record :
         {"ERROR:  \tData file [models/animated/yf19.b3d] is damaged: the header declares 112330 bytes after it, "
          "the file holds 49992 (at byte 4)",
          "ERROR:  \tData file [images/hud.xml] is damaged: not well-formed XML",
          "ERROR:  \tData file [images/explosion/explosion.bmp] is damaged: the header declares 262198 bytes, the "
          "file holds 131099"})
      EXPECT_THAT(output, HasSubstr(record));
  }

  const test::CProgramFolder _folder;
};

TEST_F(DamagedDataGameTest, TheGameNamesEachFileAndPlaysOn) {
  // Thirty frames on the suite's display (it takes no input), then the game ends by itself.
  const test::SProcessResult run =
      _folder.run("timeout -k 5 120 " IVROMEL_BINARY_DIR "/bin/ivromel-game --verbose --frames 30");
  EXPECT_EQ(run.ExitStatus, 0) << run.Output;
  expectNamed(run.Output);
  for (const char* face : {"dn", "up"})
    EXPECT_THAT(run.Output, HasSubstr(std::string("ERROR:  \tData file [images/irrSkyBox/irrlicht2_") + face +
                                      ".jpg] is damaged: damaged JPEG image: Premature end of JPEG file"));
  EXPECT_THAT(run.Output, HasSubstr("State loaded, pushing it onto the stack")) << "the main menu is up";
}

// The level loads its HUD font anew: once the 3D library's font loader crashed on it.
TEST_F(DamagedDataGameTest, TheLevelPlaysWithItsHudInTheBuiltInFont) {
  // A craft to fly.
  ASSERT_TRUE(test::writeBytes((_folder.data() / "models/animated/yf19.b3d").string(),
                               test::readBytes(IVROMEL_DATA_DIR "/models/animated/yf19.b3d")));
  const test::SProcessResult run =
      _folder.run("timeout -k 5 120 " IVROMEL_BINARY_DIR "/bin/ivromel-game --play --verbose --frames 30");
  EXPECT_EQ(run.ExitStatus, 0) << run.Output;
  EXPECT_THAT(run.Output, HasSubstr("Notice: \tLevel 1 \""));
  EXPECT_THAT(
      run.Output,
      HasSubstr("Warning:\tThe level's HUD is drawn in the built-in font: [images/hud.xml] could not be loaded"));
}

// The explosion's last page states 2^62 frames: once the game did not start ("std::bad_alloc").
TEST_F(DamagedDataGameTest, TheGamePlaysOnWithoutADamagedSound) {
  const std::vector<std::uint8_t> explosion =
      test::withLastGranule(test::readBytes(IVROMEL_DATA_DIR "/sounds/explosion.ogg"), 1ull << 62);
  ASSERT_FALSE(explosion.empty());
  _folder.copyData("sounds");
  ASSERT_TRUE(test::writeBytes((_folder.data() / "sounds/explosion.ogg").string(), explosion));
  const test::SProcessResult run =
      _folder.run("ALSOFT_DRIVERS=null timeout -k 5 120 " IVROMEL_BINARY_DIR "/bin/ivromel-game --verbose --frames 30");
  EXPECT_EQ(run.ExitStatus, 0) << run.Output;
  EXPECT_THAT(run.Output, HasSubstr("Warning:\tCould not load the sound [sounds/explosion.ogg]: damaged header: it "
                                    "states 4611686018427387904 frames"));
  EXPECT_THAT(run.Output, HasSubstr("State loaded, pushing it onto the stack")) << "the main menu is up";
}

TEST_F(DamagedDataGameTest, TheBuiltInSuiteNamesEachFileAndEndsAsUsual) {
  const test::SProcessResult run = _folder.run("timeout 60 " IVROMEL_BINARY_DIR "/bin/ivromel");
  EXPECT_EQ(run.ExitStatus, 1) << run.Output;
  expectNamed(run.Output);
  EXPECT_THAT(run.Output, HasSubstr("FAILURE: 1 out of 2 tests failed (1 failures)."));
}

} // namespace
