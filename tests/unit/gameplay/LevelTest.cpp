/*
 * Checks the playable level from its construction to its end: what loading builds, how keys and
 * frames act on it, and what it releases. A new level is only a shell; pushing it queues it, and
 * processPending loads it and moves the engine's one craft into its scene. Ending the level hands
 * that craft back, so the next level can take it. Most checks compare the log records exactly,
 * which is why the log is cleared right before the step under test.
 */
#include "corvane/logging/ELogLevel.h"
#include "effects/CParticleManager.h"
#include "entities/CBullet.h"
#include "entities/CMissile.h"
#include "entities/CWalkyrieYF19.h"
#include "GameplayFixtures.h"
#include "GuiIds.h"
#include "particles/ObjectRegistry.h"
#include "states/CIngamePauseState.h"
#include "states/CMenuState.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <ICameraSceneNode.h>
#include <ISceneManager.h>
#include <ITexture.h>
#include <ITimer.h>

#include <string>
#include <vector>

using irr::core::vector3df;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

std::string creationRecord(const char* name, bool showCursor, bool drawGUI) {
  // Must match the logged text character for character, with the lone quote after the ShowCursor
  // digit. The last two values are fixed, as the states compared here all draw in 3D and clone no
  // scene.
  return std::string("Creating GameState:\nName: \"") + name + "\"\nDraw GUI elements: " + (drawGUI ? "1" : "0") +
         "\nShowCursor: " + (showCursor ? "1" : "0") + "\"\nDraw 3D : 1\nCloned smgr: 0";
}

// Starts without a level, so that the tests can watch one being built and pushed.
class FreshLevelTest : public test::GameplayEngineTest {};

TEST_F(FreshLevelTest, ALevelIsLoadedOnlyOnceTheStackHasLoadedIt) {
  CDummyPlayState* level = new CDummyPlayState();
  EXPECT_THAT(texts(), ElementsAre(creationRecord("Dummy play state", false, false), "construction du joueur"));
  clearLog();
  EXPECT_FALSE(level->isLoaded());
  // Asking is not silent: isLoaded logs a warning for each element it finds missing. The same
  // question after loading must log nothing.
  EXPECT_THAT(texts(cvn::Warning),
              ElementsAre("Element main camera not loaded yet", "Element Scene mgr not loaded yet"));
  EXPECT_EQ(level->getFleet(), nullptr);

  _engine->pushState(level);
  _engine->processPending();
  ASSERT_EQ(_engine->getTopState(), level);
  // Drops the records of loading, so that the empty log below speaks for isLoaded alone.
  clearLog();
  EXPECT_TRUE(level->isLoaded());
  EXPECT_TRUE(records().empty());
  EXPECT_FALSE(_engine->isCursorVisible());
}

TEST_F(FreshLevelTest, ClickingPlayOnTheMainMenuStartsTheLevel) {
  _engine->pushState(new CMenuState());
  _engine->processPending();
  clearLog();
  test::CUserInput(_device).clickElement(_gui, NGuiId::MenuPlay);
  EXPECT_TRUE(logged(cvn::Notice, "Event processed by state")) << "Play takes the click";
  // The click only queues the level. Until this call the menu is still on top, and the cast below
  // would give null.
  _engine->processPending();
  CDummyPlayState* level = dynamic_cast<CDummyPlayState*>(_engine->getTopState());
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->isLoaded());
  EXPECT_EQ(_engine->getWalkyrie()->getNode()->getParent(), level->getSceneManager()->getRootSceneNode());
}

class DummyLevelTest : public test::LevelTest {};

// The render target and the life-bar shader need a driver that has them: the
// display tests check those.
TEST_F(DummyLevelTest, LoadingBuildsTheHudCameraCraftAndSkybox) {
  EXPECT_NE(_level->getLifeBar(), nullptr);
  EXPECT_NE(_level->getLifePictogram(), nullptr);
  EXPECT_NE(_level->getFleet(), nullptr);
  EXPECT_EQ(_level->getFleet()->getState(), _level);

  irr::scene::ISceneManager* scene = _level->getSceneManager();
  irr::scene::ICameraSceneNode* camera = _level->getMainCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(scene->getActiveCamera(), camera);
  EXPECT_STREQ(camera->getName(), "Camera");
  EXPECT_EQ(camera->getPosition(), vector3df(0.f, 10.f, 0.f));
  EXPECT_EQ(camera->getTarget(), vector3df(0.f, 0.f, 0.f));

  irr::scene::ISceneNode* skybox = scene->getSceneNodeFromType(irr::scene::ESNT_SKY_BOX);
  ASSERT_NE(skybox, nullptr);
  EXPECT_STREQ(skybox->getName(), "Skybox");
  // Loading must leave mipmap creation switched on, or textures loaded afterwards would come
  // without mipmaps.
  EXPECT_TRUE(_engine->getVideoDriver()->getTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS));

  irr::scene::ISceneNode* craft = _engine->getWalkyrie()->getNode();
  EXPECT_EQ(craft->getParent(), levelRoot());
  EXPECT_EQ(craft->getSceneManager(), scene);
}

