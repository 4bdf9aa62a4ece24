// The game's screens used with the keyboard and a gamepad only, as the game's session sets
// them up: keys and joystick events posted through the device to the running screens, and
// the focus frame looked for in the pictures.
#include "CGameEngine.h"
#include "game/CGameCreditsState.h"
#include "game/CGameEndState.h"
#include "game/CScoresState.h"
#include "game/GameEvents.h"
#include "game/GameFrontEnd.h"
#include "game/GameRun.h"
#include "game/GameStartup.h"
#include "game/input/CMenuNavigator.h"
#include "game/input/GamepadButtons.h"
#include "game/level/CLevelPauseState.h"
#include "game/level/CLevelState.h"
#include "game/screens/CDifficultyChoice.h"
#include "game/screens/CGameOptionsState.h"
#include "game/screens/PauseKey.h"
#include "game/SettingsFile.h"
#include "game/SettingsKeeper.h"
#include "GuiIds.h"
#include "states/CMenuState.h"
#include "support/EngineProbe.h"
#include "support/ProgramFolder.h"
#include "support/RenderChecks.h"
#include "support/ScratchFolder.h"
#include "support/StateInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <IGUIButton.h>
#include <IGUICheckBox.h>
#include <IGUIComboBox.h>
#include <IGUIEnvironment.h>
#include <ITimer.h>
#include <IVideoDriver.h>
#include <memory>
#include <string>

namespace {

using irr::gui::IGUIElement;

// Plays the game's screens by posting key and joystick events to the Irrlicht device, then checks
// which element has the focus, which state is on top and which pixels carry the focus frame. The
// fixture starts the engine on scratch folders and puts the navigator in front of the game's event
// handler, so a posted event takes the way a player's input takes. The input helpers run one frame
// after posting, so an assertion right after them sees the result. Time moves only in frame(),
// because the device's timer is stopped during setup.
const char* const OneTurret = "return { name = 'Keys', sky = 'day', waves = { { start = 0, turrets = { "
                              "{ x = 20, z = 200, life = 10, score = 250, interval = 60, range = 300 } } } } }";

// Owns the receiver chain and the scratch folders, but only borrows the engine, which is a
// singleton shared by the tests. Each link holds a reference to the ones made before it, so SetUp
// builds from settings keeper to navigator and TearDown goes the other way.
class MenuKeysTest : public test::EngineLoggedTest {
protected:
  void SetUp() override {
    EngineLoggedTest::SetUp();
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "display tests need an X display (make test starts Xvfb)";
    // Opening the options writes the screen below to a file of the working folder.
    std::filesystem::current_path(_data.data());
    // The temporary stream is closed at the end of the statement, so the script is on disk before
    // Play looks for it. The message box test deletes this file again to get a game without a
    // level.
    std::ofstream(_levels.path() / "1.lua") << OneTurret;
    registerGameDriverNames();
    _engine = &CGameEngine::getInstance();
    // The settings path lies in the scratch folder, so a craft or a binding changed by a test is
    // not kept in the player's own file.
    const std::filesystem::path settingsFile = _scratch.path() / "config.xml";
    const SSettingsReading reading = loadSettings(settingsFile, std::time(nullptr));
    _keeper = useSettings(*_engine, reading.Settings, settingsFile);
    setGamePauseKey(reading.Settings.Pause);
    setGamePausePadButton(reading.Settings.PadPause);
    ASSERT_TRUE(startEngine(*_engine, reading.Settings.Config));
    _timer = _engine->getDevice()->getTimer();
    // A stopped Irrlicht timer stands still until setTime() is called. Waits and animations then
    // depend on the number of frames a test runs and not on the speed of the machine.
    _timer->stop();
    // Copied into the lambda by value, because the front end calls it when Play is pressed, long
    // after this local is gone.
    const std::string levels = _levels.path().string();
    _frontEnd = std::make_unique<CGameFrontEnd>(
        *_engine, *_keeper, _scratch.path() / "scores.xml",
        [levels](const SGameRunHooks& hooks) { return createFirstLevel(hooks, levels); },
        [] { return std::string("no level"); });
    // Has to come before the CMenuState below is made: hooks set later show only on the next menu,
    // which is why the test with the added list resets the state after setting its own.
    _frontEnd->installMenuHooks();
    // The chain as the game's session makes it.
    _events = std::make_unique<CGameEvents>(*_engine, *_keeper, *_frontEnd);
    _navigator = std::make_unique<CMenuNavigator>(*_engine, *_events);
    _engine->getDevice()->setEventReceiver(_navigator.get());
    _engine->resetState(new CMenuState);
    // Lets the menu come up before a test posts its first key.
    frame();
  }

