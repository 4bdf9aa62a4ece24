/*
 * Drives the whole engine on a real display and checks it from its opening to single key presses
 * and message boxes. A test starts the engine, mostly with a probe state on the stack, posts keys
 * and clicks to the device, runs frames, and then reads the recorded log, the probe's counters and
 * events, or a written picture. The order of steps matters: loggers, creation parameters and an
 * empty folder must be in place before start(), while a scratch folder for pictures comes after
 * it, so that the engine still finds its data files.
 */
#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/ILogger.h"
#include "corvane/logging/Logger.h"
#include "effects/CParticleManager.h"
#include "effects/CPostProcessor.h"
#include "effects/CSpriteManager.h"
#include "events/NPlayerInput.h"
#include "gui/IGUIConsole.h"
#include "SEngineConfig.h"
#include "support/EngineProbe.h"
#include "support/RecordingSound.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <IGUIButton.h>
#include <IGUIEnvironment.h>
#include <IGUIStaticText.h>
#include <IGUITabControl.h>
#include <IGUIWindow.h>
#include <IrrlichtDevice.h>
#include <ISceneNode.h>
#include <SIrrCreationParameters.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

class StartupTest : public test::EngineLoggedTest {
protected:
  // Only fetches the engine and does not open it, so that a test can still change what init() will
  // meet.
  void SetUp() override {
    test::EngineLoggedTest::SetUp();
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "display tests need an X display (make test starts Xvfb)";
    _engine = &CGameEngine::getInstance();
  }

  // A failed assertion leaves only this helper, not the test that called it. It also has to sit in
  // a void function, which is why startWithProbe() calls this instead of asserting for itself.
  void start() { ASSERT_TRUE(_engine->init(SEngineConfig())); }

  //! A started engine with a probe state on top, loaded by one frame.
  test::CProbeState* startWithProbe() {
    start();
    test::CProbeState* probe = new test::CProbeState();
    _engine->pushState(probe);
    // This frame already updates and draws the probe once, so a test that runs one more frame
    // expects a count of 2.
    test::runFrame(*_engine);
    clearLog();
    return probe;
  }

  irr::IrrlichtDevice* device() { return _engine->getDevice(); }
  test::CUserInput input() { return test::CUserInput(device()); }

  CGameEngine* _engine = nullptr;
};

TEST_F(StartupTest, RecordsTheStartUpInOrder) {
  start();
  const std::vector<test::SLogRecord>& all = records();
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all.front().Level, cvn::Notice);
  // Texts holds the pieces in the order they were written, while text() gives them joined. This
  // record reads "using video driver [OGL]" as a whole.
  EXPECT_THAT(all.front().Texts, ElementsAre("using video driver [", "OGL", "]"));
  const int created = indexOf("Device created with driver OpenGL 4.5");
  EXPECT_GT(created, 0) << "the driver's name follows the record's text";
  // The fixed text must stay a piece of its own: CSlowStartUp below waits for exactly this piece
  // to learn that the device exists.
  EXPECT_THAT(all[created].Texts, ElementsAre("Device created with driver ", "OpenGL 4.5"));
  EXPECT_EQ(all.back().text(), "Engine created");
  EXPECT_EQ(all.back().Level, cvn::Notice);
  EXPECT_TRUE(texts(cvn::Error).empty()) << testing::PrintToString(texts(cvn::Error));
  EXPECT_TRUE(texts(cvn::Warning).empty()) << "llvmpipe has every texture feature";

  EXPECT_EQ(_engine->getMode(), IGameEngine::Running);
  EXPECT_TRUE(_engine->isRunning());
  EXPECT_NE(_engine->getSoundManager(), nullptr);
  ASSERT_NE(_engine->getPostProcessor(), nullptr);
  EXPECT_NE(getSpriteManager(), nullptr);
  EXPECT_NE(CGameEngine::getParticleManager(), nullptr);
  // NO_ID is the particle library's mark for an object that is not registered, so the explosion
  // must be set up by the time init() returns.
  EXPECT_NE(CGameEngine::getParticleManager()->getExplosionId(), SPK::NO_ID);
}