struct SKeyCase {
  const char* Name;
  irr::EKEY_CODE Key;
  wchar_t Char;
  // The exact records of one press, in order. An empty list means that the key does nothing in the
  // level.
  std::vector<std::string> Records;
};

void PrintTo(const SKeyCase& c, std::ostream* out) { *out << c.Name; }

class LevelKeyTest : public test::LevelTest, public ::testing::WithParamInterface<SKeyCase> {};

// A press through the device: the level's records, in order, then the release
// adds nothing.
TEST_P(LevelKeyTest, APressIsHandledOnceAndItsReleaseIgnored) {
  test::CUserInput keys = input();
  keys.key(GetParam().Key, GetParam().Char, true);
  // Read before the pending changes are processed: the pause state has been constructed, hence its
  // creation record, but is not on the stack yet.
  EXPECT_THAT(texts(), ElementsAreArray(GetParam().Records));
  clearLog();
  keys.key(GetParam().Key, GetParam().Char, false);
  EXPECT_TRUE(records().empty()) << testing::PrintToString(texts());
}

// Only Escape and D end with the record of a processed event. M, R and B act without it, and M
// logs the death twice.
INSTANTIATE_TEST_SUITE_P(
    Keys, LevelKeyTest,
    ::testing::Values(SKeyCase{"Escape",
                               irr::KEY_ESCAPE,
                               0,
                               {"push pause menu", creationRecord("Pause", true, true), "Event processed by state"}},
                      SKeyCase{"M", irr::KEY_KEY_M, L'm', {"Mort du joueur", "Mort du joueur"}},
                      SKeyCase{"R", irr::KEY_KEY_R, L'r', {"Reloading level..."}},
                      SKeyCase{"B", irr::KEY_KEY_B, L'b', {"TODO: activer shader"}},
                      SKeyCase{"D", irr::KEY_KEY_D, L'd', {"Starting new dialog !!", "Event processed by state"}},
                      SKeyCase{"Other", irr::KEY_KEY_X, L'x', {}}),
    [](const ::testing::TestParamInfo<SKeyCase>& info) { return info.param.Name; });

TEST_F(DummyLevelTest, EscapePushesExactlyOnePauseOverTheSameLevel) {
  input().tap(irr::KEY_ESCAPE, 0);
  _engine->processPending();
  ASSERT_NE(dynamic_cast<CIngamePauseState*>(_engine->getTopState()), nullptr);
  EXPECT_TRUE(_engine->getTopState()->isLoaded());
  // One pop has to uncover the level. A second pause pushed by the same key press would be on top
  // instead.
  _engine->popState();
  _engine->processPending();
  EXPECT_EQ(_engine->getTopState(), _level) << "one pause only";
}

TEST_F(DummyLevelTest, DeathByTheKeyZeroesTheDamageAndLeavesTheCraftVisible) {
  // A damage other than 0 is needed to see the death reset it.
  _level->getPlayer().setDamage(4);
  input().tap(irr::KEY_KEY_M, L'm');
  EXPECT_EQ(_level->getPlayer().getDamage(), 0);
  EXPECT_TRUE(_engine->getWalkyrie()->getNode()->isVisible());
}

TEST_F(DummyLevelTest, WithoutTheDebugKeysMRAndBDoNothing) {
  _engine->setDebugKeysEnabled(false);
  _level->getPlayer().setDamage(4);
  const std::pair<irr::EKEY_CODE, wchar_t> keys[] = {
      {irr::KEY_KEY_M, L'm'}, {irr::KEY_KEY_R, L'r'}, {irr::KEY_KEY_B, L'b'}};
  for (const auto& [key, character] : keys)
    input().tap(key, character);
  // The damage is still 4, so M did not kill the player, and the empty log below shows that none
  // of the three keys did anything.
  EXPECT_EQ(_level->getPlayer().getDamage(), 4);
  EXPECT_THAT(texts(), testing::IsEmpty());
  input().tap(irr::KEY_ESCAPE, 0);
  EXPECT_TRUE(logged(cvn::Notice, "push pause menu")) << "Escape is no debug key";
}