  // The device gets the engine back as its receiver before the navigator dies; otherwise it would
  // be left pointing at a destroyed object while the base class shuts down. The resets then run
  // from the navigator back to the front end, so no link outlives one it refers to.
  void TearDown() override {
    if (_engine->getDevice())
      _engine->getDevice()->setEventReceiver(_engine);
    _navigator.reset();
    _events.reset();
    _frontEnd.reset();
    EngineLoggedTest::TearDown();
  }

  // The only place where the game's time advances. The default 16 ms is about one frame at 60 Hz;
  // tests that wait for something pass 50 or 100 to get there in fewer frames.
  void frame(irr::u32 ms = 16) {
    _timer->setTime(_timer->getTime() + ms);
    test::runFrame(*_engine);
  }

  // Posts the press and the release together and runs a single frame after both, so the screens
  // never update while the key is down. The character matters only for typing: an edit box inserts
  // Char, not the key code.
  void key(irr::EKEY_CODE code, bool shift = false, wchar_t character = 0) {
    for (bool down : {true, false}) {
      irr::SEvent event;
      event.EventType = irr::EET_KEY_INPUT_EVENT;
      event.KeyInput.Char = character;
      event.KeyInput.Key = code;
      event.KeyInput.PressedDown = down;
      event.KeyInput.Shift = shift;
      event.KeyInput.Control = false;
      _engine->getDevice()->postEventFromUser(event);
    }
    frame();
  }

  //! A stock joystick event, as the library posts one on every poll.
  void pad(irr::u32 buttons, irr::s16 x = 0, irr::s16 y = 0) {
    irr::SEvent event;
    event.EventType = irr::EET_JOYSTICK_INPUT_EVENT;
    event.JoystickEvent.ButtonStates = buttons;
    // SEvent has a plain union without initial values, so an axis left unset could hold anything
    // and pass for a push of the stick.
    for (irr::s16& axis : event.JoystickEvent.Axis)
      axis = 0;
    event.JoystickEvent.Axis[0] = x;
    event.JoystickEvent.Axis[1] = y;
    // Irrlicht's value for a hat that is not pressed. Zero would be an angle, the hat pushed
    // straight up.
    event.JoystickEvent.POV = 65535;
    event.JoystickEvent.Joystick = 0;
    _engine->getDevice()->postEventFromUser(event);
    frame();
  }
  //! The button pressed and let go.
  void padButton(irr::u16 button) {
    // ButtonStates has one bit for each button, so button 5 is sent as 1 << 5 = 32. The empty poll
    // that follows is the release, without which a second press would look like the first one
    // still held.
    pad(1u << button);
    pad(0);
  }
  // 30000 of the axis' 32767 is a clear push, and positive Y is down. The stick is centred again
  // because a held stick makes no second step.
  void padDown() {
    pad(0, 0, 30000);
    pad(0);
  }

  // Searches the whole tree below the root, nested tabs included, and gives null when no element
  // has the id.
  IGUIElement* element(irr::s32 id) const {
    return _engine->getGUIEnvironment()->getRootGUIElement()->getElementFromId(id, true);
  }
  IGUIElement* focus() const { return _engine->getGUIEnvironment()->getFocus(); }
  std::wstring focusText() const { return focus() ? focus()->getText() : L"(none)"; }
  // Null when a state of another type is on top, so comparing it with null tells which screen is
  // running.
  template <class T> T* top() const { return dynamic_cast<T*>(_engine->getTopState()); }