TEST_F(StartupTest, BuildsHiddenOverlaysCameraCraftAndFont) {
  start();
  irr::gui::IGUIConsole* console = _engine->getConsole();
  ASSERT_NE(console, nullptr);
  EXPECT_FALSE(console->isVisible());
  EXPECT_EQ(console->getID(), 1);
  // The console takes the top 100 pixels of the 800 by 600 screen, the debug panel the left 300,
  // and the message layer all of it.
  EXPECT_EQ(console->getRelativePosition(), irr::core::recti(0, 0, 800, 100));
  EXPECT_EQ(console->getParent(), _engine->getGUIEnvironment()->getRootGUIElement());

  irr::gui::IGUIStaticText* panel = _engine->getDebugPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(panel->getID(), 2);
  EXPECT_EQ(panel->getRelativePosition(), irr::core::recti(0, 0, 300, 600));
  EXPECT_STREQ(panel->getText(), L"temp");

  irr::gui::IGUITab* layer = _engine->getMessageLayer();
  ASSERT_NE(layer, nullptr);
  EXPECT_FALSE(layer->isVisible());
  EXPECT_EQ(layer->getAbsolutePosition(), irr::core::recti(0, 0, 800, 600));

  EXPECT_EQ(_engine->getSceneManager()->getActiveCamera(), _engine->getCamera());

  irr::scene::ISceneNode* craft = _engine->getSceneManager()->getSceneNodeFromName("YF19");
  ASSERT_NE(craft, nullptr);
  EXPECT_EQ(craft->getType(), irr::scene::ESNT_ANIMATED_MESH);
  EXPECT_FALSE(craft->getMaterial(0).Lighting);
  EXPECT_NE(_engine->getWalkyrie(), nullptr);

  irr::gui::IGUIEnvironment* gui = _engine->getGUIEnvironment();
  EXPECT_NE(gui->getSkin()->getFont(), gui->getBuiltInFont()) << "images/hud.xml is the default font";
}

TEST_F(StartupTest, UnsupportedDriverFallsBackToBurningsVideoOnTheNextInit) {
  irr::SIrrlichtCreationParameters parameters = _engine->getCreationParameters();
  // Direct3D 9 stands for a driver that this platform cannot open, which forces init() down its
  // failure path.
  parameters.DriverType = irr::video::EDT_DIRECT3D9;
  _engine->setCreationParameters(parameters);
  try {
    _engine->init(SEngineConfig());
    FAIL() << "init opened a Direct3D device";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Driver not supported");
  }
  EXPECT_THAT(texts(), ElementsAre("using video driver [D3D9]",
                                   "Driver not supported, trying with BURNINGSVIDEO software driver"));
  // The failed init() leaves the replacement in the stored parameters, and the next call picks it
  // up from there.
  EXPECT_EQ(_engine->getCreationParameters().DriverType, irr::video::EDT_BURNINGSVIDEO);

  clearLog();
  // The configuration is the same default one as before, so the change of driver can only come
  // from the stored parameters.
  start();
  EXPECT_EQ(records().front().text(), "using video driver [EDT_BURNINGSVIDEO]");
  EXPECT_EQ(_engine->getVideoDriver()->getDriverType(), irr::video::EDT_BURNINGSVIDEO);
  // The software driver has no GLSL shaders, so this error is expected here and must not keep
  // start-up from finishing.
  EXPECT_TRUE(logged(cvn::Error, "GLSL not supported. Aborting...\n")) << testing::PrintToString(texts(cvn::Error));
  EXPECT_EQ(records().back().text(), "Engine created");
}

TEST_F(StartupTest, SecondInitReplacesTheDevice) {
  start();
  start();
  ASSERT_NE(device(), nullptr);
  // run() returns false once a device has been told to close, so this shows that the engine holds
  // a live device after the second init().
  EXPECT_TRUE(device()->run());
  const std::vector<std::string> all = texts();
  EXPECT_EQ(std::count(all.begin(), all.end(), "Engine created"), 2);
  // The camera belongs to a scene manager, so a camera kept from the first device would not match
  // the second one's active camera.
  EXPECT_EQ(_engine->getSceneManager()->getActiveCamera(), _engine->getCamera());
}

