/*
 * Drives the engine singleton through its public calls and reads the results back from its
 * getters, the captured log and small recording helpers that note what the engine does to them.
 * The first tests use an engine that has opened no device, the later ones an engine with a device,
 * GUI and scene manager. States reach it by two routes: loadState() loads one directly, while
 * pushState() only queues it until processPending() runs. Where a test compares only the records
 * of its last step, it calls clearLog() just before that step.
 */
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "corvane/lua/CLuaVM.h"
#include "events/NPlayerInput.h"
#include "support/EngineFixtures.h"
#include "support/RecordingSound.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <ICameraSceneNode.h>
#include <IGUIElement.h>
#include <IGUIFont.h>
#include <IGUISkin.h>
#include <IrrlichtDevice.h>
#include <ISceneManager.h>
#include <SIrrCreationParameters.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using test::CJournalState;
using ::testing::ElementsAre;

namespace {

// Builds the expected text by streaming the pointer at run time, since an address changes from run
// to run and the form of a null pointer depends on the standard library.
std::string addressText(const void* pointer) {
  std::ostringstream text;
  text << pointer;
  return text.str();
}

class FreshEngineTest : public test::EngineLoggedTest {};

TEST_F(FreshEngineTest, ConstructionOpensNothingAndUsesTheOpenGLDefaults) {
  CGameEngine& engine = CGameEngine::getInstance();
  EXPECT_EQ(&CGameEngine::getInstance(), &engine);
  // Checked after getInstance() has built the engine and before the getters run, so a record here
  // could only come from the construction.
  EXPECT_TRUE(records().empty());
  EXPECT_EQ(engine.getMode(), IGameEngine::Created);
  EXPECT_FALSE(engine.isRunning());
  EXPECT_EQ(engine.getDevice(), nullptr);
  EXPECT_EQ(engine.getVideoDriver(), nullptr);
  EXPECT_EQ(engine.getGUIEnvironment(), nullptr);
  EXPECT_EQ(engine.getTopState(), nullptr);

  const irr::SIrrlichtCreationParameters& p = engine.getCreationParameters();
  EXPECT_EQ(p.DriverType, irr::video::EDT_OPENGL);
  EXPECT_EQ(p.DeviceType, irr::EIDT_BEST);
  EXPECT_EQ(p.WindowSize, irr::core::dimension2du(800, 600));
  EXPECT_EQ(p.Bits, 16);
  EXPECT_EQ(p.ZBufferBits, 16);
  EXPECT_FALSE(p.Fullscreen);
  EXPECT_FALSE(p.Stencilbuffer);
  EXPECT_FALSE(p.Vsync);
  EXPECT_TRUE(p.Doublebuffer);
  EXPECT_EQ(p.EventReceiver, nullptr);
  EXPECT_EQ(p.LoggingLevel, irr::ELL_INFORMATION);
}

// The loop was never started here: quit() warns whether or not there is anything to stop, and a
// second call is not swallowed.
TEST_F(FreshEngineTest, QuitStopsTheLoopAndWarnsEachTime) {
  CGameEngine& engine = CGameEngine::getInstance();
  engine.quit();
  engine.quit();
  EXPECT_FALSE(engine.isRunning());
  EXPECT_THAT(texts(cvn::Warning), ElementsAre("User asked to leave game", "User asked to leave game"));
}

TEST_F(FreshEngineTest, SaveConfigReplacesTheWholeRecord) {
  CGameEngine& engine = CGameEngine::getInstance();
  // The eight default binds make the count of one below meaningful: had the new binds been merged
  // into the old ones, at least eight would remain.
  ASSERT_EQ(engine.getConfig().Bindings.getBinds().size(), 8u);
  SEngineConfig config;
  config.Option2 = true;
  config.Bindings = CBindCollectionPlayer();
  CBindDescriptor key;
  key.setKeyName(L"x");
  config.Bindings.setBind({NPlayerInput::Shoot, 1}, key);

  EXPECT_TRUE(engine.saveConfig(config));

  EXPECT_EQ(engine.getConfig(), config);
  EXPECT_EQ(engine.getConfig().Bindings.getBinds().size(), 1u);
  EXPECT_THAT(texts(), ElementsAre("Config saved"));
}

TEST_F(FreshEngineTest, CachedStateOfAnActionWithoutOneIsAddedZeroed) {
  CGameEngine& engine = CGameEngine::getInstance();
  // The result is a reference into the engine's own store. The lookup adds the missing entry, and
  // a later lookup of the same action must give the same object, or the flag written through it
  // would be lost.
  SCachedState& state = engine.getCachedState(NPlayerInput::ModeUp);
  EXPECT_EQ(state.Flags, 0u);
  EXPECT_EQ(state.NextRepeatTime, 0u);
  EXPECT_EQ(state.LastStateDuration, 0u);
  EXPECT_EQ(state.TimeOfLastStateChange, 0u);
  EXPECT_EQ(state.QuickChangeCount, 0);
  state.Flags = SCachedState::Down;
  EXPECT_EQ(&engine.getCachedState(NPlayerInput::ModeUp), &state);
  EXPECT_TRUE(engine.getCachedState(NPlayerInput::ModeUp).isDown());
  // ModeDown gets an entry of its own, so the flag set for ModeUp does not show here.
  EXPECT_FALSE(engine.getCachedState(NPlayerInput::ModeDown).isDown());
}

class EngineTest : public test::NullEngineTest {};

TEST_F(EngineTest, UseSoundManagerDeletesTheOneItHadAndKeepsTheNewOne) {
  // The managers write "delete" into these vectors when they are destroyed, so the vectors must
  // outlive them; the useSoundManager(nullptr) below sees to that for the last one.
  std::vector<std::string> first, second;
  test::CRecordingSound* one = new test::CRecordingSound(&first);
  test::CRecordingSound* other = new test::CRecordingSound(&second);
  _engine->useSoundManager(one);
  // Deleting the old manager without comparing pointers first would leave the engine holding the
  // one it had just destroyed.
  _engine->useSoundManager(one);
  EXPECT_TRUE(first.empty()) << "the same manager again is kept";
  _engine->useSoundManager(other);
  EXPECT_THAT(first, ElementsAre("delete"));
  EXPECT_EQ(_engine->getSoundManager(), other);
  _engine->useSoundManager(nullptr);
  EXPECT_THAT(second, ElementsAre("delete"));
  EXPECT_EQ(_engine->getSoundManager(), nullptr);
}

TEST_F(EngineTest, AScreenshotMakesTheFolderThePreparerPointsItInto) {
  const test::CScratchFolder scratch(test::CScratchFolder::NotWorkingDirectory, "ivromel-shots");
  // This name is replaced before it is used: takeScreenshot() runs the preparer first and makes
  // the folder afterwards, so "first" must never appear on disk.
  _engine->setScreenshotBaseName((scratch / "first" / "screenshot").wstring());
  _engine->setScreenshotPreparer(
      [&] { _engine->setScreenshotBaseName((scratch / "Pictures" / "game" / "screenshot").wstring()); });
  // The null driver has no picture to give, so the call ends in an error, but by then the folder
  // has been made.
  _engine->takeScreenshot();
  EXPECT_TRUE(std::filesystem::is_directory(scratch / "Pictures" / "game"));
  EXPECT_FALSE(std::filesystem::exists(scratch / "first"));
  EXPECT_TRUE(logged(cvn::Error, "Could not take a screenshot: the video driver gave no picture"));

  // A file where the folder would go: the engine says so and takes no picture.
  _engine->setScreenshotPreparer(nullptr);
  // An ordinary file named "taken" stops a directory of that name from being created.
  std::ofstream(scratch / "taken").close();
  _engine->setScreenshotBaseName((scratch / "taken" / "screenshot").wstring());
  clearLog();
  _engine->takeScreenshot();
  // Exactly one record shows that the engine stopped at the folder: had it gone on, the missing
  // picture would have added a second error.
  ASSERT_EQ(records().size(), 1u) << testing::PrintToString(texts());
  // Only the start is matched, because the text after the colon is not fixed by this test.
  EXPECT_THAT(texts(cvn::Error), ElementsAre(testing::StartsWith("Could not make the screenshot folder [" +
                                                                 (scratch / "taken").string() + "]: ")));
}

TEST_F(EngineTest, ScreenGeometryOn800By600) {
  EXPECT_EQ(_engine->getScreenSize(), irr::core::dimension2du(800, 600));
  EXPECT_EQ(_engine->toScreenPosition(0.5f, 0.25f), irr::core::position2di(400, 150));
  // Truncated, not rounded: 0.999 * 800 = 799.2, 0.999 * 600 = 599.4.
  EXPECT_EQ(_engine->toScreenPosition(0.999f, 0.999f), irr::core::position2di(799, 599));
  EXPECT_EQ(_engine->toScreenRect(0.2f, 0.2f, 0.8f, 0.8f), irr::core::recti(160, 120, 640, 480));
  // Half the space left over on each axis: (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250.
  EXPECT_EQ(_engine->getCenteredPosition({200, 100}), irr::core::position2di(300, 250));
  // One pixel too wide gives (800 - 801) / 2, which integer division cuts to 0; rounding down
  // would give -1.
  EXPECT_EQ(_engine->getCenteredPosition({801, 600}), irr::core::position2di(0, 0));
  // A box larger than the screen starts left of and above it.
  EXPECT_EQ(_engine->getCenteredPosition({1000, 700}), irr::core::position2di(-100, -50));
}

TEST_F(EngineTest, LogLevelSetsBothScales) {
  struct SCase {
    cvn::ELogLevel Level;
    irr::ELOG_LEVEL DeviceLevel;
  };
  // The device's scale is the coarser one here: Debug and Notice both end up as ELL_INFORMATION.
  const SCase cases[] = {{cvn::Warning, irr::ELL_WARNING},
                         {cvn::Error, irr::ELL_ERROR},
                         {cvn::None, irr::ELL_NONE},
                         {cvn::Debug, irr::ELL_INFORMATION},
                         {cvn::Notice, irr::ELL_INFORMATION}};
  for (const SCase& c : cases) {
    // Starts each case from a level that no case expects, so a setLogLevel() that failed to reach
    // the device would be noticed.
    _device->getLogger()->setLogLevel(irr::ELL_DEBUG);
    _engine->setLogLevel(c.Level);
    EXPECT_EQ(cvn::Logger::threshold(), c.Level);
    EXPECT_EQ(_device->getLogger()->getLogLevel(), c.DeviceLevel) << c.Level;
  }
}

TEST_F(EngineTest, MissingFontLeavesTheDefaultAndSetsTheBuiltInToolTipFont) {
  irr::gui::IGUISkin* skin = _gui->getSkin();
  irr::gui::IGUIFont* before = skin->getFont();
  // Cleared first, so that the built-in font found below can only have been set by the failed
  // loadFont().
  skin->setFont(nullptr, irr::gui::EGDF_TOOLTIP);
  EXPECT_FALSE(_engine->loadFont("images/no-such-font.xml"));
  EXPECT_EQ(skin->getFont(irr::gui::EGDF_TOOLTIP), _gui->getBuiltInFont());
  EXPECT_EQ(skin->getFont(), before);
}

TEST_F(EngineTest, FirstStateGetsANewSceneManagerFromTheEngines) {
  // A marker in the engine's own scene: it can be found by name in the state's scene manager only
  // if the nodes were cloned into it.
  _smgr->addEmptySceneNode()->setName("engine node");
  for (bool clone : {false, true}) {
    CJournalState state("First", nullptr, true, true, true, clone);
    clearLog();
    ASSERT_TRUE(_engine->loadState(nullptr, &state));
    irr::scene::ISceneManager* own = state.getSceneManager();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, _smgr);
    EXPECT_EQ(own->getVideoDriver(), _driver);
    EXPECT_EQ(own->getGUIEnvironment(), _gui);
    EXPECT_EQ(own->getSceneNodeFromName("engine node") != nullptr, clone);
    EXPECT_TRUE(records().empty());
  }
}