  //! The frame as shown; MENUKEYS_SHOTS=folder keeps it as folder/<name>.png for a look.
  irr::video::IImage* picture(const std::string& name) {
    irr::video::IVideoDriver* driver = _engine->getVideoDriver();
    // Brings focus and layout up to date before the scene is drawn by hand: first the state, then
    // the message layer over it. The buffer is read before endScene(), since its content is not
    // assured once it has been presented. The caller drops the returned image.
    frame();
    driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0));
    _engine->getTopState()->draw();
    _engine->getMessageLayer()->draw();
    irr::video::IImage* shot = test::readBackBuffer(driver);
    driver->endScene();
    if (const char* folder = std::getenv("MENUKEYS_SHOTS"))
      test::savePicture(driver, shot, (std::string(folder) + "/" + name + ".png").c_str());
    return shot;
  }

  //! Pixels of the focus frame's colour on the two-pixel ring just outside e.
  static unsigned framePixels(irr::video::IImage* shot, IGUIElement* e) {
    const irr::core::recti at = e->getAbsolutePosition();
    const irr::core::dimension2du size = shot->getDimension();
    unsigned n = 0;
    for (irr::s32 y = at.UpperLeftCorner.Y - 2; y <= at.LowerRightCorner.Y + 1; ++y)
      for (irr::s32 x = at.UpperLeftCorner.X - 2; x <= at.LowerRightCorner.X + 1; ++x) {
        // Skips the element itself and whatever falls off the picture. The bounds have to be
        // tested before getPixel(), because a negative coordinate would turn into a huge one in
        // the cast to unsigned.
        if (at.isPointInside(irr::core::position2di(x, y)) || x < 0 || y < 0 ||
            x >= static_cast<irr::s32>(size.Width) || y >= static_cast<irr::s32>(size.Height))
          continue;
        const irr::video::SColor c = shot->getPixel(static_cast<irr::u32>(x), static_cast<irr::u32>(y));
        const irr::video::SColor& f = CGameOptionsState::FocusColour;
        // Each channel may differ by up to 23 from the frame's colour, which leaves room for
        // rounding in the driver. The comparison adds 1 or 0 to the count.
        n += std::abs(static_cast<int>(c.getRed()) - static_cast<int>(f.getRed())) < 24 &&
             std::abs(static_cast<int>(c.getGreen()) - static_cast<int>(f.getGreen())) < 24 &&
             std::abs(static_cast<int>(c.getBlue()) - static_cast<int>(f.getBlue())) < 24;
      }
    return n;
  }
  // Twice the perimeter, the rough size of a frame two pixels wide without its corners. An element
  // of 180 by 32 gives 4 * 212 = 848, and the tests ask for more than three quarters of that, 636,
  // so small gaps do not fail them.
  static unsigned ring(IGUIElement* e) {
    const irr::core::recti at = e->getAbsolutePosition();
    return static_cast<unsigned>(4 * (at.getWidth() + at.getHeight()));
  }

  // Members are destroyed in reverse order, so the folders declared here outlast the objects below
  // that were given paths inside them.
  const test::CProgramFolder _data;
  const test::CScratchFolder _scratch{test::CScratchFolder::NotWorkingDirectory, "ivromel-menu-keys"};
  const test::CScratchFolder _levels{test::CScratchFolder::NotWorkingDirectory, "ivromel-menu-keys-levels"};
  CGameEngine* _engine = nullptr;
  irr::ITimer* _timer = nullptr;
  std::shared_ptr<CSettingsKeeper> _keeper;
  std::unique_ptr<CGameFrontEnd> _frontEnd;
  std::unique_ptr<CGameEvents> _events;
  std::unique_ptr<CMenuNavigator> _navigator;
};