TEST_F(StartupTest, MissingCraftMeshIsReportedAndTheEngineGoesOnWithoutCraft) {
  // The mesh is looked up by a relative path, so standing in an empty folder before start() is
  // what makes it missing.
  test::CScratchFolder empty;
  start();
  EXPECT_TRUE(logged(cvn::Error, "Could not load the craft mesh [models/animated/yf19.b3d], going on without a craft"));
  EXPECT_EQ(_engine->getWalkyrie(), nullptr);
  EXPECT_EQ(_engine->getSceneManager()->getSceneNodeFromName("YF19"), nullptr);
  test::CProbeState* probe = new test::CProbeState();
  _engine->pushState(probe);
  test::runFrame(*_engine);
  test::runFrame(*_engine);
  // Both frames must get through without a craft; the first one loads the state and already draws
  // it.
  EXPECT_EQ(probe->Draws, 2);
}

TEST_F(StartupTest, RunWithADeviceThatClosesAtOnceLoadsTheStateAndDrawsNothing) {
  start();
  test::CProbeState* probe = new test::CProbeState();
  // The device is told to close before run() begins, so the state is loaded and pushed but the
  // loop never reaches a frame.
  device()->closeDevice();
  EXPECT_TRUE(_engine->run(probe));
  EXPECT_EQ(_engine->getTopState(), probe);
  EXPECT_TRUE(logged(cvn::Notice, "State loaded, pushing it onto the stack"));
  EXPECT_EQ(probe->Updates, 0);
  EXPECT_EQ(probe->Draws, 0);
}

TEST_F(StartupTest, RunEndsWhenTheGameQuits) {
  start();
  test::CProbeState* probe = new test::CProbeState();
  // The quit comes before run(), which therefore must not set the engine running again. Unlike in
  // the test above, the device itself stays open.
  _engine->quit();
  EXPECT_TRUE(_engine->run(probe));
  EXPECT_EQ(probe->Draws, 0);
}

TEST_F(StartupTest, FrameWithAnEmptyStackUpdatesInputStatesAndDrawsOverlays) {
  start();
  // Made after start(), which needs the real data folder; from here on the screenshot lands in the
  // scratch folder.
  test::CScratchFolder folder;
  input().tap(irr::KEY_F1, 0);
  input().tap(irr::KEY_F12, 0);
  _engine->update();
  _engine->draw();
  EXPECT_EQ(_engine->getCachedStates().size(), static_cast<size_t>(NPlayerInput::ActionCount))
      << "every bound action has a state";
  irr::video::IImage* image = _engine->getVideoDriver()->createImageFromFile("screenshot1.jpg");
  ASSERT_NE(image, nullptr);
  // The console covers y from 0 to 100, so the first point lies in it and the second well below.
  // Both are at x 700, away from the debug panel's 300 pixels.
  const irr::video::SColor console = image->getPixel(700, 50);
  const irr::video::SColor below = image->getPixel(700, 400);
  EXPECT_GT(console.getRed(), 25u) << "the console's translucent background";
  // JPEG is lossy, so black is tested as a small sum of the three channels and not as exact zeros.
  EXPECT_LT(below.getRed() + below.getGreen() + below.getBlue(), 15u) << "nothing else is drawn";
  image->drop();
}

TEST_F(StartupTest, ARunningFrameUpdatesTheSoundTwiceAndAModalOneNotAtAll) {
  test::CProbeState* probe = startWithProbe();
  test::CRecordingSound* sound = new test::CRecordingSound(nullptr);
  // The recorder goes in after the probe's first frame, so its count starts at 0 with the next
  // one.
  _engine->useSoundManager(sound);
  test::runFrame(*_engine);
  EXPECT_EQ(sound->Updates, 2);
  _engine->showMessageBox(L"Caption", L"Text");
  test::runFrame(*_engine);
  EXPECT_EQ(sound->Updates, 2);
  // One update came from startWithProbe() and one from the running frame; the modal frame added
  // none.
  EXPECT_EQ(probe->Updates, 2);
}

