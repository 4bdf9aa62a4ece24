// The game's levels played as a user plays them: key events through the device, frames of the
// main loop on a clock the test moves.
#include "audio/SoundNames.h"
#include "CEnemyFleet.h"
#include "corvane/logging/ELogLevel.h"
#include "entities/CWalkyrieYF19.h"
#include "game/level/CGameRun.h"
#include "GameLevelFixture.h"
#include "levels/EnemyKinds.h"
#include "particles/IRR/IRRSystem.h"
#include "states/CDummyPlayState.h"
#include "states/CIngamePauseState.h"

#include <gmock/gmock.h>
#include <ICameraSceneNode.h>

#include <algorithm>

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Shadows the shared fixture of the same name so that the TEST_F cases below get these two
// helpers. Both read _level, so they can be called only after play() has returned a level.
class GameLevelTest : public test::GameLevelTest {
protected:
  //! Explosions burning in the level's scene.
  int explosions() const {
    // Looks only at the direct children of the scene's root. A node counts when it is a particle
    // system, visible and without a name: getName() gives a C string, so a zero first character
    // means an empty name. A system that has burnt out but still hangs hidden in the scene is not
    // counted.
    int n = 0;
    for (irr::scene::ISceneNode* node : _level->getSceneManager()->getRootSceneNode()->getChildren())
      // The explosions, not the sparks of hits nor the missiles' trails (named).
      n += dynamic_cast<SPK::IRR::IRRSystem*>(node) && node->isVisible() && !*node->getName() ? 1 : 0;
    return n;
  }
  irr::s32 life() { return _level->getPlayer().getLife(); }
};

// The turret stands where no tick of a bullet ends near it: bullets fly 16 or 17 units a tick
// from z = -170 and the turret's sphere and the bullet's reach 5 units, so only a bullet's path,
// not its positions, meets it. Frames come at uneven lengths, a stall among them.
TEST_F(GameLevelTest, HoldingShootInFrontOfATurretDestroysItWithAnExplosionAndItsScore) {
  // The turret takes the default values of turretLevel: life 10 and score 250, which the checks
  // below count on, and an interval of 60 that keeps it from shooting back during the test.
  _levels.write("1.lua", test::turretLevel("Range", {{0.f, -111.7f}}));
  ASSERT_NE(play(), nullptr);
  EXPECT_EQ(_level->getEnemiesAlive(), 1u);
  EXPECT_EQ(explosions(), 0);
  EXPECT_THAT(_soundJournal, Contains("music " + std::string(audio::sounds::LevelMusic)));

  press(irr::KEY_KEY_Q, L'q');
  // One round of these lengths is 779 ms, so the 30 frames allowed give the gun at most about 3.9
  // seconds. The 700 ms frame is the stall: a bullet crosses many ticks of flight within that
  // single frame and still has to hit.
  const irr::u32 lengths[] = {5, 16, 33, 700, 16, 9};
  // Stops in the very frame the turret dies, so that its explosion is still burning when it is
  // counted below.
  for (int i = 0; i < 30 && _level->getEnemiesAlive() > 0; ++i)
    frame(lengths[i % 6]);
  release(irr::KEY_KEY_Q, L'q');

  EXPECT_EQ(_level->getEnemiesAlive(), 0u);
  EXPECT_EQ(_level->getScore().points, 250);
  EXPECT_EQ(_level->getScore().kills, 1);
  EXPECT_EQ(explosions(), 1);
  EXPECT_EQ(sounds("effect " + std::string(audio::sounds::Hit)).size(), 2u) << "life 10, 5 a bullet";
  // One entry exactly, at the turret's place. The z is matched as -111.69 because -111.7f is not
  // exact: with six decimals it prints as -111.699997.
  EXPECT_THAT(sounds("effect " + std::string(audio::sounds::Explosion)),
              ElementsAre(HasSubstr("at 0.000000 0.000000 -111.69")));
  EXPECT_THAT(sounds("effect " + std::string(audio::sounds::Shot)), Not(IsEmpty()));
  EXPECT_TRUE(logged(cvn::Notice, "Level 1 complete: 250 points, 1 kills"));
}

