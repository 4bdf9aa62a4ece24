// The game's own screens and notices beside the engine's, driven through the
// device as a player does: the credits, a level that cannot be played, the
// notices of the first menu, the name prompt at game over, and F5.
#include "corvane/logging/ELogLevel.h"
#include "corvane/text/WideText.h"
#include "game/CGameCreditsState.h"
#include "game/CGameEndState.h"
#include "game/GameEvents.h"
#include "game/GameFrontEnd.h"
#include "game/GameRun.h"
#include "game/GameStartup.h"
#include "game/MenuNotices.h"
#include "game/SettingsFile.h"
#include "game/SettingsKeeper.h"
#include "GuiIds.h"
#include "platform/CJoystickButtons.h"
#include "states/CMenuState.h"
#include "support/EngineProbe.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <IGUIStaticText.h>
#include <ITimer.h>
#include <memory>
#include <unistd.h>

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::Not;

//! The texts of the visible static texts under element, in tree order.
std::vector<std::string> shownTexts(irr::gui::IGUIElement* element) {
  // Depth first, a text before those below it and siblings in their order. The credits test relies
  // on this to find a licence right after its library. A hidden child is skipped with its whole
  // subtree, since the check comes before the recursion.
  std::vector<std::string> texts;
  for (irr::gui::IGUIElement* child : element->getChildren()) {
    if (!child->isVisible())
      continue;
    if (child->getType() == irr::gui::EGUIET_STATIC_TEXT)
      texts.push_back(cvn::toUtf8(child->getText()));
    const std::vector<std::string> below = shownTexts(child);
    texts.insert(texts.end(), below.begin(), below.end());
  }
  return texts;
}

// Runs the game's start-up on a started engine with a scratch folder for its files. A test that
// needs a damaged or particular file writes it first and then calls startGame, which reads the
// settings only once.
class GameScreensTest : public test::StartedNullEngineTest {
protected:
  void SetUp() override {
    StartedNullEngineTest::SetUp();
    registerGameDriverNames();
    _settingsFile = _scratch.path() / "config.xml";
    _scoresFile = _scratch.path() / "scores.xml";
  }
  void TearDown() override {
    // The device holds a plain pointer to _events, so it is pointed back at the engine before that
    // object goes. _events is reset before _frontEnd because it was built on a reference to it.
    _device->setEventReceiver(_engine);
    _events.reset();
    _frontEnd.reset();
    StartedNullEngineTest::TearDown();
  }

  //! The game's start: settings and scores from their files, the game's
  //! receiver on the device, the menu shown.
  void startGame(const CGameFrontEnd::TFirstLevel& firstLevel = {}, const CGameFrontEnd::TLevelError& levelError = {}) {
    // The order matters: the settings read here feed the keeper, the keeper feeds the front end,
    // and both feed the receiver. The warnings are handed over and the hooks installed before the
    // menu state is set, so that the first menu can already show them.
    const SSettingsReading reading = loadSettings(_settingsFile, std::time(nullptr));
    _keeper = useSettings(*_engine, reading.Settings, _settingsFile);
    _frontEnd = std::make_unique<CGameFrontEnd>(*_engine, *_keeper, _scoresFile, firstLevel, levelError);
    _frontEnd->addMenuNotices(reading.Warnings);
    _frontEnd->installMenuHooks();
    _events = std::make_unique<CGameEvents>(*_engine, *_keeper, *_frontEnd);
    _device->setEventReceiver(_events.get());
    _engine->resetState(new CMenuState);
    test::runFrame(*_engine);
  }

  test::CUserInput user() { return test::CUserInput(_device); }
  void click(irr::s32 id) { user().clickElement(_gui, id); }
  std::string topName() { return _engine->getTopState()->getName(); }

  const test::CScratchFolder _scratch{test::CScratchFolder::NotWorkingDirectory, "ivromel-screens"};
  std::filesystem::path _settingsFile, _scoresFile;
  // Each of these three is built from the ones above it. Members are destroyed in reverse order,
  // so keep the declarations in this order.
  std::shared_ptr<CSettingsKeeper> _keeper;
  std::unique_ptr<CGameFrontEnd> _frontEnd;
  std::unique_ptr<CGameEvents> _events;
};