//! Makes the rest of start-up take a second of the device's time from the
//! moment the device is made: stops the device timer there, a second on.
class CSlowStartUp : public cvn::ILogger {
public:
  void write(const std::string& text) override {
    // The first records of a start-up are written before there is a device, so a null pointer is
    // normal here.
    irr::IrrlichtDevice* device = CGameEngine::getInstance().getDevice();
    if (device && text == "Device created with driver ") {
      // A stopped timer moves only through setTime(), which makes the elapsed time exact however
      // slow the machine is.
      device->getTimer()->stop();
      device->getTimer()->setTime(device->getTimer()->getTime() + 1000);
    }
  }
  void beginRecord(const cvn::ELogLevel&) override {}
};

TEST_F(StartupTest, TheFirstFrameCountsItsTimeFromTheEndOfStartUp) {
  // The logger has to be in place before start(), because it acts on a record written in the
  // middle of init().
  cvn::Logger::addLogger(new CSlowStartUp());
  test::CProbeState* probe = new test::CProbeState();
  start();
  ASSERT_TRUE(device()->getTimer()->isStopped());
  // If the device was made at time T, start-up ended at T + 1000 and this frame runs at T + 1020.
  // Counted from the end of start-up that is 20 ms; counted from the making of the device it would
  // be 1020.
  device()->getTimer()->setTime(device()->getTimer()->getTime() + 20);
  _engine->pushState(probe);
  test::runFrame(*_engine);
  ASSERT_EQ(probe->Updates, 1);
  EXPECT_EQ(probe->LastElapsed, 20u) << "the second that start-up took is not the first frame's";
}

TEST_F(StartupTest, ModalModeFreezesTheStateButNotTheBindings) {
  test::CProbeState* probe = startWithProbe();
  test::runFrame(*_engine);
  const int updates = probe->Updates;
  _engine->showMessageBox(L"Caption", L"Text");
  EXPECT_EQ(_engine->getMode(), IGameEngine::Modal);
  EXPECT_TRUE(_engine->getMessageLayer()->isVisible());
  EXPECT_TRUE(_engine->isCursorVisible());

  input().key(irr::KEY_KEY_Z, 0, true);
  device()->sleep(5);
  test::runFrame(*_engine);
  EXPECT_EQ(probe->Updates, updates) << "the state is frozen";
  // Two frames ran before the box and one after it, so the probe has 2 updates and 3 draws.
  EXPECT_EQ(probe->Draws, updates + 1) << "drawing goes on";
  bool anyHeld = false;
  // Every action is looked at, so the test needs Z to be bound to something but does not depend on
  // which action that is.
  for (const auto& entry : _engine->getCachedStates())
    anyHeld = anyHeld || entry.second.isDown();
  EXPECT_TRUE(anyHeld) << "the bindings still poll the held key";
}

struct SLibraryLevel {
  irr::ELOG_LEVEL Library;
  cvn::ELogLevel Engine;
};

// Takes over the start-up helpers and runs its test once for each pair of levels, with a newly
// started probe each time.
class LibraryLogTest : public StartupTest, public testing::WithParamInterface<SLibraryLevel> {};

TEST_P(LibraryLogTest, LibraryMessagesBecomeRecordsAtTheMappedLevel) {
  test::CProbeState* probe = startWithProbe();
  // Lowered so that the debug case is recorded as well; a higher threshold would drop it before
  // the check.
  cvn::Logger::threshold() = cvn::Debug;
  irr::SEvent event;
  event.EventType = irr::EET_LOG_TEXT_EVENT;
  event.LogEvent.Text = "library says";
  event.LogEvent.Level = GetParam().Library;
  EXPECT_TRUE(device()->postEventFromUser(event));
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0].Level, GetParam().Engine);
  EXPECT_EQ(records()[0].text(), "library says");
  // The engine takes log events for itself, so the state must not see them even though they arrive
  // by the same way as input.
  EXPECT_TRUE(probe->Events.empty());
}

// The last pair uses 7, which is none of the library's own levels, to show that an unknown level
// becomes a notice.
INSTANTIATE_TEST_SUITE_P(Levels, LibraryLogTest,
                         testing::Values(SLibraryLevel{irr::ELL_DEBUG, cvn::Debug},
                                         SLibraryLevel{irr::ELL_INFORMATION, cvn::Notice},
                                         SLibraryLevel{irr::ELL_WARNING, cvn::Warning},
                                         SLibraryLevel{irr::ELL_ERROR, cvn::Error},
                                         SLibraryLevel{irr::ELL_NONE, cvn::None},
                                         SLibraryLevel{static_cast<irr::ELOG_LEVEL>(7), cvn::Notice}));