TEST_F(MenuKeysTest, TheArrowsAndTabWalkTheMenuWithTheFocusFramedAndEnterPresses) {
  EXPECT_EQ(focus(), nullptr) << "no frame until a key asks for one";
  // In the order Down visits them: the first key frames Play, four more go down the column, and
  // the sixth leaves Quit for the craft row.
  const irr::s32 column[] = {NGuiId::MenuPlay,    NGuiId::MenuOptions, NGuiId::MenuScores,
                             NGuiId::MenuCredits, NGuiId::MenuQuit,    NGuiId::MenuYF19};
  for (irr::s32 id : column) {
    key(irr::KEY_DOWN);
    EXPECT_EQ(element(id), focus()) << "down to " << id << ", at " << focusText().size();
  }
  irr::video::IImage* shot = picture("menu-yf19");
  EXPECT_GT(framePixels(shot, element(NGuiId::MenuYF19)), ring(element(NGuiId::MenuYF19)) * 3 / 4);
  EXPECT_EQ(framePixels(shot, element(NGuiId::MenuQuit)), 0u) << "one frame only";
  shot->drop();

  key(irr::KEY_RIGHT);
  EXPECT_EQ(element(NGuiId::MenuYF21), focus());
  key(irr::KEY_RIGHT);
  EXPECT_EQ(element(NGuiId::MenuYF21), focus()) << "nothing further right";
  key(irr::KEY_RETURN);
  // Craft is an index that counts from 0, so the YF-21 is 1.
  EXPECT_EQ(1u, _keeper->settings().Craft) << "Enter chose the YF-21";
  shot = picture("menu-yf21-chosen");
  EXPECT_GT(framePixels(shot, element(NGuiId::MenuYF21)), ring(element(NGuiId::MenuYF21)) * 3 / 4);
  shot->drop();

  key(irr::KEY_DOWN);
  EXPECT_EQ(element(CDifficultyChoice::Hard), focus()) << "the difficulty's row below the craft's";
  key(irr::KEY_UP);
  EXPECT_EQ(element(NGuiId::MenuYF21), focus()) << "and back up";
  // The first Down goes from the YF-21 to Hard, the second wraps round to Play.
  key(irr::KEY_DOWN);
  key(irr::KEY_DOWN);
  EXPECT_EQ(element(NGuiId::MenuPlay), focus()) << "down from the bottom comes round to the top";
  // Lands on Easy although the way down left from Hard: both are in the bottom row, and which one
  // is reached depends on the button the step starts from.
  key(irr::KEY_UP);
  EXPECT_EQ(element(CDifficultyChoice::Easy), focus()) << "and up from the top to the bottom row";
  // One step on and two back from Easy make one step back in all, to the YF-21, which comes just
  // before Easy in tab order.
  key(irr::KEY_TAB);
  key(irr::KEY_TAB, true);
  key(irr::KEY_TAB, true);
  EXPECT_EQ(element(NGuiId::MenuYF21), focus()) << "Shift-Tab goes back in tab order";

  // The mouse takes the focus elsewhere: the frame goes with it.
  test::CUserInput(_engine->getDevice()).click(irr::core::position2di(780, 20));
  shot = picture("menu-clicked-away");
  EXPECT_EQ(framePixels(shot, element(NGuiId::MenuQuit)), 0u);
  shot->drop();
}

