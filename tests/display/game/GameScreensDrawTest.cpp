// The game's own screens on an OpenGL window: the credits over the sky, the
// box a level that cannot be played opens, the first menu's notice, and F5
// asking the window manager for fullscreen (served here by a stand-in, as
// Xvfb runs none).
#include "CGameEngine.h"
#include "corvane/text/WideText.h"
#include "game/CGameCreditsState.h"
#include "game/GameEvents.h"
#include "game/GameFrontEnd.h"
#include "game/GameStartup.h"
#include "game/MenuNotices.h"
#include "game/SettingsFile.h"
#include "game/SettingsKeeper.h"
#include "GuiIds.h"
#include "SEngineConfig.h"
#include "StandInWindowManager.h"
#include "states/CMenuState.h"
#include "support/DeviceFixtures.h"
#include "support/EngineProbe.h"
#include "support/RenderChecks.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <IGUIFont.h>
#include <IVideoDriver.h>
#include <SExposedVideoData.h>
#include <SIrrCreationParameters.h>
#include <string>
#include <unistd.h>
#include <X11/Xlib.h>

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

class GameScreensDrawTest : public test::EngineLoggedTest {
protected:
  void SetUp() override {
    EngineLoggedTest::SetUp();
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "display tests need an X display (make test starts Xvfb)";
    registerGameDriverNames();
    _engine = &CGameEngine::getInstance();
    // Only the paths are set here and no file is created, so a test that wants particular settings
    // writes the file before startGame reads it.
    _settingsFile = _scratch.path() / "config.xml";
    _scoresFile = _scratch.path() / "scores.xml";
  }
  // The device holds a plain pointer to its event receiver, so the engine is put back before
  // _events is destroyed. _events goes before _frontEnd because it was built on a reference to it.
  // A test that ended before a device existed has nothing to put back.
  void TearDown() override {
    if (_engine->getDevice())
      _engine->getDevice()->setEventReceiver(_engine);
    _events.reset();
    _frontEnd.reset();
    EngineLoggedTest::TearDown();
  }

  //! The game's start on OpenGL, as its session makes it, up to the first menu.
  void startGame(const CGameFrontEnd::TFirstLevel& firstLevel = {}, const CGameFrontEnd::TLevelError& levelError = {}) {
    const SSettingsReading reading = loadSettings(_settingsFile, std::time(nullptr));
    _keeper = useSettings(*_engine, reading.Settings, _settingsFile);
    ASSERT_TRUE(startEngine(*_engine, reading.Settings.Config));
    ASSERT_EQ(_engine->getVideoDriver()->getDriverType(), irr::video::EDT_OPENGL);
    _frontEnd = std::make_unique<CGameFrontEnd>(*_engine, *_keeper, _scoresFile, firstLevel, levelError);
    // Notices and hooks have to be in place before resetState brings up the first menu below.
    _frontEnd->addMenuNotices(reading.Warnings);
    _frontEnd->installMenuHooks();
    _events = std::make_unique<CGameEvents>(*_engine, *_keeper, *_frontEnd);
    _engine->getDevice()->setEventReceiver(_events.get());
    _events->applyFullscreen();
    _engine->resetState(new CMenuState);
    test::runFrame(*_engine);
  }

  //! The frame as shown; SCREENS_SHOTS=folder keeps it as folder/<name>.png for a look.
  irr::video::IImage* picture(const std::string& name) {
    // After a normal frame, the scene is drawn a second time by hand, because the back buffer has
    // to be read before endScene presents it; after that its contents can't be relied on. The
    // message layer is drawn last so that boxes lie over the state. The caller owns the returned
    // image and must drop it.
    irr::video::IVideoDriver* driver = _engine->getVideoDriver();
    test::runFrame(*_engine);
    driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0));
    _engine->getTopState()->draw();
    _engine->getMessageLayer()->draw();
    irr::video::IImage* shot = test::readBackBuffer(driver);
    driver->endScene();
    if (const char* folder = std::getenv("SCREENS_SHOTS"))
      test::savePicture(driver, shot, (std::string(folder) + "/" + name + ".png").c_str());
    return shot;
  }

  //! Pixels in rect brighter (or, with dark, darker) than the level.
  static unsigned pixels(irr::video::IImage* shot, const irr::core::recti& rect, unsigned level, bool dark = false) {
    // The level is compared with red + green + blue, from 0 to 765, not with an average: at level
    // 400 a grey of 134 (sum 402) counts as bright and one of 133 (sum 399) doesn't. The rectangle
    // is clipped to the 800 x 600 frame, its right and bottom edges excluded.
    unsigned n = 0;
    for (irr::s32 y = std::max(rect.UpperLeftCorner.Y, 0); y < std::min(rect.LowerRightCorner.Y, 600); ++y)
      for (irr::s32 x = std::max(rect.UpperLeftCorner.X, 0); x < std::min(rect.LowerRightCorner.X, 800); ++x) {
        const irr::video::SColor c = shot->getPixel(x, y);
        const unsigned sum = c.getRed() + c.getGreen() + c.getBlue();
        n += dark ? sum < level : sum > level;
      }
    return n;
  }

  // Needs startGame to have run, since the window id comes from the video driver, and holds for
  // OpenGL on X11 only.
  Window gameWindow() const {
    return static_cast<Window>(_engine->getVideoDriver()->getExposedVideoData().OpenGLLinux.X11Window);
  }

  CGameEngine* _engine = nullptr;
  const test::CScratchFolder _scratch{test::CScratchFolder::NotWorkingDirectory, "ivromel-draw-screens"};
  std::filesystem::path _settingsFile, _scoresFile;
  // Outlives _events and _frontEnd, which were both given a reference to it: TearDown resets those
  // two and leaves this one to the fixture's destruction.
  std::shared_ptr<CSettingsKeeper> _keeper;
  std::unique_ptr<CGameFrontEnd> _frontEnd;
  std::unique_ptr<CGameEvents> _events;
};