TEST_F(EngineTest, NextStateLogsTheSceneGraphAndTakesOverTheCamera) {
  CJournalState previous("Level", nullptr);
  ASSERT_TRUE(_engine->loadState(nullptr, &previous));
  // The nodes go into the state's own scene manager, not the engine's, because that is the scene
  // whose graph is logged and whose camera is handed on.
  irr::scene::ISceneManager* scene = previous.getSceneManager();
  irr::scene::ISceneNode* a = scene->addEmptySceneNode(nullptr, 1);
  a->setName("a");
  scene->addEmptySceneNode(a)->setName("a1");
  scene->addEmptySceneNode()->setName("b");
  // Irrlicht makes a newly added camera the active one by default, so this is the camera the next
  // state takes over.
  irr::scene::ICameraSceneNode* camera = scene->addCameraSceneNode();
  camera->setName("camera");
  CJournalState next("Pause", nullptr);
  clearLog();

  ASSERT_TRUE(_engine->loadState(&previous, &next));

  const std::string root = scene->getRootSceneNode()->getName();
  // The graph is logged depth first: "a1" follows its parent "a" and comes before the sibling "b".
  // The new manager starts without a camera, hence the null address before the old camera is set.
  EXPECT_THAT(texts(), ElementsAre(" Scene node: " + root, " Scene node: a", " Scene node: a1", " Scene node: b",
                                   " Scene node: camera", "OLD ACTIVE CAMERA " + addressText(camera),
                                   "NEW ACTIVE CAMERA " + addressText(nullptr),
                                   "NEW ACTIVE CAMERA after setting old one" + addressText(camera)));
  // The five node lines come first, so index 5 is the old camera's record. It holds label and
  // address as two separate texts, which texts() joins.
  EXPECT_THAT(records()[5].Texts, ElementsAre("OLD ACTIVE CAMERA ", addressText(camera)));
  EXPECT_NE(next.getSceneManager(), scene);
  EXPECT_EQ(next.getSceneManager()->getActiveCamera(), camera);
  // Only the active camera is handed on; the other nodes stay in the previous scene.
  EXPECT_EQ(next.getSceneManager()->getSceneNodeFromName("a"), nullptr);
}