TEST_F(GameLevelTest, ATurretHitsThePlayerStandingInItsLine) {
  // With life 500 the turret outlasts the test, and its shots come half a second apart, far more
  // than one 16 ms frame. The first drop in life is therefore a single hit of 10.
  _levels.write("1.lua", test::turretLevel("Line", {{0.f, -120.f}},
                                           "life = 500, score = 1, interval = 0.5, range = 100, damage = 10"));
  ASSERT_NE(play(), nullptr);
  // Life is read only once the shield is down, so the wait for a hit that follows starts with a
  // craft that can be hurt.
  ASSERT_TRUE(runUntil([this] { return !_level->isShielded(); }, 3000)) << "the craft comes in shielded";
  const irr::s32 before = life();
  EXPECT_EQ(before, CLevelState::PlayerLife);
  ASSERT_TRUE(runUntil([&] { return life() < before; }, 3000));
  EXPECT_EQ(life(), before - 10);
  EXPECT_THAT(sounds("effect " + std::string(audio::sounds::PlayerHit)), Not(IsEmpty())) << "the craft's own hit";
  EXPECT_EQ(_level->getPhase(), CLevelState::Playing);
}

TEST_F(GameLevelTest, LosingThreeLivesEndsTheGameOnTheGameOverHook) {
  // Three turrets side by side, each dealing 60 a hit five times a second, bring the craft down
  // quickly without any key being pressed. Life 500 keeps them all standing through the three
  // lives.
  _levels.write("1.lua", test::turretLevel("Doom", {{-6.f, -110.f}, {0.f, -110.f}, {6.f, -110.f}},
                                           "life = 500, score = 1, interval = 0.2, range = 100, damage = 60"));
  ASSERT_NE(play(), nullptr);
  EXPECT_EQ(_level->getRun().Lives, 3);
  ASSERT_TRUE(runUntil([this] { return _level->getPhase() == CLevelState::PlayerDown; }, 10000));
  // The life is taken off as the craft goes down, not when it comes back, so the count already
  // reads 2 in this phase.
  EXPECT_EQ(_level->getRun().Lives, 2);
  EXPECT_FALSE(_level->getPlayer().getWalkyrieNode()->isVisible()) << "the craft exploded";
  EXPECT_EQ(explosions(), 1);
  ASSERT_TRUE(runUntil([this] { return _level->getPhase() == CLevelState::Playing; }, 3000));
  EXPECT_EQ(life(), CLevelState::PlayerLife) << "back with full life";
  EXPECT_TRUE(_level->getPlayer().getWalkyrieNode()->isVisible());

  // The two lives left are lost in the same way; the limit covers both, with the pause and the
  // return between them.
  ASSERT_TRUE(runUntil([this] { return _level->getPhase() == CLevelState::Lost; }, 20000));
  EXPECT_EQ(_level->getRun().Lives, 0);
  EXPECT_TRUE(_results.empty()) << "the last explosion shows first";
  // The last two entries in their order: the music stops first, then the game over effect plays.
  // Any sound noted after these would push them out of the pair and fail the check.
  const std::vector<std::string> end(_soundJournal.end() - 2, _soundJournal.end());
  EXPECT_THAT(end, ElementsAre("stopMusic", "effect " + std::string(audio::sounds::GameOver)));

  // The hook notes its result when it is called, some time after the phase became Lost. The extra
  // frame then lets the engine settle on the state the hook returned before the top state is
  // looked at.
  ASSERT_TRUE(runUntil([this] { return !_results.empty(); }, 3000));
  frame();
  ASSERT_EQ(_results.size(), 1u);
  EXPECT_FALSE(_results[0].Won);
  // LevelReached counts from 1, while getLevelIndex() counts from 0: the first level is reached
  // level 1 at index 0.
  EXPECT_EQ(_results[0].LevelReached, 1u);
  EXPECT_EQ(_results[0].LevelName, L"Doom");
  ASSERT_NE(_engine->getTopState(), nullptr);
  EXPECT_EQ(_engine->getTopState()->getName(), "Game over");
  EXPECT_THAT(_soundJournal, Not(Contains("stopAll"))) << "leaving the level keeps the sound";
}

