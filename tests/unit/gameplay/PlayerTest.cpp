/*
 * Checks how the player turns action states into movement, banking, mode changes and shots, and
 * how its values reach the craft it flies. Most movement cases set the craft's rates through
 * handling(), call move() a fixed number of times through moveFor() and compare the position and
 * bank with sums worked out by hand. The craft is the engine's own and is shared with the level's
 * player, so a change to it shows up in both. It starts out transforming, and shooting is refused
 * until that has ended, which is why the shooting case calls finishTransformation() first.
 */
#include "corvane/logging/ELogLevel.h"
#include "entities/CBullet.h"
#include "entities/CWalkyrieYF19.h"
#include "events/SCachedState.h"
#include "GameplayFixtures.h"

#include <gmock/gmock.h>
#include <IAnimatedMeshSceneNode.h>

#include <string>
#include <vector>

using irr::core::vector3df;
using ::testing::ElementsAre;

namespace {

//! The cached state of an action with those flags.
SCachedState withFlags(irr::u32 flags) {
  SCachedState state;
  state.Flags = flags;
  return state;
}

const SCachedState Up = withFlags(0);
//! Held, and pressed in the last update.
const SCachedState Down = withFlags(SCachedState::Down | SCachedState::Changed);

//! The player of the test level, flying the engine's craft.
class PlayerTest : public test::LevelTest {
protected:
  void SetUp() override {
    LevelTest::SetUp();
    _craft = _engine->getWalkyrie();
    ASSERT_NE(_craft, nullptr);
  }

  CPlayer& player() { return _level->getPlayer(); }

  //! Handling values for the movement cases; the craft's own (blended)
  //! description is what the player reads.
  void handling(irr::f32 sideways, irr::f32 ahead, irr::f32 roll, irr::f32 bankLimit) {
    // Rate 0 is the sideways step of one move, rate 1 the step ahead and rate 4 the change in
    // bank. With (0.5, 1, 2, 30) one move to the left changes X by -0.5 and the bank by +2.
    _craft->rates[0] = sideways;
    _craft->rates[1] = ahead;
    _craft->rates[4] = roll;
    _craft->bankLimit = bankLimit;
  }

  void moveFor(int updates, const SCachedState& left, const SCachedState& right, const SCachedState& forward = Up,
               const SCachedState& backward = Up) {
    // Calls move() directly and not update(), so results depend on the number of calls and not on
    // elapsed time.
    for (int i = 0; i < updates; ++i)
      player().move(left, right, forward, backward);
  }

  //! Ends the craft's current transformation, as its animation reaching the key frame does.
  void finishTransformation() {
    irr::scene::IAnimatedMeshSceneNode* node = _craft->getNode();
    irr::u32 at = _device->getTimer()->getTime();
    node->OnAnimate(at);
    // Feeds the node made-up times 500 ms apart instead of waiting. The 40 rounds cover 20 seconds
    // of animation and keep the loop finite if the transformation does not end.
    for (int i = 0; i < 40 && _craft->isTransforming(); ++i)
      node->OnAnimate(at += 500);
    ASSERT_FALSE(_craft->isTransforming());
  }

  // Positive when banking left, negative when banking right.
  irr::f32 bank() { return player().getPlayerRotation().Z; }
  irr::f32 x() { return player().getPlayerPosition().X; }