//! A state whose load fails after it has looked at its scene manager.
class CFailingState : public CJournalState {
public:
  CFailingState() : CJournalState("Failing", nullptr) {}
  // Does not call the base load(), so the state never takes the manager and the engine stays
  // responsible for it.
  bool load(irr::scene::ISceneManager* sceneManager) override {
    Given = sceneManager;
    // The extra reference keeps the manager alive after the engine lets go of it, so that its
    // count can still be read.
    Given->grab();
    return false;
  }
  irr::scene::ISceneManager* Given = nullptr;
};

TEST_F(EngineTest, AFailedLoadLeavesNoSceneManagerBehind) {
  // Not taken by the state: the engine releases it.
  CFailingState failing;
  EXPECT_FALSE(_engine->loadState(nullptr, &failing));
  ASSERT_NE(failing.Given, nullptr);
  EXPECT_EQ(failing.Given->getReferenceCount(), 1) << "only the test's own grab is left";
  failing.Given->drop();

  // Taken by the state: released with it.
  CJournalState* taking = new CJournalState("Taking", nullptr);
  // Here the base load() runs and takes the manager, and only its result says that it failed.
  taking->LoadResult = false;
  EXPECT_FALSE(_engine->loadState(nullptr, taking));
  irr::scene::ISceneManager* taken = taking->getSceneManager();
  ASSERT_NE(taken, nullptr);
  taken->grab();
  // One reference is the state's and one the test's; deleting the state must give back exactly its
  // own.
  EXPECT_EQ(taken->getReferenceCount(), 2);
  delete taking;
  EXPECT_EQ(taken->getReferenceCount(), 1);
  taken->drop();
}