TEST_F(GameLevelTest, PausingDuringAWaveAndGoingBackResumesTheSameWave) {
  // Wave starts are in seconds, level time in milliseconds: start = 5 is due at 5000. A range of 1
  // keeps the distant turrets from firing at the craft, so nothing but the clock moves the level
  // on.
  _levels.write(
      "1.lua", "return { name = 'Two', sky = 'night', waves = {"
               "  { start = 0, turrets = { { x = 0, z = 100, life = 10, score = 1, interval = 60, range = 1 } } },"
               "  { start = 5, turrets = { { x = 9, z = 100, life = 10, score = 1, interval = 60, range = 1 } } } } }");
  ASSERT_NE(play(), nullptr);
  CLevelState* level = _level;
  // Stops well between the waves, with the first started and about three seconds to go before the
  // second.
  ASSERT_TRUE(runUntil([&] { return level->getLevelTimeMs() >= 2000; }, 3000));
  EXPECT_EQ(level->getWavesStarted(), 1u);

  // A tap runs two frames, one with the key down and one with it up, so the pause has taken hold
  // by the time the top state is checked.
  tap(irr::KEY_ESCAPE, 0);
  ASSERT_NE(dynamic_cast<CIngamePauseState*>(_engine->getTopState()), nullptr);
  const irr::u32 pausedAt = level->getLevelTimeMs();
  // 400 frames of 16 ms are 6400 ms, more than twice what is left until the second wave. If the
  // level's clock ran on while paused, that wave would have started by the end of the loop.
  for (int i = 0; i < 400; ++i)
    frame();
  EXPECT_EQ(level->getLevelTimeMs(), pausedAt) << "nothing moves while paused";
  EXPECT_EQ(level->getWavesStarted(), 1u);

  tap(irr::KEY_ESCAPE, 0);
  EXPECT_EQ(_engine->getTopState(), level) << "the same level, not a new one";
  // The tap that resumes takes two frames of 16 ms, so the level may gain 32 ms and a little
  // slack. More would mean that the 6.4 seconds spent paused were being caught up.
  EXPECT_LE(level->getLevelTimeMs(), pausedAt + 50);
  EXPECT_EQ(level->getWavesStarted(), 1u);
  ASSERT_TRUE(runUntil([&] { return level->getWavesStarted() == 2; }, 4000));
  EXPECT_GE(level->getLevelTimeMs(), 5000u);
  EXPECT_THAT(sounds("pause"), ElementsAre("pause 1", "pause 0"));
}

// One broken second level file. Name also becomes the suffix of the test's name, where GoogleTest
// takes only letters, digits and underscores.
struct SBrokenGame {
  const char* Name;
  const char* Text;
  //! Follows the file's path in the Error.
  const char* Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SBrokenGame. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const SBrokenGame& c, std::ostream* out) { *out << c.Name; }

class BrokenLevelGameTest : public test::GameLevelTest, public ::testing::WithParamInterface<SBrokenGame> {};

// The second file is broken: the game does not start at all, the menu stays.
TEST_P(BrokenLevelGameTest, IsReportedWithItsFileAndTheMenuStays) {
  // The first file is sound, so a game that read its levels one at a time, each when its turn
  // came, would start here and fail the test.
  _levels.write("1.lua", test::turretLevel("Fine", {{0.f, 0.f}}));
  _levels.write("2.lua", GetParam().Text);
  IGameState* menu = _engine->getTopState();
  EXPECT_EQ(play(), nullptr);
  const std::vector<std::string> errors = texts(cvn::Error);
  ASSERT_EQ(errors.size(), 1u);
  // Expected follows the path directly, which is why each one begins with its own colon.
  EXPECT_THAT(errors[0], HasSubstr("Level file not loaded: " + _levels.file("2.lua") + GetParam().Expected));
  frame();
  EXPECT_EQ(_engine->getTopState(), menu);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenLevelGameTest,
    ::testing::Values(SBrokenGame{"SyntaxError", "return { name = 'x',\n sky = 'day'\n waves = {} }",
                                  ":3: '}' expected"},
                      SBrokenGame{"RunTimeError", "local level = nil\nreturn level.waves", ":2: attempt to index"},
                      SBrokenGame{"MissingField", "return { name = 'x', sky = 'day' }", ": waves: missing"},
                      SBrokenGame{"TurretOutsideTheArena",
                                  "return { name = 'x', sky = 'day', waves = { { start = 0, turrets = {"
                                  " { x = 0, z = -260, life = 1, score = 1, interval = 1, range = 1 } } } } }",
                                  ": waves[1].turrets[1].z: -260 is outside the arena (-200 to 200)"}),
    [](const ::testing::TestParamInfo<SBrokenGame>& info) { return info.param.Name; });