irr::SEvent mouseEvent(irr::EMOUSE_INPUT_EVENT type) {
  irr::SEvent event = {};
  event.EventType = irr::EET_MOUSE_INPUT_EVENT;
  event.MouseInput.Event = type;
  event.MouseInput.X = 5;
  event.MouseInput.Y = 5;
  return event;
}

// The character stays 0, as the event is zero-filled; tests that type text use the tap of user()
// with a character instead.
irr::SEvent keyEvent(irr::EKEY_CODE key, bool pressed) {
  irr::SEvent event = {};
  event.EventType = irr::EET_KEY_INPUT_EVENT;
  event.KeyInput.Key = key;
  event.KeyInput.PressedDown = pressed;
  return event;
}

//! What a joystick sends on every poll: the mask of its held buttons.
irr::SEvent joystickMask(irr::u32 buttons) {
  irr::SEvent event = {};
  event.EventType = irr::EET_JOYSTICK_INPUT_EVENT;
  event.JoystickEvent.ButtonStates = buttons;
  // The hat's angle is in hundredths of a degree and 0 means up, so zero-filling alone would
  // report a pushed hat. 65535 is the centred position.
  event.JoystickEvent.POV = 65535;
  return event;
}

TEST_F(GameScreensTest, CreditsShowTheGameItsVersionAndEachLibraryWithItsLicence) {
  startGame();
  click(NGuiId::MenuCredits);
  test::runFrame(*_engine);
  ASSERT_EQ(topName(), "Credits");
  const std::vector<std::string> texts = shownTexts(_engine->getTopState()->getMainTab());
  EXPECT_THAT(texts, Contains("Ivromel"));
  // MatchesRegex must match the whole text, so at least two numbers parted by a dot are needed and
  // nothing may follow the last one: "Version 1.2" passes, "Version 1" does not.
  EXPECT_THAT(texts, Contains(MatchesRegex("Version [0-9]+\\.[0-9]+(\\.[0-9]+)*")));
  EXPECT_THAT(texts, Contains(std::string("Version ") + CGameCreditsState::version()));
  // Each library's line is followed by its licence.
  const std::vector<std::pair<std::string, std::string>> libraries = {{"Irrlicht Engine 1.8", "zlib/libpng"},
                                                                      {"Lua 5.2", "MIT"},
                                                                      {"luabind", "MIT"},
                                                                      {"OpenAL Soft", "LGPL 2.0 or later"},
                                                                      {"libvorbis and libogg", "BSD 3-clause"},
                                                                      {"pugixml", "MIT"},
                                                                      {"libpng", "libpng"},
                                                                      {"libjpeg-turbo", "IJG"},
                                                                      {"FreeType", "FreeType Licence"},
                                                                      {"zlib", "zlib"},
                                                                      {"Boost", "Boost Software"},
                                                                      {"utf8-cpp", "Boost Software"},
                                                                      {"DejaVu fonts", "Bitstream Vera"}};
  for (const auto& library : libraries) {
    // The name must be the whole text. A substring search for "zlib" would already stop at the
    // Irrlicht line's licence, "zlib/libpng".
    auto at = std::find_if(texts.begin(), texts.end(), [&](const std::string& t) { return t == library.first; });
    ASSERT_NE(at, texts.end()) << library.first;
    // Guards the dereference below in case the library is the last text shown.
    ASSERT_NE(at + 1, texts.end()) << library.first;
    EXPECT_THAT(*(at + 1), HasSubstr(library.second)) << library.first;
  }
  EXPECT_THAT(texts, Contains("Press any key to go back to the menu"));
  EXPECT_THAT(texts, Not(Contains(HasSubstr("Staff"))));
}