  CWalkyrieYF19* _craft = nullptr;
};

TEST_F(PlayerTest, TheLevelHandsThePlayerTheEnginesCraft) {
  EXPECT_EQ(player().getWalkyrie(), _craft);
  EXPECT_EQ(player().getNode(), _craft->getNode());
  EXPECT_EQ(player().getWalkyrieNode(), _craft->getNode());
  EXPECT_EQ(player().getType(), Player);
}

TEST_F(PlayerTest, HoldingLeftAndRightTogetherGoesLeft) {
  handling(0.5f, 1.f, 2.f, 30.f);
  moveFor(1, Down, Down);
  EXPECT_FLOAT_EQ(x(), -0.5f);
  EXPECT_FLOAT_EQ(bank(), 2.f);
  // The left key is up now, so the right step takes back both changes: -0.5 + 0.5 and 2 - 2.
  moveFor(1, Up, Down);
  EXPECT_FLOAT_EQ(x(), 0.f);
  EXPECT_FLOAT_EQ(bank(), 0.f);
}

TEST_F(PlayerTest, TheBankGrowsToItsLimitAndLevelsThreeTimesAsFast) {
  handling(0.5f, 1.f, 2.f, 30.f);
  // 20 moves of 2 would make 40, so the result shows the clamp at 30.
  moveFor(20, Down, Up);
  EXPECT_FLOAT_EQ(bank(), 30.f);
  std::vector<irr::f32> levelling;
  for (int i = 0; i < 6; ++i) {
    moveFor(1, Up, Up);
    levelling.push_back(bank());
  }
  // Levelling takes 3 * 2 = 6 off per move, and the sixth move stays at 0 instead of swinging over
  // to the other side.
  EXPECT_THAT(levelling, ElementsAre(24.f, 18.f, 12.f, 6.f, 0.f, 0.f));

  moveFor(20, Up, Down);
  EXPECT_FLOAT_EQ(bank(), -30.f);
  // Five moves of 6 bring -30 back to 0, so levelling works from both sides.
  moveFor(5, Up, Up);
  EXPECT_FLOAT_EQ(bank(), 0.f);
}

TEST_F(PlayerTest, WithTheCraftsOwnBankLimitTheBankStaysLevel) {
  player().update(16);
  // Starting at -1 makes sure that a 0 read below was written by getLimits().
  irr::f32 limit = -1.f, bankLimit = -1.f;
  _craft->getLimits(limit, bankLimit);
  ASSERT_EQ(bankLimit, 0.f) << "the blended description leaves the limits at 0";
  // With a roll rate above 0, a bank that stays at 0 must come from the limit and not from a
  // missing rate.
  ASSERT_GT(_craft->getRate(4), 0.f);
  moveFor(10, Down, Up);
  EXPECT_EQ(bank(), 0.f);
  moveFor(10, Up, Down);
  EXPECT_EQ(bank(), 0.f);
  EXPECT_FLOAT_EQ(x(), 0.f) << "ten steps left, ten right";
}

TEST_F(PlayerTest, AtTheArenaEdgeTheCraftStopsButStillBanks) {
  handling(0.5f, 1.5f, 2.f, 30.f);
  // X starts on the edge and Z one short of it. The first step ahead would reach 199 + 1.5 = 200.5
  // and is held at 200, while the bank goes on growing to its limit.
  player().getPlayerPosition() = vector3df(-20.f, 0.f, 199.f);
  moveFor(20, Down, Up, Down, Up);
  EXPECT_EQ(x(), -20.f);
  EXPECT_FLOAT_EQ(bank(), 30.f);
  EXPECT_EQ(player().getPlayerPosition().Z, 200.f);

  // The opposite corner: 19.8 + 0.5 is held at 20 and -199 - 1.5 at -200.
  player().getPlayerPosition() = vector3df(19.8f, 0.f, -199.f);
  moveFor(3, Up, Down, Up, Down);
  EXPECT_EQ(x(), 20.f);
  EXPECT_EQ(player().getPlayerPosition().Z, -200.f);
  // Both keys are held, and one step ahead gives -200 + 1.5 = -198.5.
  moveFor(1, Up, Up, Down, Down);
  EXPECT_FLOAT_EQ(player().getPlayerPosition().Z, -198.5f) << "forward wins over backward";
}

TEST_F(PlayerTest, AnUpdatePlacesTheCraftWhereThePlayerIs) {
  handling(0.5f, 1.f, 2.f, 30.f);
  moveFor(3, Down, Up, Down);
  player().update(16);
  // The moves change the player's own position and rotation; after update() the scene node must
  // carry the same values.
  EXPECT_EQ(_craft->getNode()->getPosition(), player().getPlayerPosition());
  EXPECT_EQ(_craft->getNode()->getRotation(), player().getPlayerRotation());
  EXPECT_FLOAT_EQ(player().getRadius(), _craft->range);
}

TEST_F(PlayerTest, ModeUpAndModeDownInTheSameUpdateSwitchesUpOnly) {
  // A press needs the Changed flag as well as Down. With both actions pressed only "Mode up" is
  // logged, so up is looked at first and ends the matter.
  const SCachedState justPressed = Down;
  EXPECT_FALSE(player().changeMode(justPressed, justPressed)) << "a single-mode list has no next mode";
  EXPECT_THAT(texts(), ElementsAre("Mode up"));
  clearLog();
  player().changeMode(Up, justPressed);
  EXPECT_THAT(texts(), ElementsAre("Mode down"));
  clearLog();
  // Down without Changed is a key still held from an earlier update, which must not switch again.
  const SCachedState stillHeld = withFlags(SCachedState::Down);
  EXPECT_FALSE(player().changeMode(stillHeld, Up));
  EXPECT_TRUE(records().empty()) << "only a press changes the mode";
}

TEST_F(PlayerTest, EachBulletHeatsTheGunAndTheEleventhStillFires) {
  fleet().addBattery(&player());
  // Must come before the first shot, because shoot() is refused while the craft transforms.
  finishTransformation();
  player().getPlayerPosition() = vector3df(2.f, 0.f, -3.f);
  // Each shot adds 10: nine make 90, the tenth reaches 100 and overheats the gun, and the eleventh
  // still fires while the heat stays at 100.
  for (int shot = 1; shot <= 9; ++shot)
    player().shoot();
  EXPECT_FALSE(player().isOverheated());
  EXPECT_FLOAT_EQ(player().getHeat(), 90.f);
  player().shoot();
  EXPECT_TRUE(player().isOverheated());
  EXPECT_FLOAT_EQ(player().getHeat(), 100.f);
  clearLog();
  player().shoot();
  EXPECT_FLOAT_EQ(player().getHeat(), 100.f);

  // New bullets go to the front of the list, so the first entry is the eleventh bullet and the
  // player, added before the shots, is still in the list. The type is checked right after the
  // cast, before any bullet method is used.
  CBullet* bullet = static_cast<CBullet*>(*fleet().getBatteries().begin());
  ASSERT_EQ(bullet->getType(), Bullet);
  EXPECT_EQ(bullet->getPosition(), vector3df(2.f, 0.f, -3.f));
  EXPECT_EQ(bullet->getDirection(), vector3df(0.f, 0.f, 1.f));
  EXPECT_EQ(bullet->getRadius(), 2.f);
  EXPECT_EQ(bullet->getLife(), 0);
  EXPECT_EQ(bullet->getDamage(), 5);
  EXPECT_EQ(bullet->getScoreValue(), 0.f);
  // The log was cleared before the eleventh shot, so this single record is that shot's; the
  // position is logged in pieces.
  ASSERT_EQ(records().size(), 1u);
  EXPECT_THAT(records()[0].Texts,
              ElementsAre("bullet shot", "Irrlicht Vector: ", "2", "/", "0", "/", "-3", " isVisible ", "1"));
  EXPECT_EQ(std::distance(fleet().getBatteries().begin(), fleet().getBatteries().end()), 12)
      << "11 bullets and the player";
  // The player is part of the level and was put on the fleet's list just for this test, so it is
  // taken off again.
  fleet().getBatteries().remove(&player());
}

TEST_F(PlayerTest, ShootingWhileTransformingIsRefused) {
  fleet().addBattery(&player());
  ASSERT_TRUE(_craft->isTransforming()) << "the craft plays to its first mode after start-up";
  player().shoot();
  EXPECT_THAT(texts(cvn::Warning), ElementsAre("Cannot shoot beacause model transforming"));
  EXPECT_EQ(player().getHeat(), 0.f);
  // A bullet would have been put in front of the player.
  EXPECT_EQ(*fleet().getBatteries().begin(), &player()) << "no bullet";
  fleet().getBatteries().clear();
}

TEST_F(PlayerTest, DeathOnlyZeroesTheDamageAndRespawnShowsTheCraft) {
  player().setDamage(12);
  player().kill();
  EXPECT_EQ(player().getDamage(), 0);
  EXPECT_TRUE(_craft->getNode()->isVisible());
  player().hide();
  EXPECT_TRUE(_craft->getNode()->isVisible()) << "the player is never hidden by its fleet";
  player().onCollision();
  EXPECT_THAT(texts(), ElementsAre("Player died from collision"));

  // Ends the start-up transformation first, so that the one seen after the respawn must have been
  // started by it.
  finishTransformation();
  // Hidden by hand, since neither kill() nor hide() on the player does it.
  _craft->getNode()->setVisible(false);
  _level->respawnPlayer();
  EXPECT_TRUE(_craft->getNode()->isVisible());
  EXPECT_TRUE(_craft->isTransforming()) << "back to mode 0's key frame";
  EXPECT_EQ(_craft->getNode()->getStartFrame(), 3);
  // A negative speed plays the frames backwards, down to the start frame 3.
  EXPECT_LT(_craft->getNode()->getAnimationSpeed(), 0.f);
  EXPECT_EQ(_craft->targetMode(), EWM_MODE_1) << "the mode list is untouched";
}

TEST_F(PlayerTest, TrackingFlagsAndMissilesAreLogged) {
  player().startTrackingEnemies();
  EXPECT_TRUE(player().isTrackingEnemies());
  EXPECT_TRUE(player().getTrackedEnemies().empty());
  player().stopTrackingEnemies();
  EXPECT_FALSE(player().isTrackingEnemies());
  player().fireMissile();
  EXPECT_THAT(texts(), ElementsAre("starts tracking enemies", "stop tracking enemies", "Firing Missile"));
  EXPECT_FLOAT_EQ(player().getModeParameter2(), _craft->getRate(2));
}

//! A player with a behaviour of its own: it runs for three updates.
class CTimedPlayer : public CPlayer {
public:
  // Returning true tells the player that the behaviour is done. The call that returns true is
  // still recorded, so three values are stored.
  bool threeUpdates(const irr::u32& elapsedMs) {
    Elapsed.push_back(elapsedMs);
    return Elapsed.size() == 3;
  }
  std::vector<irr::u32> Elapsed;
};

TEST_F(PlayerTest, ABehaviourRunsOnEveryUpdateUntilItIsDone) {
  CTimedPlayer timed;
  // The level holds the craft; this player only borrows it for the test.
  timed.setWalkyrie(_craft);
  // The cast turns a member of the derived class into the base's pointer type. Calling through it
  // is valid only because timed really is a CTimedPlayer.
  timed.setBehaviour(static_cast<CPlayer::TBehaviour>(&CTimedPlayer::threeUpdates));
  for (irr::u32 elapsed : {16u, 17u, 18u, 19u})
    timed.update(elapsed);
  // The fourth update, with 19, must not reach the behaviour: the third one returned true and
  // noBehaviour took its place.
  EXPECT_THAT(timed.Elapsed, ElementsAre(16u, 17u, 18u));
  EXPECT_EQ(timed.getBehaviour(), &CPlayer::noBehaviour);
}

// The level has already given its player a craft, so this second call must end the process. The
// death test runs it in a child process, which leaves this one alive, and looks for the given text
// in what the child prints to stderr.
TEST_F(PlayerTest, TheCraftCanBeSetOnlyOnce) { EXPECT_DEATH(player().setWalkyrie(_craft), "_walkyrie == 0"); }

} // namespace