TEST_F(GameLevelTest, NoLevelFileNoGame) {
  EXPECT_EQ(play(), nullptr);
  EXPECT_THAT(texts(cvn::Error), ElementsAre("No level to play: no level file in " + _levels.path()));
}

// Two levels of one weak turret each, right in front of the craft.
TEST_F(GameLevelTest, CompletingALevelStartsTheNextAndTheLastOneEndsInVictory) {
  // The file names decide the order of play: a.lua comes before b.lua. The first turret is worth
  // the default 250, the second 40.
  _levels.write("a.lua", test::turretLevel("First", {{0.f, -150.f}}));
  _levels.write("b.lua",
                test::turretLevel("Second", {{0.f, -150.f}}, "life = 10, score = 40, interval = 60, range = 1"));
  ASSERT_NE(play(), nullptr);
  CLevelState* first = _level;
  press(irr::KEY_KEY_Q, L'q');
  ASSERT_TRUE(runUntil([&] { return first->getPhase() == CLevelState::Complete; }, 3000));
  release(irr::KEY_KEY_Q, L'q');
  // From here on the first level is only compared, not read, so it does not matter whether the
  // engine still keeps it.
  ASSERT_TRUE(runUntil([&] { return _engine->getTopState() != first; }, 4000));
  frame();

  CLevelState* second = dynamic_cast<CLevelState*>(_engine->getTopState());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->getLevelIndex(), 1u);
  EXPECT_EQ(second->getLevel().Name, "Second");
  EXPECT_EQ(second->getScore().points, 250) << "the score goes on";
  EXPECT_EQ(second->getRun().Lives, 3);
  // play() set _level to the first level and nothing moves it on by itself, so the test has to do
  // so after each change of level.
  _level = second;

  press(irr::KEY_KEY_Q, L'q');
  ASSERT_TRUE(runUntil([&] { return !_results.empty(); }, 8000));
  release(irr::KEY_KEY_Q, L'q');
  frame();
  ASSERT_EQ(_results.size(), 1u);
  EXPECT_TRUE(_results[0].Won);
  // Points and kills add up over the run: 250 + 40 = 290, with one turret from each level.
  EXPECT_EQ(_results[0].Points, 290);
  EXPECT_EQ(_results[0].Kills, 2);
  EXPECT_EQ(_results[0].LevelReached, 2u);
  EXPECT_EQ(_engine->getTopState()->getName(), "Victory");
}