TEST_F(MenuKeysTest, ACheckBoxAndAListAddedToAScreenAreWalkedWithoutCodeOfTheirOwn) {
  // A choice another part of the game puts on the menu, beside Play and Options.
  SMenuHooks hooks = CMenuState::getHooks();
  // The hook already installed is kept and called first, so whatever the front end puts on the
  // menu stays there.
  const std::function<void(irr::gui::IGUITab*)> loaded = hooks.Loaded;
  irr::gui::IGUICheckBox* box = nullptr;
  irr::gui::IGUIComboBox* list = nullptr;
  hooks.Loaded = [&](irr::gui::IGUITab* tab) {
    if (loaded)
      loaded(tab);
    irr::gui::IGUIEnvironment* gui = _engine->getGUIEnvironment();
    // To the right of Play, and below that to the right of Options.
    const irr::core::position2di play = tab->getElementFromId(NGuiId::MenuPlay)->getRelativePosition().UpperLeftCorner;
    // Has the id -1, which names nothing, so the test keeps the pointers and compares those with
    // the focus.
    box = gui->addCheckBox(false,
                           irr::core::recti(play + irr::core::position2di(300, 0), irr::core::dimension2di(160, 30)),
                           tab, -1, L"Hard mode");
    list = gui->addComboBox(irr::core::recti(play + irr::core::position2di(300, 45), irr::core::dimension2di(160, 30)),
                            tab);
    for (const wchar_t* item : {L"Easy", L"Normal", L"Hard"})
      list->addItem(item);
  };
  CMenuState::setHooks(hooks);
  // Only a newly made menu runs the Loaded hook, which fills box and list; the assertion on list
  // shows that it did.
  _engine->resetState(new CMenuState);
  frame();
  ASSERT_NE(list, nullptr);

  key(irr::KEY_DOWN);
  key(irr::KEY_RIGHT);
  ASSERT_EQ(static_cast<IGUIElement*>(box), focus()) << "right of Play";
  key(irr::KEY_RETURN);
  EXPECT_TRUE(box->isChecked());
  key(irr::KEY_SPACE);
  EXPECT_FALSE(box->isChecked());
  key(irr::KEY_DOWN);
  ASSERT_EQ(static_cast<IGUIElement*>(list), focus());
  // Keys and the entry expected after each, starting from entry 0. Right goes 1, 2 and then stays
  // at 2, as the arrows stop at the ends; Left goes back to 1; Enter goes on to 2 and then wraps
  // round to 0.
  const struct {
    irr::EKEY_CODE Key;
    irr::s32 Selected;
  } choices[] = {{irr::KEY_RIGHT, 1}, {irr::KEY_RIGHT, 2},  {irr::KEY_RIGHT, 2},
                 {irr::KEY_LEFT, 1},  {irr::KEY_RETURN, 2}, {irr::KEY_RETURN, 0}};
  for (const auto& choice : choices) {
    key(choice.Key);
    EXPECT_EQ(choice.Selected, list->getSelected()) << choice.Key;
  }
  EXPECT_EQ(static_cast<IGUIElement*>(list), focus()) << "Left and Right choose on a list";
  irr::video::IImage* shot = picture("menu-added-list");
  EXPECT_GT(framePixels(shot, list), ring(list) * 3 / 4);
  shot->drop();
  // With entry 0 chosen there is nothing further left, yet the focus must not walk off to Options.
  // If it did, the Up that follows would not arrive at the check box.
  key(irr::KEY_LEFT);
  key(irr::KEY_UP);
  EXPECT_EQ(static_cast<IGUIElement*>(box), focus());
}