TEST_F(DummyLevelTest, TheCommonKeysAloneKnowTheFreeflightCamera) {
  irr::SEvent f2;
  f2.EventType = irr::EET_KEY_INPUT_EVENT;
  f2.KeyInput.Key = irr::KEY_F2;
  f2.KeyInput.PressedDown = true;
  f2.KeyInput.Char = 0;
  f2.KeyInput.Shift = f2.KeyInput.Control = false;
  // The event goes straight to the level, without the engine's own handling of F2. The return
  // value false says that the level does not claim the key, although it logs the switch.
  EXPECT_FALSE(_level->handleCommonKeys(f2));
  EXPECT_THAT(texts(), ElementsAre("Switch freeflight camera"));
}

// Each frame the player is updated (the craft goes where the player was) before
// it moves, and the camera then sits at the craft's offset looking at the origin.
TEST_F(DummyLevelTest, AFrameUpdatesThenMovesThePlayerThenPlacesTheCamera) {
  CWalkyrieYF19* craft = _engine->getWalkyrie();
  // The key stays down over two frames. In the first the craft is placed at 0 and the player moves
  // to -step; in the second the craft goes to -step and the player to -2 steps. The craft thus
  // trails by one frame, and swapping update and move would make the two equal.
  input().key(irr::KEY_LEFT, 0, true);
  test::runFrame(*_engine);
  test::runFrame(*_engine);
  input().key(irr::KEY_LEFT, 0, false);

  const irr::f32 step = craft->getRate(0);
  // With a step of 0 both positions would stay at 0 and the order would not show.
  ASSERT_GT(step, 0.f);
  EXPECT_FLOAT_EQ(_level->getPlayer().getPlayerPosition().X, -2.f * step);
  EXPECT_FLOAT_EQ(craft->getNode()->getPosition().X, -step);
  EXPECT_EQ(_level->getMainCamera()->getPosition(), craft->cameraOffset);
  EXPECT_NE(craft->cameraOffset, vector3df(0.f, 0.f, 0.f));
  EXPECT_EQ(_level->getMainCamera()->getTarget(), vector3df(0.f, 0.f, 0.f));
}

TEST_F(DummyLevelTest, AMissingMeshIsReported) {
  EXPECT_EQ(_level->loadMesh("models/nothing-here.obj"), nullptr);
  EXPECT_TRUE(logged(cvn::Warning, "could not load mesh [models/nothing-here.obj]"));
  EXPECT_NE(_level->loadMesh("models/animated/yf21.b3d"), nullptr);
}

TEST_F(DummyLevelTest, ExplosionsAreFourTimesTheirSizeUnderTheSceneRoot) {
  const std::size_t nodes = levelRoot()->getChildren().size();
  _level->spawnExplosion(vector3df(1.f, 2.f, 3.f));
  ASSERT_EQ(levelRoot()->getChildren().size(), nodes + 1);
  // New nodes are appended to the root's children, so the last child is the explosion just
  // spawned.
  irr::scene::ISceneNode* explosion = *levelRoot()->getChildren().getLast();
  EXPECT_EQ(explosion->getPosition(), vector3df(1.f, 2.f, 3.f));
  EXPECT_EQ(explosion->getScale(), vector3df(4.f, 4.f, 4.f));
  EXPECT_TRUE(records().empty());
}

// Without the mend every explosion would stay in the scene after its last
// particle died, with its node, groups and draw calls.
TEST_F(DummyLevelTest, ThirtyFinishedExplosionsLeaveNothingBehind) {
  irr::ITimer* timer = _device->getTimer();
  // With the clock stopped, time moves only by the setTime calls below, which makes each frame
  // exactly 50 ms long however fast the machine is.
  timer->stop();
  // One frame runs before the counts are taken, so that whatever the first frame sets up is part
  // of the baseline.
  test::runFrame(*_engine);
  const std::size_t nodes = levelRoot()->getChildren().size();
  const std::size_t objects = SPK::ObjectRegistry::get().getNbObjects();

  for (int i = 0; i < 30; ++i) {
    // Spreads the explosions over a grid of 5 by 6: number 7 goes to (2, 0, 1). Each gets 150 ms
    // before the next, so several burn at once.
    _level->spawnExplosion(vector3df(static_cast<irr::f32>(i % 5), 0.f, static_cast<irr::f32>(i / 5)));
    for (int frame = 0; frame < 3; ++frame) {
      timer->setTime(timer->getTime() + 50);
      test::runFrame(*_engine);
    }
  }
  EXPECT_GT(levelRoot()->getChildren().size(), nodes) << "the last ones are still burning";
  // 400 frames of 50 ms give 20 seconds, in which the last explosions must burn out and be
  // removed.
  for (int frame = 0; frame < 400; ++frame) {
    timer->setTime(timer->getTime() + 50);
    test::runFrame(*_engine);
  }
  EXPECT_EQ(levelRoot()->getChildren().size(), nodes);
  EXPECT_EQ(SPK::ObjectRegistry::get().getNbObjects(), objects);
}

