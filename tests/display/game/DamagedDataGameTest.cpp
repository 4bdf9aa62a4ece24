// The programs with damaged files in their data folder, as a user meets them:
// they name each file and go on, neither crashing nor hanging.
#include "support/DamagedFiles.h"
#include "support/ProcessRun.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>

#include <filesystem>

using testing::HasSubstr;

namespace {

class DamagedDataGameTest : public testing::Test {
protected:
  void SetUp() override {
    std::filesystem::copy(IVROMEL_DATA_DIR, _scratch.path(), std::filesystem::copy_options::recursive);
    // Each of these once crashed a program, hung its start-up or loaded garbage.
    truncate("images/irrSkyBox/irrlicht2_dn.jpg", 3000);
    truncate("images/irrSkyBox/irrlicht2_up.jpg", 3000);
    truncate("models/animated/yf19.b3d", 50000);
    truncate("images/hud.xml", 1000);
    truncate("images/explosion/explosion.bmp", 131099);
  }

  static void truncate(const char* path, std::size_t size) {
    std::vector<std::uint8_t> bytes = test::readBytes(path);
    ASSERT_GT(bytes.size(), size) << path;
    bytes.resize(size);
    ASSERT_TRUE(test::writeBytes(path, bytes));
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

  test::CScratchFolder _scratch;
};

TEST_F(DamagedDataGameTest, TheGameNamesEachFileAndPlaysOn) {
  // Four seconds on the suite's display (it takes no input); "timeout" then ends it (status 124).
  const test::SProcessResult run =
      test::runCommand("XDG_STATE_HOME=" + _scratch.path().string() +
                       " timeout -k 5 4 " IVROMEL_BINARY_DIR "/bin/ivromel-game --data . --verbose");
  EXPECT_EQ(run.ExitStatus, 124) << run.Output;
  expectNamed(run.Output);
  for (const char* face : {"dn", "up"})
    EXPECT_THAT(run.Output, HasSubstr(std::string("ERROR:  \tData file [images/irrSkyBox/irrlicht2_") + face +
                                      ".jpg] is damaged: damaged JPEG image: Premature end of JPEG file"));
  EXPECT_THAT(run.Output, HasSubstr("State loaded, pushing it onto the stack")) << "the main menu is up";
}

TEST_F(DamagedDataGameTest, TheBuiltInSuiteNamesEachFileAndEndsAsUsual) {
  const test::SProcessResult run = test::runCommand("timeout 60 " IVROMEL_BINARY_DIR "/bin/ivromel");
  EXPECT_EQ(run.ExitStatus, 1) << run.Output;
  expectNamed(run.Output);
  EXPECT_THAT(run.Output, HasSubstr("FAILURE: 1 out of 2 tests failed (1 failures)."));
}

} // namespace