TEST_F(GameScreensDrawTest, TheCreditsReadOverTheSkyAndMoveUp) {
  startGame();
  test::CUserInput(_engine->getDevice()).clickElement(_engine->getGUIEnvironment(), NGuiId::MenuCredits);
  test::runFrame(*_engine);
  CGameCreditsState* credits = dynamic_cast<CGameCreditsState*>(_engine->getTopState());
  ASSERT_NE(credits, nullptr);
  // Far enough for the lines to fill the panel.
  for (int i = 0; i < 120; ++i)
    credits->update(100);
  irr::video::IImage* shot = picture("credits");
  const irr::core::recti panel = credits->getMainTab()->getAbsolutePosition();
  // The sky around the panel, lines of light text inside it.
  EXPECT_GT(shot->getPixel(5, 5).getBlue(), 120u);
  EXPECT_GT(pixels(shot, panel, 400), 2000u);
  // Moving on shows other pixels in the panel.
  for (int i = 0; i < 20; ++i)
    credits->update(100);
  irr::video::IImage* later = picture("credits-later");
  const test::SPictureDifference moved = test::comparePictures(shot, later, 60);
  EXPECT_GT(moved.Over, 0.005) << moved.describe();
  shot->drop();
  later->drop();
}

TEST_F(GameScreensDrawTest, TheBoxOfALevelThatCannotBePlayedIsOpaqueAndReadable) {
  // The level factory returns null, so Play has no level to push, and the second function supplies
  // the text for the box.
  startGame([](const SGameRunHooks&) -> IGameState* { return nullptr; },
            [] { return std::string("Level file not loaded: levels/01-reef.lua:12: waves: no enemy kind \"drone\""); });
  test::CUserInput(_engine->getDevice()).clickElement(_engine->getGUIEnvironment(), NGuiId::MenuPlay);
  irr::gui::IGUIElement* box = test::findChild(_engine->getMessageLayer(), irr::gui::EGUIET_MESSAGE_BOX);
  ASSERT_NE(box, nullptr);
  irr::video::IImage* shot = picture("level-error");
  // Relies on the backing being the box's first child.
  irr::gui::IGUIElement* backing = *box->getChildren().begin();
  irr::core::recti body = backing->getAbsolutePosition();
  // Dark letters on the body, and between them the body's own colour only:
  // nothing of the sky or the menu comes through.
  EXPECT_GT(pixels(shot, body, 200, true), 300u);
  unsigned other = 0, plain = 0;
  for (irr::s32 y = body.UpperLeftCorner.Y; y < body.LowerRightCorner.Y; ++y)
    for (irr::s32 x = body.UpperLeftCorner.X; x < body.LowerRightCorner.X; ++x) {
      const irr::video::SColor c = shot->getPixel(x, y);
      const unsigned sum = c.getRed() + c.getGreen() + c.getBlue();
      if (sum < 200)
        continue; // the letters, the button's edges
      // The casts keep the differences signed; unsigned ones would wrap below 228 or 232. Green
      // isn't compared.
      const bool bodyColour =
          std::abs(static_cast<int>(c.getRed()) - 228) < 12 && std::abs(static_cast<int>(c.getBlue()) - 232) < 12;
      (bodyColour ? plain : other) += 1;
      // A sky pixel weighs double: (120, 170, 230) is counted once for missing the body colour and
      // again for its blue. A body pixel can't be counted here, as its blue exceeds its red by 26
      // at most (243 against 217).
      other += c.getBlue() > c.getRed() + 40 ? 1 : 0; // sky blue
    }
  EXPECT_GT(plain, 10u * other) << plain << " plain, " << other << " other";
  shot->drop();
}