TEST_F(GameScreensTest, CreditsScrollUpSlowlyAndComeRoundAgain) {
  startGame();
  click(NGuiId::MenuCredits);
  test::runFrame(*_engine);
  CGameCreditsState* credits = dynamic_cast<CGameCreditsState*>(_engine->getTopState());
  ASSERT_NE(credits, nullptr);
  irr::gui::IGUIElement* title = nullptr;
  // A std::function, because the lambda has to call itself through the captured name. The search
  // does not stop at a match, so the last element with this text would win.
  std::function<void(irr::gui::IGUIElement*)> find = [&](irr::gui::IGUIElement* e) {
    for (irr::gui::IGUIElement* child : e->getChildren()) {
      if (std::wstring(child->getText()) == L"Ivromel")
        title = child;
      find(child);
    }
  };
  find(credits->getMainTab());
  ASSERT_NE(title, nullptr);

  const irr::s32 startY = title->getAbsolutePosition().UpperLeftCorner.Y;
  const irr::s32 startScroll = credits->getScroll();
  // Ten steps of 100 ms rather than one of 1000, because a single update counts for at most a
  // tenth of a second, as the stall check below shows.
  for (int i = 0; i < 10; ++i)
    credits->update(100);
  // One second: ScrollSpeed pixels, the title as far up.
  EXPECT_EQ(credits->getScroll() - startScroll, static_cast<irr::s32>(CGameCreditsState::ScrollSpeed));
  // Screen Y grows downwards, so a title moving up has a smaller Y than at the start. The absolute
  // position is used so that the move counts even if it is a parent that shifts.
  EXPECT_EQ(startY - title->getAbsolutePosition().UpperLeftCorner.Y, credits->getScroll() - startScroll);
  // A stall counts as a tenth of a second.
  const irr::s32 before = credits->getScroll();
  credits->update(5000);
  EXPECT_EQ(credits->getScroll() - before, static_cast<irr::s32>(CGameCreditsState::ScrollSpeed / 10));
  // Long enough for every line to pass: it starts again from the bottom, never runs away.
  irr::s32 highest = 0;
  bool cameRound = false;
  // 2000 updates of 100 ms are 200 seconds of scrolling. A scroll value below the previous one can
  // only come from starting again, and cameRound keeps that once seen, while highest catches a
  // scroll that grows without end.
  for (int i = 0; i < 2000; ++i) {
    const irr::s32 last = credits->getScroll();
    credits->update(100);
    highest = std::max(highest, credits->getScroll());
    cameRound = cameRound || credits->getScroll() < last;
  }
  EXPECT_TRUE(cameRound);
  EXPECT_LT(highest, 3000);
}

TEST_F(GameScreensTest, AnyKeyMouseButtonOrJoystickButtonLeavesTheCreditsButAMoveDoesNot) {
  startGame();
  // Each way holds the press and its release, so nothing stays held when the next way is tried on
  // the same engine. The joystick has no press event of its own here, only masks, so its press is
  // a bit that was clear in one poll and set in the next.
  const std::vector<std::pair<const char*, std::vector<irr::SEvent>>> ways = {
      {"key", {keyEvent(irr::KEY_SPACE, true), keyEvent(irr::KEY_SPACE, false)}},
      {"left button", {mouseEvent(irr::EMIE_LMOUSE_PRESSED_DOWN), mouseEvent(irr::EMIE_LMOUSE_LEFT_UP)}},
      {"right button", {mouseEvent(irr::EMIE_RMOUSE_PRESSED_DOWN), mouseEvent(irr::EMIE_RMOUSE_LEFT_UP)}},
      {"middle button", {mouseEvent(irr::EMIE_MMOUSE_PRESSED_DOWN), mouseEvent(irr::EMIE_MMOUSE_LEFT_UP)}},
      {"joystick button", {joystickMask(0), joystickMask(1u << 3), joystickMask(0)}},
  };
  for (const auto& way : ways) {
    click(NGuiId::MenuCredits);
    test::runFrame(*_engine);
    ASSERT_EQ(topName(), "Credits") << way.first;
    // Neither a mouse move nor a poll with no button held may count as a press. A joystick reports
    // its state even at rest, so otherwise the credits would close by themselves.
    _device->postEventFromUser(mouseEvent(irr::EMIE_MOUSE_MOVED));
    _device->postEventFromUser(joystickMask(0));
    test::runFrame(*_engine);
    EXPECT_EQ(topName(), "Credits") << way.first;
    for (const irr::SEvent& event : way.second)
      _device->postEventFromUser(event);
    test::runFrame(*_engine);
    EXPECT_EQ(topName(), "Main menu") << way.first;
    // The credits lie on top of the menu. Had the release left a state as well as the press, the
    // menu would be gone too and the count would not be 1.
    EXPECT_EQ(_engine->getStates().size(), 1u) << way.first << ": only the credits leave";
  }
}