//! A camera animator that takes every event the camera passes on.
class CEventCounter : public irr::scene::ISceneNodeAnimator {
public:
  void animateNode(irr::scene::ISceneNode*, irr::u32) override {}
  irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode*, irr::scene::ISceneManager*) override {
    return nullptr;
  }
  // Irrlicht's camera hands events only to animators that answer true here; with the default of
  // false the counter would stay at zero.
  bool isEventReceiverEnabled() const override { return true; }
  bool OnEvent(const irr::SEvent&) override {
    ++Count;
    return true;
  }

  int Count = 0;
};

//! Adds an active camera with an event counter to the scene.
CEventCounter* listenOn(irr::scene::ISceneManager* scene) {
  irr::scene::ICameraSceneNode* camera = scene->addCameraSceneNode();
  CEventCounter* counter = new CEventCounter();
  camera->addAnimator(counter);
  // addAnimator() took its own reference, so dropping the creator's leaves the camera as owner.
  // The returned pointer is good only while that camera lives.
  counter->drop();
  return counter;
}

void pressKey(irr::IrrlichtDevice* device) {
  irr::SEvent event{};
  event.EventType = irr::EET_KEY_INPUT_EVENT;
  event.KeyInput.Key = irr::KEY_KEY_W;
  event.KeyInput.PressedDown = true;
  // Goes through the device's normal event route, so the key reaches whichever scene manager
  // currently receives input.
  device->postEventFromUser(event);
}