// The first level ends with the craft a walker, on its way back to the engine's mode as the
// level lets it go: the next one starts as a jet all the same, at rest, and stays one.
TEST_F(GameLevelTest, EveryLevelStartsAsAJetAtRest) {
  _levels.write("a.lua", test::turretLevel("First", {{0.f, -150.f}}));
  _levels.write("b.lua", test::turretLevel("Second", {{20.f, 200.f}}));
  ASSERT_NE(play(), nullptr);
  CWalkyrieYF19* craft = _engine->getWalkyrie();
  // The frame of the craft's animation that belongs to the jet, asked for before any
  // transformation.
  const irr::s32 jetFrame = craft->frameForMode(EWM_MODE_0);
  // Needs all four: the mode held, the mode aimed at, no transformation under way, and the mesh on
  // the jet's frame. A craft whose modes were reset while its mesh still stood as a walker would
  // fail only on the last.
  const auto atRestAsAJet = [&] {
    return craft->currentMode() == EWM_MODE_0 && craft->targetMode() == EWM_MODE_0 && !craft->isTransforming() &&
           static_cast<irr::s32>(craft->getNode()->getFrameNr()) == jetFrame;
  };
  EXPECT_TRUE(atRestAsAJet()) << "the first level too";
  // Z steps to the next mode, so the craft meets the end of this level in mode 1.
  tap(irr::KEY_KEY_Z, L'z');
  ASSERT_TRUE(runUntil([&] { return !craft->isTransforming() && craft->currentMode() == EWM_MODE_1; }, 4000));
  CLevelState* first = _level;
  press(irr::KEY_KEY_Q, L'q');
  ASSERT_TRUE(runUntil([&] { return _engine->getTopState() != first; }, 8000));
  release(irr::KEY_KEY_Q, L'q');
  frame();
  _level = dynamic_cast<CLevelState*>(_engine->getTopState());
  ASSERT_NE(_level, nullptr);
  ASSERT_EQ(_level->getLevelIndex(), 1u);

  tap(irr::KEY_F2, 0);
  // Checked before every one of 180 frames, almost three seconds, so that a transformation left
  // over from the first level would be caught even if it began late or had ended again by the last
  // frame.
  for (int i = 0; i < 180; ++i) {
    ASSERT_TRUE(atRestAsAJet()) << "frame " << i << ": mode " << craft->currentMode() << " -> " << craft->targetMode()
                                << " at frame " << craft->getNode()->getFrameNr();
    frame();
  }
  const std::wstring panel = _engine->getDebugPanel()->getText();
  EXPECT_THAT(panel, HasSubstr(L"Craft mode: 0\n"));
  EXPECT_FLOAT_EQ(_level->getCombat().craft().handling().Sideways, IWalkyrie::_modeTable[0].getRate(0))
      << "the jet's handling";
  EXPECT_EQ(_level->getCombat().player().Position, CCombat::StartPosition) << "at rest";
}

TEST_F(GameLevelTest, AGameWithoutHooksEndsOnANewMainMenu) {
  _levels.write("a.lua", test::turretLevel("Only", {{0.f, -150.f}}));
  // No engine takes the states made here, so the test owns each one that endState() returns and
  // deletes it.
  CGameRun run({}, SGameRunHooks());
  IGameState* state = run.endState(run.result(0, true));
  EXPECT_NE(dynamic_cast<CMenuState*>(state), nullptr);
  delete state;
  SGameRunHooks empty;
  // A hook that is set but returns null is treated like one that is not set: the run falls back on
  // the main menu.
  empty.GameOver = [](const SGameResult&) { return nullptr; };
  CGameRun refused({}, empty);
  state = refused.endState(refused.result(0, false));
  EXPECT_NE(dynamic_cast<CMenuState*>(state), nullptr);
  delete state;
}

// The gun fires ten shots a second while Shoot is held, until it overheats; then it is silent
// until it has cooled down completely.
TEST_F(GameLevelTest, TheGunOverheatsAndFiresAgainOnlyOnceCold) {
  // The turret is there to keep the level going, since a level with no enemy left completes. It
  // stands far away and to the side, out of the line of fire.
  _levels.write("1.lua", test::turretLevel("Gun", {{20.f, 200.f}}));
  ASSERT_NE(play(), nullptr);
  CPlayer& player = _level->getPlayer();
  ASSERT_TRUE(runUntil([&] { return !player.getWalkyrie()->isTransforming(); }, 3000));
  const auto shots = [this] { return sounds("effect " + std::string(audio::sounds::Shot)).size(); };

  press(irr::KEY_KEY_Q, L'q');
  ASSERT_TRUE(runUntil([&] { return player.isOverheated(); }, 5000));
  // At ten shots a second, 14 to 18 shots mean that the gun overheats after roughly a second and a
  // half.
  const std::size_t fired = shots();
  EXPECT_GE(fired, 14u);
  EXPECT_LE(fired, 18u);
  const irr::u32 overheatedAt = _level->getLevelTimeMs();
  // The count is taken before each frame, while the gun is known to be hot. The frame in which it
  // turns cold is thus left out: Shoot is still held, so that frame already fires the one extra
  // shot expected after the loop.
  std::size_t firedWhileHot = 0;
  for (int i = 0; i < 300 && player.isOverheated(); ++i) {
    firedWhileHot = std::max(firedWhileHot, shots() - fired);
    frame();
  }
  EXPECT_EQ(firedWhileHot, 0u) << "silent while hot";
  ASSERT_FALSE(player.isOverheated());
  // 100 / 60 of a second is about 1667 ms. The margin of 100 ms is some six frames, as both ends
  // are seen only at a frame's end.
  EXPECT_NEAR(static_cast<double>(_level->getLevelTimeMs() - overheatedAt), 100000.0 / 60.0, 100.0)
      << "100 heat at 60 a second";
  EXPECT_EQ(shots(), fired + 1) << "the first shot once cold";
  release(irr::KEY_KEY_Q, L'q');
}