TEST_F(MenuKeysTest, EveryScreenOfTheMenuOpensAndClosesFromTheKeyboardAndThePad) {
  // Scores with the keys, back with Escape.
  key(irr::KEY_DOWN);
  key(irr::KEY_DOWN);
  key(irr::KEY_DOWN);
  ASSERT_EQ(element(NGuiId::MenuScores), focus());
  key(irr::KEY_RETURN);
  ASSERT_NE(top<CScoresState>(), nullptr);
  key(irr::KEY_ESCAPE);
  ASSERT_NE(top<CMenuState>(), nullptr);

  // Credits with the pad, back with its back button.
  padDown();
  EXPECT_EQ(element(NGuiId::MenuScores), focus()) << "back on the menu, the first push frames Scores again";
  padDown();
  ASSERT_EQ(element(NGuiId::MenuCredits), focus()) << "the next moves on";
  padButton(NGamepad::PressButton);
  ASSERT_NE(top<CGameCreditsState>(), nullptr);
  padButton(NGamepad::BackButton);
  ASSERT_NE(top<CMenuState>(), nullptr);

  // Options with the pad: its stick walks their own list, a pad button binds.
  pad(0, 0, -30000); // Credits framed again
  pad(0);
  // From Credits this push moves to Scores. The next poll still has the stick up and must not
  // count; after the release the last push reaches Options. Had the held poll counted, the walk
  // would have ended on Play.
  pad(0, 0, -30000);
  pad(0, 0, -30000); // held: no second step
  pad(0);
  pad(0, 0, -30000);
  pad(0);
  ASSERT_EQ(element(NGuiId::MenuOptions), focus());
  padButton(NGamepad::PressButton);
  CGameOptionsState* options = top<CGameOptionsState>();
  ASSERT_NE(options, nullptr);
  padDown();
  IGUIElement* first = focus();
  ASSERT_NE(first, nullptr);
  padDown();
  EXPECT_NE(first, focus()) << "each push is the options' Tab";
  key(irr::KEY_UP);
  EXPECT_EQ(first, focus()) << "and Up their Shift-Tab";
  ASSERT_GE(first->getID(), NGuiId::BindingBase) << "the controls tab starts with a binding";
  // Enter on a binding starts a capture, which takes the next input as the new binding instead of
  // acting on it.
  key(irr::KEY_RETURN);
  ASSERT_TRUE(options->isCapturing());
  padButton(5);
  // Gives the capture up to ten frames of 100 ms, one second of game time, to end. The limit makes
  // a capture that never ends fail below instead of hanging the test.
  for (int i = 0; i < 10 && options->isCapturing(); ++i)
    frame(100);
  EXPECT_FALSE(options->isCapturing());
  EXPECT_EQ(L"Pad button 5", std::wstring(first->getText())) << "the pad's button is bound, not pressed";
  irr::video::IImage* shot = picture("options-pad-button");
  shot->drop();
  padButton(NGamepad::BackButton);
  EXPECT_NE(top<CMenuState>(), nullptr) << "the back button leaves the options";
}

// A player who only presses Enter on the menu as it comes up plays.
TEST_F(MenuKeysTest, EnterOnTheMenuAsItComesUpPressesPlay) {
  ASSERT_EQ(focus(), nullptr);
  key(irr::KEY_RETURN);
  ASSERT_NE(top<CLevelState>(), nullptr) << "Play, pressed with the first key, Enter";
}

TEST_F(MenuKeysTest, StartPausesALevelAndThePauseScreenIsWalkedWithThePadAndTheKeys) {
  key(irr::KEY_DOWN);
  key(irr::KEY_RETURN);
  ASSERT_NE(top<CLevelState>(), nullptr) << "Play, pressed with Enter";
  key(irr::KEY_DOWN);
  EXPECT_NE(top<CLevelState>(), nullptr) << "in a level the arrows fly";

  padButton(NGamepad::PauseButton);
  ASSERT_NE(top<CLevelPauseState>(), nullptr);
  padDown();
  ASSERT_EQ(element(NGuiId::PauseBackToGame), focus());
  irr::video::IImage* shot = picture("pause-back-to-game");
  EXPECT_GT(framePixels(shot, focus()), ring(focus()) * 3 / 4);
  shot->drop();
  padButton(NGamepad::PressButton);
  ASSERT_NE(top<CLevelState>(), nullptr) << "Back to game, pressed with the pad";

  padButton(NGamepad::PauseButton);
  ASSERT_NE(top<CLevelPauseState>(), nullptr);
  // The same button both opens and leaves the pause screen, depending on the state on top.
  padButton(NGamepad::PauseButton);
  ASSERT_NE(top<CLevelState>(), nullptr) << "Start again goes back to the game";
  padButton(NGamepad::BackButton);
  EXPECT_NE(top<CLevelState>(), nullptr) << "in a level the back button is the missile's";

  key(irr::KEY_ESCAPE);
  ASSERT_NE(top<CLevelPauseState>(), nullptr);
  key(irr::KEY_UP);
  key(irr::KEY_UP);
  ASSERT_EQ(element(NGuiId::PauseAbortGame), focus()) << focusText().size();
  key(irr::KEY_RETURN);
  EXPECT_NE(top<CMenuState>(), nullptr) << "Abort game, pressed with Enter";
}