TEST_F(StartupTest, F1ShowsThenHidesTheConsoleAndItsReleaseReachesTheState) {
  test::CProbeState* probe = startWithProbe();
  input().tap(irr::KEY_F1, 0);
  EXPECT_TRUE(_engine->getConsole()->isVisible());
  // The last child of the root is drawn over the others, so showing the console must also bring it
  // to the front.
  EXPECT_EQ(*_engine->getGUIEnvironment()->getRootGUIElement()->getChildren().getLast(),
            static_cast<irr::gui::IGUIElement*>(_engine->getConsole()));
  input().tap(irr::KEY_F1, 0);
  EXPECT_FALSE(_engine->getConsole()->isVisible());
  // Showing it gives its entry line the focus, which the engine logs as any focus.
  EXPECT_THAT(texts(),
              ElementsAre("Switch console", "caller textConsole", "caller ID-1", "editBox",
                          "Event processed by main handler", "Switch console", "Event processed by main handler"));
  // Each tap is a press and a release. The engine takes the press, so the probe gets just the two
  // releases, marked false.
  EXPECT_THAT(probe->keys(), ElementsAre(std::make_pair(irr::KEY_F1, false), std::make_pair(irr::KEY_F1, false)));
}

TEST_F(StartupTest, F6FlipsTheDebugFlagWithoutTouchingThePanel) {
  startWithProbe();
  input().tap(irr::KEY_F2, 0);
  EXPECT_TRUE(_engine->getDebugPanel()->isVisible());
  input().tap(irr::KEY_F6, 0);
  EXPECT_FALSE(_engine->getDebugFlag(2));
  EXPECT_TRUE(_engine->getDebugPanel()->isVisible());
  // F6 left flag 2 off with the panel showing. F2 turns the flag on and the panel follows the
  // flag, so it stays visible; flipping the panel's own visibility would have hidden it.
  input().tap(irr::KEY_F2, 0);
  EXPECT_TRUE(_engine->getDebugFlag(2));
  EXPECT_TRUE(_engine->getDebugPanel()->isVisible());
}

TEST_F(StartupTest, HotKeysTheEngineDoesNotTakeReachTheState) {
  test::CProbeState* probe = startWithProbe();
  input().key(irr::KEY_F4, 0, true);
  input().key(irr::KEY_F11, 0, true);
  EXPECT_THAT(probe->keys(), ElementsAre(std::make_pair(irr::KEY_F4, true), std::make_pair(irr::KEY_F11, true)));
  // An event that neither the engine nor the state claims leaves no record, unlike the key below
  // that the probe claims.
  EXPECT_TRUE(records().empty());

  probe->Consume = true;
  input().key(irr::KEY_KEY_A, 0, true);
  EXPECT_THAT(texts(), ElementsAre("Event processed by state"));
}

TEST_F(StartupTest, TheOtherHotKeysSwitchTheirFlags) {
  startWithProbe();
  struct SCase {
    irr::EKEY_CODE Key;
    int Flag;
    const char* Record;
  };
  for (const SCase& c :
       {SCase{irr::KEY_F3, 9, "Switch bullet time"}, SCase{irr::KEY_F5, 4, "switchin' to fullscreen mode (disabled)"},
        SCase{irr::KEY_F9, 7, "switching display of hitboxes"}}) {
    // Cleared in each round, so that the exact list below holds the records of one key alone.
    clearLog();
    input().key(c.Key, 0, true);
    EXPECT_TRUE(_engine->getDebugFlag(c.Flag)) << c.Record;
    EXPECT_THAT(texts(), ElementsAre(c.Record, "Event processed by main handler"));
  }
  clearLog();
  input().key(irr::KEY_F8, 0, true);
  input().key(irr::KEY_F10, 0, true);
  // F8 writes a record of its own before the general one, while F10 gives only the general one,
  // which makes three in all.
  EXPECT_THAT(texts(), ElementsAre("switching between wireframe mode etC.. ", "Event processed by main handler",
                                   "Event processed by main handler"));
  EXPECT_THROW(_engine->toggleDebugFlag(11), std::out_of_range);
  // With a second argument the call answers with the value it was given, whereas index 11 above is
  // refused by an exception.
  EXPECT_FALSE(_engine->toggleDebugFlag(0, false));
  EXPECT_TRUE(_engine->toggleDebugFlag(0, true));
}