TEST_F(GameLevelTest, Shoot2LaunchesAHomingMissileAtTheNearestEnemyFromASmallStock) {
  // The farther turret is listed first, so a missile that simply took the first enemy would miss
  // the check. From about z = -170 the second is some 111 units away, the first about 320.
  _levels.write("1.lua", test::turretLevel("Missiles", {{-18.f, 150.f}, {15.f, -60.f}},
                                           "life = 200, score = 1, interval = 60, range = 1"));
  ASSERT_NE(play(), nullptr);
  EXPECT_EQ(_level->getMissilesLeft(), CLevelState::MissilesPerLife);
  tap(irr::KEY_KEY_D, L'd');
  EXPECT_EQ(_level->getMissilesLeft(), CLevelState::MissilesPerLife - 1);
  // Points into the combat's own list of projectiles, so it is used before another frame can
  // change that list.
  const SProjectile* missile = nullptr;
  for (const SProjectile& shot : _level->getCombat().projectiles())
    if (shot.FromPlayer && shot.Kind == EPR_PLAYER_MISSILE)
      missile = &shot;
  ASSERT_NE(missile, nullptr);
  const SEnemy* target = _level->getCombat().enemy(missile->Target);
  ASSERT_NE(target, nullptr);
  // An exact comparison works because 15 and -60 survive the trip through the level file's text
  // unchanged.
  EXPECT_EQ(target->Position, irr::core::vector3df(15.f, 0.f, -60.f));
  EXPECT_THAT(sounds("effect " + std::string(audio::sounds::MissileLaunch)), Not(IsEmpty()));

  // Taps beyond the last missile must not take the count below zero.
  for (int i = 0; i < 5; ++i)
    tap(irr::KEY_KEY_D, L'd');
  EXPECT_EQ(_level->getMissilesLeft(), 0) << "the stock runs out";
}

TEST_F(GameLevelTest, TheModeKeysTransformTheCraftAndTheJetBanksToItsLimit) {
  _levels.write("1.lua", test::turretLevel("Modes", {{20.f, 200.f}}));
  ASSERT_NE(play(), nullptr);
  CWalkyrieYF19* craft = _engine->getWalkyrie();
  ASSERT_TRUE(runUntil([&] { return !craft->isTransforming(); }, 3000));
  EXPECT_EQ(craft->currentMode(), EWM_MODE_0) << "the game starts as a jet";

  press(irr::KEY_LEFT, 0);
  // The integer division gives 16 ms, so Left is held for 640 ms, long enough for the bank to
  // reach its limit and stay there.
  for (int i = 0; i < 40; ++i)
    frame(1000 / 60);
  EXPECT_FLOAT_EQ(_level->getCombat().player().Bank, 40.f) << "row 0's bank limit";
  release(irr::KEY_LEFT, 0);
  frame();

  // Z steps forward through modes 0, 1 and 2, and E steps back. Each step waits for the
  // transformation to finish before the next key is pressed.
  tap(irr::KEY_KEY_Z, L'z');
  ASSERT_TRUE(runUntil([&] { return !craft->isTransforming() && craft->currentMode() == EWM_MODE_1; }, 4000));
  tap(irr::KEY_KEY_Z, L'z');
  ASSERT_TRUE(runUntil([&] { return !craft->isTransforming() && craft->currentMode() == EWM_MODE_2; }, 4000));
  EXPECT_FLOAT_EQ(craft->getRate(0), IWalkyrie::_modeTable[2].getRate(0)) << "the robot's own handling";
  EXPECT_FLOAT_EQ(craft->bankLimit, 0.f);
  tap(irr::KEY_KEY_E, L'e');
  ASSERT_TRUE(runUntil([&] { return !craft->isTransforming() && craft->currentMode() == EWM_MODE_1; }, 4000));

  // Leaving the game gives the engine its craft back as it had it: one mode, no bank limit.
  _engine->resetState(new CMenuState());
  // The new state takes over within this frame, and only then has the level let go of the craft.
  frame();
  EXPECT_EQ(craft->getModes(), std::vector<EWalkyrieMode>{EWM_MODE_1});
  EXPECT_EQ(craft->currentMode(), EWM_MODE_1);
  EXPECT_FLOAT_EQ(craft->bankLimit, 0.f);
  // With one mode in the list there is no next one to change to.
  EXPECT_FALSE(craft->nextMode());
}