TEST_F(MenuKeysTest, TheNameBoxKeepsItsKeysAndThePadKeepsOrLeavesTheScore) {
  SGameResult result;
  result.Points = 5000;
  _engine->resetState(new CGameEndState(CGameEndState::GameOver, result, _frontEnd->scores()));
  frame();
  CGameEndState* end = top<CGameEndState>();
  ASSERT_NE(end, nullptr);
  ASSERT_EQ(CGameEndState::Naming, end->getPhase());
  // The screen does not take keys at once, so up to 40 frames of 50 ms, two seconds of game time,
  // are run until it does. Input posted earlier would not test the name box.
  for (int i = 0; i < 40 && !end->takesKeys(); ++i)
    frame(50);
  IGUIElement* box = focus();
  ASSERT_NE(box, nullptr);
  key(irr::KEY_DOWN);
  key(irr::KEY_LEFT);
  EXPECT_EQ(box, focus()) << "the arrows are the name box's";

  // With an empty name the press must not store the score; the prompt's text shows that it
  // arrived.
  padButton(NGamepad::PressButton);
  EXPECT_EQ(std::wstring(CGameEndState::EmptyNamePrompt), end->getNamePrompt()->getText())
      << "the pad's Enter, with no name typed";
  key(irr::KEY_KEY_A, false, L'a');
  key(irr::KEY_KEY_B, false, L'b');
  EXPECT_EQ(L"ab", std::wstring(box->getText()));
  padButton(NGamepad::PressButton);
  frame();
  EXPECT_EQ(CGameEndState::Table, end->getPhase());
  // Ranks count from 0, and nothing has been written to this scratch score file before, so 5000
  // points come first.
  EXPECT_EQ(0, end->getRank());
  for (int i = 0; i < 40 && !end->takesKeys(); ++i)
    frame(50);
  padButton(NGamepad::PressButton);
  EXPECT_NE(top<CMenuState>(), nullptr) << "from the table, the pad's press goes to the menu";
}

TEST_F(MenuKeysTest, AMessageBoxIsTheScreenWhileItIsOpen) {
  // Play reads the level only when it is pressed, so removing the script now is enough to make it
  // fail with a message.
  std::filesystem::remove(_levels.path() / "1.lua");
  key(irr::KEY_DOWN);
  key(irr::KEY_RETURN);
  // Looked for in the message layer, which is separate from the running state's own elements; that
  // is also why picture() draws both.
  IGUIElement* box = test::findChild(_engine->getMessageLayer(), irr::gui::EGUIET_MESSAGE_BOX);
  ASSERT_NE(box, nullptr) << "Play without a level says why";
  key(irr::KEY_DOWN);
  ASSERT_NE(focus(), nullptr);
  EXPECT_TRUE(box->isMyChild(focus())) << "the menu's buttons are out of reach";
  EXPECT_EQ(irr::gui::EGUIET_BUTTON, focus()->getType());
  irr::video::IImage* shot = picture("message-box-ok");
  EXPECT_GT(framePixels(shot, focus()), ring(focus()) * 3 / 4);
  shot->drop();
  key(irr::KEY_RETURN);
  frame();
  EXPECT_EQ(test::findChild(_engine->getMessageLayer(), irr::gui::EGUIET_MESSAGE_BOX), nullptr) << "OK, with Enter";
  key(irr::KEY_DOWN);
  EXPECT_EQ(element(NGuiId::MenuPlay), focus()) << "the menu again";
}

} // namespace