//! The OK button of the last message box on the layer.
irr::gui::IGUIElement* okButtonOf(irr::gui::IGUIElement* box) { return test::findButton(box, L"OK"); }

TEST_F(StartupTest, TheLastClosedMessageBoxResumesTheGame) {
  test::CProbeState* probe = startWithProbe();
  _engine->showMessageBox(L"First", L"one");
  // The bytes C3 A9 are é in UTF-8, so the narrow text has to be decoded and not widened byte by
  // byte.
  _engine->showMessageBox(L"Second", std::string("deux \xC3\xA9t\xC3\xA9"));
  irr::gui::IGUITab* layer = _engine->getMessageLayer();
  ASSERT_EQ(layer->getChildren().size(), 2u);
  // Boxes are added at the end of the layer, so the last child is the newest one. It is closed
  // first, and the game must stay modal while the other is open.
  irr::gui::IGUIElement* second = *layer->getChildren().getLast();
  EXPECT_STREQ(test::findChild(second, irr::gui::EGUIET_STATIC_TEXT)->getText(), L"deux \u00e9t\u00e9");

  input().click(test::centreOf(okButtonOf(second)));
  EXPECT_EQ(layer->getChildren().size(), 1u);
  EXPECT_EQ(_engine->getMode(), IGameEngine::Modal);
  EXPECT_TRUE(layer->isVisible());
  EXPECT_FALSE(logged(cvn::Notice, "MessageBox has no children left, setting it to invisible"));

  input().click(test::centreOf(okButtonOf(*layer->getChildren().getLast())));
  EXPECT_TRUE(layer->getChildren().empty());
  EXPECT_EQ(_engine->getMode(), IGameEngine::Running);
  EXPECT_FALSE(layer->isVisible());
  EXPECT_TRUE(logged(cvn::Notice, "MessageBox has no children left, setting it to invisible"));
  EXPECT_TRUE(logged(cvn::Notice, "Message box ok detected !"));
  test::runFrame(*_engine);
  // No frame ran while the boxes were open: one update is from startWithProbe() and the second
  // from this frame.
  EXPECT_EQ(probe->Updates, 2) << "updates resume";
}

TEST_F(StartupTest, ReturnClosesAMessageBoxAsItsOkButtonDoes) {
  // The box sends its OK and then removes itself: the engine's removal of it
  // must leave it alive until the box is done (it crashed the game).
  test::CProbeState* probe = startWithProbe();
  _engine->showMessageBox(L"Caption", L"Text");
  // Keys go to the element that has the focus, so the box needs it before Return can close it.
  _engine->getGUIEnvironment()->setFocus(*_engine->getMessageLayer()->getChildren().getLast());
  input().tap(irr::KEY_RETURN, L'\r');
  EXPECT_TRUE(_engine->getMessageLayer()->getChildren().empty());
  EXPECT_EQ(_engine->getMode(), IGameEngine::Running);
  EXPECT_TRUE(logged(cvn::Notice, "MessageBox has no children left, setting it to invisible"));
  test::runFrame(*_engine);
  EXPECT_EQ(probe->Updates, 2);
}

TEST_F(StartupTest, AnOkOnAStatesOwnMessageBoxReachesTheState) {
  test::CProbeState* probe = startWithProbe();
  irr::gui::IGUIEnvironment* gui = _engine->getGUIEnvironment();
  // The parent is the probe's own tab and not the engine's message layer. The engine therefore
  // logs the OK but does not claim it, and the event goes on to the state.
  irr::gui::IGUIWindow* box =
      gui->addMessageBox(L"Own", L"box", true, irr::gui::EMBF_OK, probe->getMainTab(), -1, nullptr);
  input().click(test::centreOf(okButtonOf(box)));
  EXPECT_TRUE(logged(cvn::Notice, "Message box ok detected !"));
  EXPECT_FALSE(logged(cvn::Notice, "Event processed by main handler"));
  EXPECT_THAT(probe->guiEvents(), testing::Contains(irr::gui::EGET_MESSAGEBOX_OK));
}