TEST_F(GameLevelTest, BulletTimeRunsTheLevelAtAQuarterOfItsSpeed) {
  _levels.write("1.lua", test::turretLevel("Slow", {{20.f, 200.f}}));
  ASSERT_NE(play(), nullptr);
  irr::u32 before = _level->getLevelTimeMs();
  for (int i = 0; i < 60; ++i)
    frame(20);
  EXPECT_NEAR(static_cast<double>(_level->getLevelTimeMs() - before), 1200.0, 20.0);

  tap(irr::KEY_F3, 0);
  // Read again after the tap, so that its two frames do not count. The same 60 frames of 20 ms,
  // 1200 ms in all, must now move the level by 1200 / 4 = 300 ms.
  before = _level->getLevelTimeMs();
  for (int i = 0; i < 60; ++i)
    frame(20);
  EXPECT_NEAR(static_cast<double>(_level->getLevelTimeMs() - before), 300.0, 20.0);
  EXPECT_TRUE(logged(cvn::Notice, "Switch bullet time")) << "the engine's own record";
}

TEST_F(GameLevelTest, F8TogglesWireframeOnEachPress) {
  _levels.write("1.lua", test::turretLevel("Wires", {{20.f, 200.f}}));
  ASSERT_NE(play(), nullptr);
  EXPECT_FALSE(_level->isWireframe());
  press(irr::KEY_F8, 0);
  // Two frames with the key held: a switch made on every frame would be back off after the second.
  frame();
  frame();
  EXPECT_TRUE(_level->isWireframe()) << "once per press, however long it is held";
  release(irr::KEY_F8, 0);
  frame();
  tap(irr::KEY_F8, 0);
  EXPECT_FALSE(_level->isWireframe());
  EXPECT_TRUE(logged(cvn::Notice, "switching between wireframe mode etC.. "));
}

// A game shipped with its debug keys off draws no wireframe on F8.
TEST_F(GameLevelTest, F8DoesNothingWithTheDebugKeysOff) {
  _levels.write("1.lua", test::turretLevel("Wires", {{20.f, 200.f}}));
  ASSERT_NE(play(), nullptr);
  _engine->setDebugKeysEnabled(false);
  tap(irr::KEY_F8, 0);
  frame();
  EXPECT_FALSE(_level->isWireframe());
  // Shows that the setting is what held F8 back, and that the press made meanwhile was dropped
  // rather than saved up: one tap now turns wireframe on.
  _engine->setDebugKeysEnabled(true);
  tap(irr::KEY_F8, 0);
  EXPECT_TRUE(_level->isWireframe()) << "on again, F8 switches";
}

TEST_F(GameLevelTest, TheListenerFollowsTheCamera) {
  _levels.write("1.lua", test::turretLevel("Ears", {{20.f, 200.f}}));
  ASSERT_NE(play(), nullptr);
  // The frame run by play() may already have moved the listener, so only the increase over one
  // more frame is checked.
  const int moves = _sound->ListenerMoves;
  frame();
  EXPECT_GT(_sound->ListenerMoves, moves);
  irr::scene::ICameraSceneNode* camera = _level->getCamera();
  EXPECT_EQ(_sound->ListenerPosition, camera->getAbsolutePosition());
  // The listener faces from the camera to its target, as a unit vector. equals() allows for
  // rounding, which a normalized vector needs.
  EXPECT_TRUE(_sound->ListenerForward.equals((camera->getTarget() - camera->getAbsolutePosition()).normalize()));
  EXPECT_EQ(camera->getAbsolutePosition(),
            _level->getPlayer().getPlayerPosition() + _engine->getWalkyrie()->cameraOffset)
      << "behind and above the craft";
}

} // namespace