class LevelLifetimeTest : public test::GameplayEngineTest {
protected:
  //! A level loaded into a scene of its own, outside the stack, so that the test
  //! ends it as the stack does when the level leaves it.
  CDummyPlayState* loadedLevel() {
    CDummyPlayState* level = new CDummyPlayState();
    // The new scene is not a copy of the engine's. The caller deletes the level it gets back.
    EXPECT_TRUE(level->load(_engine->getSceneManager()->createNewSceneManager(false)));
    return level;
  }
};

TEST_F(LevelLifetimeTest, EndingALevelReleasesWhatItOwnsAndGivesTheCraftBack) {
  irr::scene::ISceneNode* craft = _engine->getWalkyrie()->getNode();
  const std::size_t objects = SPK::ObjectRegistry::get().getNbObjects();

  CDummyPlayState* level = loadedLevel();
  IFleet& fleet = *level->getFleet();
  CBullet* dead = fleet.addBullet("", vector3df(0.f, 0.f, 1.f));
  fleet.addStaticBattery();
  // The missile still aims at the player when the level ends, so the teardown has to cope with one
  // of its objects pointing to another.
  fleet.addMissile("", vector3df(0.f, 0.f, 1.f), 1.f)->setTarget(&level->getPlayer());
  // The list reads missile, turret, bullet. This kills the missile, and the next line the second
  // of what is left, the bullet. The level thus ends with a live turret as well as batteries in
  // the pool.
  fleet.killBattery(fleet.getBatteries().begin());
  fleet.killBattery(std::next(fleet.getBatteries().begin()));
  ASSERT_THAT(IFleet::getDeadBatteries(Bullet), ElementsAre(dead));
  level->spawnExplosion(vector3df(0.f, 0.f, 0.f));
  // Makes sure that the explosion registered particle objects. Without any, the equal counts after
  // the deletion would prove nothing.
  ASSERT_GT(SPK::ObjectRegistry::get().getNbObjects(), objects);

  delete level;
  // The pool is shared and outlives the level, so it must not keep batteries whose nodes went with
  // the level's scene.
  for (int type = 0; type < BatteryTypeCount; ++type)
    EXPECT_TRUE(IFleet::getDeadBatteries(static_cast<EBatteryType>(type)).empty());
  EXPECT_EQ(SPK::ObjectRegistry::get().getNbObjects(), objects);
  // The craft belongs to the engine. Its node must be back in the engine's scene before the
  // level's scene goes, or it would be destroyed with it.
  EXPECT_EQ(craft->getSceneManager(), _engine->getSceneManager());
  EXPECT_EQ(craft->getParent(), _engine->getSceneManager()->getRootSceneNode());

  // A second level takes the same craft node again, which shows that the first one gave it back
  // fit to fly.
  CDummyPlayState* next = loadedLevel();
  EXPECT_EQ(craft->getParent(), next->getSceneManager()->getRootSceneNode());
  EXPECT_TRUE(craft->isVisible());
  delete next;
}

TEST_F(LevelLifetimeTest, WithoutACraftTheLevelRefusesToLoad) {
  // A start-up that finds no craft mesh goes on without a craft.
  test::CScratchFolder empty;
  ASSERT_TRUE(_engine->init(SEngineConfig()));
  ASSERT_EQ(_engine->getWalkyrie(), nullptr);
  clearLog();

  _engine->pushState(new CDummyPlayState());
  _engine->processPending();
  // A state that fails to load does not stay on the stack, and with nothing below it the top is
  // null.
  EXPECT_EQ(_engine->getTopState(), nullptr);
  EXPECT_TRUE(logged(cvn::Error, "No craft to fly: the level cannot start"));
  EXPECT_TRUE(logged(cvn::Error, "Loading state failed Dummy play state"));
}

} // namespace