TEST_F(GameScreensTest, ALevelThatCannotBeUsedIsToldInAnOpaqueBoxAndTheMenuStays) {
  const char* const problem = "Level file not loaded: levels/01-reef.lua:12: waves: entry 2: no enemy kind \"drone\"";
  int tries = 0;
  // The first callback stands in for making the level and returns null, which means no level could
  // be made. The second supplies the reason that the box has to show.
  startGame(
      [&](const SGameRunHooks&) -> IGameState* {
        ++tries;
        return nullptr;
      },
      [&] { return problem; });
  click(NGuiId::MenuPlay);
  test::runFrame(*_engine);
  // One click asks for the level once; a failure is not tried again.
  EXPECT_EQ(tries, 1);
  EXPECT_EQ(topName(), "Main menu");
  irr::gui::IGUIElement* box = test::findChild(_engine->getMessageLayer(), irr::gui::EGUIET_MESSAGE_BOX);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(_engine->getMessageLayer()->isVisible());
  EXPECT_THAT(shownTexts(box), Contains(problem));
  // The body is drawn under the text in a colour the scene does not show through.
  irr::gui::IGUIElement* backing = *box->getChildren().begin();
  // Children are drawn in order, so the first one lies under the text. The type is checked here
  // because the next line casts without a check.
  ASSERT_EQ(backing->getType(), irr::gui::EGUIET_STATIC_TEXT);
  EXPECT_EQ(static_cast<irr::gui::IGUIStaticText*>(backing)->getBackgroundColor().getAlpha(), 255u);

  // OK closes it; the menu works on.
  irr::gui::IGUIElement* ok = test::findButton(box, L"OK");
  ASSERT_NE(ok, nullptr);
  user().click(test::centreOf(ok));
  test::runFrame(*_engine);
  EXPECT_FALSE(_engine->getMessageLayer()->isVisible());
  // The credits can open only if the closed box no longer takes the clicks meant for the menu.
  click(NGuiId::MenuCredits);
  test::runFrame(*_engine);
  EXPECT_EQ(topName(), "Credits");
}

TEST_F(GameScreensTest, TheLastLevelErrorNamesTheFolderOrTheFileAndLineAndGoesWithALevelMade) {
  const std::filesystem::path empty = _scratch.path() / "empty";
  const std::filesystem::path broken = _scratch.path() / "broken";
  std::filesystem::create_directories(empty);
  std::filesystem::create_directories(broken);
  // The text ends inside open tables, which Lua refuses with a line number. The unnamed stream
  // closes at the end of this statement, so the file is complete before the level is read.
  std::ofstream(broken / "01-first.lua") << "return {\n  name = \"First\",\n  waves = {{\n";
  const std::vector<std::pair<std::filesystem::path, std::string>> cases = {
      {empty, "No level to play: no level file in " + empty.string()},
      {broken, "Level file not loaded: " + (broken / "01-first.lua").generic_string() + ":"},
  };
  // The broken file has to stay the last case: the check after the loop looks for a line number in
  // the error that the last round left behind.
  for (const auto& c : cases) {
    clearLog();
    EXPECT_EQ(createFirstLevel(SGameRunHooks(), c.first.string()), nullptr) << c.first;
    EXPECT_THAT(lastLevelError(), HasSubstr(c.second));
    EXPECT_THAT(texts(cvn::Error), Contains(lastLevelError())) << "the text logged";
  }
  EXPECT_THAT(lastLevelError(), MatchesRegex(".*01-first\\.lua:[0-9]+:.*"));

  // The game's own levels make a level: nothing is wrong any more.
  IGameState* level = createFirstLevel(SGameRunHooks(), LevelFolder);
  ASSERT_NE(level, nullptr);
  // A level that is made clears the earlier error, so an old failure cannot be told again later.
  EXPECT_THAT(lastLevelError(), IsEmpty());
  // This level was never handed to the engine, so the test has to delete it.
  delete level;
}

