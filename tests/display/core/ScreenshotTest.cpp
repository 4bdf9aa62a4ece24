// F12 never loses a picture: it never writes over one taken before, and when
// it cannot write its file it says so.
#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "SEngineConfig.h"
#include "support/DamagedFiles.h"
#include "support/EngineProbe.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <IImage.h>
#include <Keycodes.h>
#include <sys/stat.h>
#include <unistd.h>

using testing::ElementsAre;

namespace {

// Opens the engine with a probe state and runs one frame before clearing the log, so the errors a
// test reads come from its own key presses.
class ScreenshotTest : public test::EngineLoggedTest {
protected:
  void SetUp() override {
    test::EngineLoggedTest::SetUp();
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "display tests need an X display (make test starts Xvfb)";
    _engine = &CGameEngine::getInstance();
    ASSERT_TRUE(_engine->init(SEngineConfig()));
    _engine->pushState(new test::CProbeState());
    test::runFrame(*_engine);
    clearLog();
  }

  // The tap is followed by a whole frame, so a test can look for the file, or for the error, as
  // soon as this returns.
  void pressF12() {
    test::CUserInput(_engine->getDevice()).tap(irr::KEY_F12, 0);
    test::runFrame(*_engine);
  }

  CGameEngine* _engine = nullptr;
};

TEST_F(ScreenshotTest, EarlierPicturesAreKeptAndTheCountGoesOnPastTheHighest) {
  test::CScratchFolder folder;
  const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
  // The highest number here is 7, so the next pictures are 8 and 9 and the gap from 3 to 6 stays
  // open. The name with -9 must not count: taken as 9, it would push the first picture to 10.
  for (const char* name : {"screenshot1.jpg", "screenshot2.jpg", "screenshot7.jpg", "screenshot-9.jpg"})
    ASSERT_TRUE(test::writeBytes(name, old));
  pressF12();
  pressF12();
  for (const char* name : {"screenshot1.jpg", "screenshot2.jpg", "screenshot7.jpg"})
    EXPECT_EQ(test::readBytes(name), old) << name;
  for (const char* name : {"screenshot8.jpg", "screenshot9.jpg"}) {
    irr::video::IImage* image = _engine->getVideoDriver()->createImageFromFile(name);
    ASSERT_NE(image, nullptr) << name;
    EXPECT_EQ(image->getDimension(), irr::core::dimension2du(800, 600));
    image->drop();
  }
  EXPECT_FALSE(std::filesystem::exists("screenshot10.jpg"));
  EXPECT_TRUE(texts(cvn::Error).empty());
}

TEST_F(ScreenshotTest, AFolderThatCannotBeWrittenIsReportedWithTheFile) {
  test::CScratchFolder folder;
  std::vector<std::string> expected;
  // A folder without write permission stops every user but the administrator;
  // a folder removed under the game stops everyone.
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    pressF12();
    // Write permission comes back before anything else is checked, because the next step creates a
    // folder in here.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    expected.push_back("Could not write screenshot [screenshot1.jpg]: Permission denied");
  }
  std::filesystem::create_directory("gone");
  ASSERT_EQ(::chdir("gone"), 0);
  // The process still stands in the folder removed here, so a relative file name has nowhere to go
  // and opening it fails.
  std::filesystem::remove(folder.path() / "gone");
  pressF12();
  ASSERT_EQ(::chdir(folder.path().c_str()), 0);
  expected.push_back("Could not write screenshot [screenshot1.jpg]: No such file or directory");

  // Both messages name screenshot1.jpg, since a failed write leaves no file for the count to go on
  // from.
  EXPECT_EQ(texts(cvn::Error), expected);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  test::runFrame(*_engine);
  EXPECT_TRUE(_engine->isRunning());
}

} // namespace