TEST_F(GameScreensDrawTest, TheFirstMenuShowsItsNoticeReadableAtTheBottom) {
  // The volume isn't a number, so reading the file yields a warning, which startGame passes on as
  // a menu notice.
  std::ofstream(_settingsFile) << "<ivromel><sound volume=\"loud\"/></ivromel>\n";
  startGame();
  CMenuNotice* notice = _frontEnd->menuNotice();
  ASSERT_NE(notice, nullptr);
  irr::video::IImage* shot = picture("menu-notice");
  // A copy of the rectangle, still usable after the click below has dismissed the notice.
  const irr::core::recti at = notice->getAbsolutePosition();
  EXPECT_GT(pixels(shot, at, 360), 40u * 6) << "letters";
  EXPECT_GT(pixels(shot, at, 100, true), static_cast<unsigned>(at.getArea() / 2)) << "the dark band";
  EXPECT_LT(at.UpperLeftCorner.X, 20);
  // Two thirds of a strip 60 pixels wide must be dark: at a height of 30, more than 1200 of its
  // 1800 pixels.
  EXPECT_GT(pixels(shot, irr::core::recti(at.UpperLeftCorner, irr::core::dimension2di(60, at.getHeight())), 100, true),
            40u * static_cast<unsigned>(at.getHeight()))
      << "the band whole from the screen's left edge";
  shot->drop();

  test::CUserInput(_engine->getDevice()).click(irr::core::position2di(400, 100));
  irr::video::IImage* after = picture("menu-notice-gone");
  EXPECT_LT(pixels(after, at, 100, true), static_cast<unsigned>(at.getArea() / 2));
  after->drop();
}

TEST_F(GameScreensDrawTest, F5AsksTheWindowManagerForFullscreenAndBackAndTheSettingsKeepIt) {
  // Opened before the game starts, so that it is already listening when requests are sent.
  CStandInWindowManager manager;
  ASSERT_TRUE(manager.open());
  startGame();
  const Window window = gameWindow();
  ASSERT_NE(window, 0u);
  const Atom fullscreen = manager.atom("_NET_WM_STATE_FULLSCREEN");
  test::CUserInput user(_engine->getDevice());

  // Leaves only the records made by the key presses for the check on texts() below.
  clearLog();
  user.key(irr::KEY_F5, 0, true);
  user.key(irr::KEY_F5, 0, true); // the key held: its repeats switch nothing
  user.key(irr::KEY_F5, 0, false);
  manager.serve(window, 1);
  ASSERT_EQ(manager.Requests.size(), 1u);
  // Used only until the next serve, which adds to Requests and may move its elements.
  const CStandInWindowManager::SRequest& on = manager.Requests[0];
  EXPECT_EQ(on.Target, window);
  EXPECT_EQ(on.Format, 32);
  // In a _NET_WM_STATE message 1 adds the state and 0 removes it; the source value 1 below marks
  // an ordinary application.
  EXPECT_EQ(on.Action, 1);
  EXPECT_EQ(static_cast<Atom>(on.First), fullscreen);
  EXPECT_EQ(on.Second, 0);
  EXPECT_EQ(on.Source, 1);
  EXPECT_THAT(manager.state(window), Contains(fullscreen));
  // The file is read afresh, so the switch must already have been written without any save step in
  // the test.
  EXPECT_TRUE(readSettings(_settingsFile).WindowFullscreen);
  EXPECT_THAT(texts(), Contains("switchin' to fullscreen mode (disabled)")) << "the engine's record stays";

  user.tap(irr::KEY_F5, 0);
  // The 2 matches the total in Requests, the first request included.
  manager.serve(window, 2);
  ASSERT_EQ(manager.Requests.size(), 2u);
  EXPECT_EQ(manager.Requests[1].Action, 0);
  EXPECT_THAT(manager.state(window), Not(Contains(fullscreen)));
  EXPECT_FALSE(readSettings(_settingsFile).WindowFullscreen);
}

TEST_F(GameScreensDrawTest, TheFullscreenSettingIsAppliedAtStart) {
  SGameSettings settings = defaultSettings();
  // No key is pressed in this test: the single request can only come from startGame, which reads
  // this file and applies its fullscreen setting.
  settings.WindowFullscreen = true;
  std::string error;
  ASSERT_TRUE(writeSettings(_settingsFile, settings, error)) << error;
  CStandInWindowManager manager;
  ASSERT_TRUE(manager.open());
  startGame();
  manager.serve(gameWindow(), 1);
  ASSERT_EQ(manager.Requests.size(), 1u);
  EXPECT_EQ(manager.Requests[0].Target, gameWindow());
  EXPECT_EQ(manager.Requests[0].Action, 1);
  EXPECT_THAT(manager.state(gameWindow()), Contains(manager.atom("_NET_WM_STATE_FULLSCREEN")));
}

} // namespace