TEST_F(GameScreensTest, TheFirstMenuTellsTheDamagedFilesInOneLineUntilAClickOrSomeSeconds) {
  // Both files are written before startGame, as they are read during it. This one breaks off
  // inside an attribute; the settings file is well formed but holds a value that is no mode.
  std::ofstream(_scoresFile) << "<scores><score name=\"Ada\" points=\"12";
  std::ofstream(_settingsFile) << "<ivromel><graphics mode=\"huge\"/></ivromel>\n";
  startGame();
  const std::vector<std::string> notices = _frontEnd->menuNotices();
  ASSERT_GE(notices.size(), 2u);
  // The settings' warnings come first, and the front one is what the single line shows.
  EXPECT_THAT(notices.front(), HasSubstr("config.xml"));
  EXPECT_THAT(notices, Contains(HasSubstr("scores.xml")));

  CMenuNotice* notice = _frontEnd->menuNotice();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(notice->isVisible());
  const std::string line = cvn::toUtf8(notice->getText());
  // The first notice is shown and the others are only counted: with two notices the line ends in
  // "(and 1 more in the log)".
  EXPECT_THAT(line, HasSubstr("(and " + std::to_string(notices.size() - 1) + " more in the log)"));
  EXPECT_EQ(line.find('\n'), std::string::npos);
  // On the screen, along its bottom, clear of the version text.
  const irr::core::recti at = notice->getAbsolutePosition();
  const irr::core::recti version =
      _gui->getRootGUIElement()->getElementFromId(NGuiId::MenuVersionText, true)->getAbsolutePosition();
  EXPECT_GE(at.UpperLeftCorner.X, 0);
  EXPECT_LE(at.LowerRightCorner.Y, 600);
  EXPECT_GT(at.UpperLeftCorner.Y, 500);
  EXPECT_LT(at.LowerRightCorner.X, version.UpperLeftCorner.X);
  // The text's width in the skin's font must fit into the element, or the line would be cut off.
  EXPECT_LE(_gui->getSkin()->getFont()->getDimension(notice->getText()).Width, static_cast<irr::u32>(at.getWidth()));

  // Seconds go by: it stays a while, then goes.
  irr::ITimer* timer = _device->getTimer();
  // The timer is moved by hand instead of waiting. After the first step half of ShownMs has gone
  // by, after the second one and a half times ShownMs, which is past the limit.
  timer->setTime(timer->getTime() + CMenuNotice::ShownMs / 2);
  test::runFrame(*_engine);
  EXPECT_TRUE(notice->isVisible());
  timer->setTime(timer->getTime() + CMenuNotice::ShownMs);
  test::runFrame(*_engine);
  EXPECT_FALSE(notice->isVisible());

  // A menu made later (after a game) tells nothing again.
  _engine->resetState(new CMenuState);
  test::runFrame(*_engine);
  // A second notice would have replaced the pointer. It is only compared here, not followed.
  EXPECT_EQ(_frontEnd->menuNotice(), notice);
}

TEST_F(GameScreensTest, AClickPutsTheMenuNoticeAwayAndCleanFilesGiveNone) {
  std::ofstream(_settingsFile) << "<ivromel><sound volume=\"loud\"/></ivromel>\n";
  startGame();
  ASSERT_NE(_frontEnd->menuNotice(), nullptr);
  EXPECT_THAT(cvn::toUtf8(_frontEnd->menuNotice()->getText()), HasSubstr("config.xml: sound volume"));
  user().click(irr::core::position2di(20, 20));
  test::runFrame(*_engine);
  EXPECT_FALSE(_frontEnd->menuNotice()->isVisible());

  // The same order as in TearDown, done by hand so that the game can start a second time on the
  // same engine.
  _device->setEventReceiver(_engine);
  _events.reset();
  _frontEnd.reset();
  std::filesystem::remove(_settingsFile);
  startGame();
  // Neither file exists now, so a missing file counts as a first start and not as damage.
  EXPECT_THAT(_frontEnd->menuNotices(), IsEmpty());
  EXPECT_EQ(_frontEnd->menuNotice(), nullptr);
}