TEST_F(StartupTest, FocusingAnElementShowsItAndLogsIt) {
  test::CProbeState* probe = startWithProbe();
  irr::gui::IGUIButton* button =
      _engine->getGUIEnvironment()->addButton(irr::core::recti(10, 10, 90, 40), probe->getMainTab(), 33, L"Go");
  input().click(test::centreOf(button));
  const int focused = indexOf("caller textGo");
  ASSERT_GE(focused, 0) << testing::PrintToString(texts());
  // The text, the ID and the kind of element are written as three records in a row, so they are
  // checked by their distance from the first.
  EXPECT_EQ(records()[focused + 1].text(), "caller ID33");
  EXPECT_EQ(records()[focused + 2].text(), "button");
  EXPECT_THAT(probe->guiEvents(), testing::Contains(irr::gui::EGET_ELEMENT_FOCUSED));
}

TEST_F(StartupTest, ConsoleCommandsRunInTheInterpreter) {
  startWithProbe();
  // The console starts hidden, and a click reaches only visible elements, so it has to be opened
  // first.
  input().tap(irr::KEY_F1, 0);
  irr::gui::IGUIConsole* console = _engine->getConsole();
  irr::gui::IGUIElement* testButton = test::findButton(console, L"Test");
  ASSERT_NE(testButton, nullptr);
  input().click(test::centreOf(testButton));
  EXPECT_TRUE(logged(cvn::Notice, "EVENT EGET_EDITBOX_ENTER RECEIVED"));
  EXPECT_TRUE(logged(cvn::Notice, "Lua output: Test reussi")) << "printed output is a record of its own";
  EXPECT_STREQ(console->getText(), L"") << "the command went into the history";

  console->setCommandText(L"error('broken')");
  irr::SEvent enter;
  enter.EventType = irr::EET_GUI_EVENT;
  enter.GUIEvent.EventType = irr::gui::EGET_EDITBOX_ENTER;
  // The event is built by hand with the console as its caller and given straight to the engine,
  // which must then read the command from the console.
  enter.GUIEvent.Caller = console;
  enter.GUIEvent.Element = nullptr;
  _engine->OnEvent(enter);
  const std::vector<std::string> errors = texts(cvn::Error);
  ASSERT_FALSE(errors.empty());
  // Only the beginning is compared, because the rest of the message comes from the interpreter.
  EXPECT_THAT(errors.back(), StartsWith("Console command failed: LUA_ERRRUN: Runtime error."));
}

TEST_F(StartupTest, F12WritesTheFrameOnScreen) {
  test::CProbeState* probe = startWithProbe();
  test::CScratchFolder folder;
  input().tap(irr::KEY_F12, 0);
  test::runFrame(*_engine);
  input().tap(irr::KEY_F12, 0);
  // Two presses before a single frame must still give two files, screenshot2.jpg and
  // screenshot3.jpg, and not be merged into one.
  input().tap(irr::KEY_F12, 0);
  test::runFrame(*_engine);
  for (int n = 1; n <= 3; ++n) {
    const std::string name = "screenshot" + std::to_string(n) + ".jpg";
    irr::video::IImage* image = _engine->getVideoDriver()->createImageFromFile(name.c_str());
    ASSERT_NE(image, nullptr) << name;
    EXPECT_EQ(image->getDimension(), irr::core::dimension2du(800, 600));
    // The first point lies in the area that the probe paints and the second outside it. A
    // difference of 12 per channel leaves room for JPEG losses.
    const irr::video::SColor inside = image->getPixel(250, 200);
    const irr::video::SColor outside = image->getPixel(600, 500);
    EXPECT_NEAR(inside.getRed(), probe->DrawnColour.getRed(), 12) << name;
    EXPECT_NEAR(inside.getGreen(), probe->DrawnColour.getGreen(), 12) << name;
    EXPECT_NEAR(inside.getBlue(), probe->DrawnColour.getBlue(), 12) << name;
    EXPECT_LT(outside.getRed() + outside.getGreen() + outside.getBlue(), 30u) << name;
    image->drop();
  }
  EXPECT_FALSE(std::filesystem::exists("screenshot4.jpg"));
}

} // namespace