TEST_F(EngineTest, NewTopTakesSceneInputAndSetsTheCursor) {
  CJournalState* first = new CJournalState("No cursor", nullptr, true, true, /*showCursor*/ false);
  // Shown first, so the hidden cursor below must be the work of the new top state.
  _engine->setCursorVisible(true);
  _engine->pushState(first);
  _engine->processPending();
  ASSERT_EQ(_engine->getTopState(), first);
  EXPECT_FALSE(_engine->isCursorVisible());
  CEventCounter* firstScene = listenOn(first->getSceneManager());
  pressKey(_device);
  EXPECT_EQ(firstScene->Count, 1);

  // The next state's scene starts empty and takes over the first one's camera: give it a camera of its own.
  CJournalState* second = new CJournalState("Cursor", nullptr, true, true, /*showCursor*/ true);
  _engine->pushState(second);
  _engine->processPending();
  EXPECT_TRUE(_engine->isCursorVisible());
  CEventCounter* secondScene = listenOn(second->getSceneManager());
  pressKey(_device);
  EXPECT_EQ(secondScene->Count, 1);
  // The first scene's count has not moved, so the second key press went to the new top alone.
  EXPECT_EQ(firstScene->Count, 1);
}

// The warning is the one quit() logs: with no state left, processPending() ends the game itself.
TEST_F(EngineTest, EmptyStackEndsTheGame) {
  _engine->processPending();
  EXPECT_FALSE(_engine->isRunning());
  EXPECT_THAT(texts(cvn::Warning), ElementsAre("User asked to leave game"));
}

TEST_F(EngineTest, StateThatFailsToLoadOnAnEmptyStackEndsTheGame) {
  CJournalState* broken = new CJournalState("Broken", nullptr);
  broken->LoadResult = false;
  _engine->pushState(broken);
  // The failed state never becomes the top, so this one call both reports the failure and finds
  // the stack empty.
  _engine->processPending();
  EXPECT_EQ(_engine->getTopState(), nullptr);
  EXPECT_TRUE(logged(cvn::Error, "Loading state failed Broken"));
  EXPECT_TRUE(logged(cvn::Warning, "User asked to leave game"));
}

// Nothing ends the engine in the game; should something do so, the states it
// still holds go first, while their GUI and scenes are still there.
TEST_F(EngineTest, TheEnginesEndUnloadsAndDeletesItsStatesQuietly) {
  std::vector<std::string> journal;
  _engine->pushState(new CJournalState("Below", &journal));
  _engine->pushState(new CJournalState("Top", &journal));
  _engine->processPending();
  // No processPending() follows, so this state is still waiting when the engine ends: it is
  // deleted but, never having been loaded, not unloaded.
  _engine->pushState(new CJournalState("Queued", &journal));
  journal.clear();
  clearLog();

  // The singleton's pointer dangles from here: nothing in this test process uses it again.
  lua_State* lua = _engine->getInterpreter().getState();
  delete _engine;
  _engine = nullptr;
  // The interpreter leaves its state open when it ends (it may be another's): closed here.
  lua_close(lua);

  // Both stacked states are unloaded, top first, before either is deleted; the queued one goes
  // last.
  EXPECT_THAT(journal, ElementsAre("unload Top", "unload Below", "delete Top", "delete Below", "delete Queued"));
  EXPECT_EQ(indexOf("Trying to pop state "), -1);
  EXPECT_EQ(indexOf("Unloading State..."), -1);
  EXPECT_EQ(_gui->getRootGUIElement()->getChildren().size(), 0u) << "the states' tabs are removed";
}

} // namespace