TEST_F(GameScreensTest, EnterWithNoNameSaysWhatToDoAndTheNameIsStillTaken) {
  startGame();
  SGameResult result;
  result.Points = 500;
  result.LevelReached = 1;
  CGameEndState* screen = new CGameEndState(CGameEndState::GameOver, result, _frontEnd->scores());
  _engine->resetState(screen);
  test::runFrame(*_engine);
  // The screen takes keys only after a while of real time, so frames are run with 5 ms pauses, at
  // most 400 of them, about two seconds. If it never gets there, the phase check below ends the
  // test.
  for (int i = 0; i < 400 && !screen->takesKeys(); ++i) {
    ::usleep(5000);
    test::runFrame(*_engine);
  }
  ASSERT_EQ(screen->getPhase(), CGameEndState::Naming);
  EXPECT_EQ(std::wstring(screen->getNamePrompt()->getText()), CGameEndState::NamePrompt);
  // A lone space counts as no name: Enter leaves the phase at Naming and only changes the prompt.
  user().tap(irr::KEY_SPACE, L' ');
  user().tap(irr::KEY_RETURN, L'\r');
  test::runFrame(*_engine);
  EXPECT_EQ(screen->getPhase(), CGameEndState::Naming);
  EXPECT_EQ(std::wstring(screen->getNamePrompt()->getText()), CGameEndState::EmptyNamePrompt);
  // Checks that the new prompt is really visible on the screen, not just set on its element.
  EXPECT_THAT(shownTexts(screen->getMainTab()), Contains(cvn::toUtf8(CGameEndState::EmptyNamePrompt)));

  user().tap(irr::KEY_KEY_A, L'A');
  user().tap(irr::KEY_RETURN, L'\r');
  test::runFrame(*_engine);
  EXPECT_EQ(screen->getPhase(), CGameEndState::Table);
  // Ranks count from 0, so this is the first place, in a table read from a scores file that does
  // not exist.
  EXPECT_EQ(screen->getRank(), 0);
}

TEST_F(GameScreensTest, TheWindowFullscreenEntryRoundTripsAndABadValueTakesItsDefault) {
  SGameSettings settings = defaultSettings();
  EXPECT_FALSE(settings.WindowFullscreen);
  settings.WindowFullscreen = true;
  const std::string text = settingsToXml(settings);
  EXPECT_THAT(text, HasSubstr("<window fullscreen=\"true\" />"));
  const SSettingsReading back = settingsReading(text, "config.xml");
  EXPECT_TRUE(back.Settings.WindowFullscreen);
  EXPECT_THAT(back.Warnings, IsEmpty());
  // Compares the settings as a whole, so that writing and reading the window entry must not
  // disturb another one.
  EXPECT_TRUE(back.Settings == settings);

  const SSettingsReading bad = settingsReading("<ivromel><window fullscreen=\"sometimes\"/></ivromel>", "config.xml");
  EXPECT_FALSE(bad.Settings.WindowFullscreen);
  // One warning has to name the element, the attribute and the refused value together, so that a
  // player can find the place in the file.
  EXPECT_THAT(bad.Warnings, Contains(AllOf(HasSubstr("window"), HasSubstr("fullscreen"), HasSubstr("sometimes"))));
}

TEST_F(GameScreensTest, F5WithoutAnXWindowKeepsTheSettingAndTheEngineStillLogsItsRecord) {
  startGame();
  clearLog();
  user().tap(irr::KEY_F5, 0);
  EXPECT_FALSE(_keeper->settings().WindowFullscreen);
  EXPECT_THAT(texts(cvn::Warning), Contains("The window cannot be switched to fullscreen: only the OpenGL driver "
                                            "shows an X window"));
  EXPECT_THAT(texts(), Contains("switchin' to fullscreen mode (disabled)"));
  // The setting did not change, so nothing was saved; startGame alone does not write the file
  // either.
  EXPECT_FALSE(std::filesystem::exists(_settingsFile));
}

} // namespace
