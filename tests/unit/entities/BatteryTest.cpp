/*
 * Tests batteries, bullets and missiles: the arena bounds, aiming, collision, movement, targeting
 * and scoring. A battery needs a scene node before it can be positioned, so the fixture gives it
 * one. Targeting links two objects in both directions: one points at its target, and the target
 * lists its trackers. Changing the target, killing a battery or deleting one therefore has to
 * clear both ends, which the tests check through the pointers and through log texts that contain
 * addresses.
 */
#include "corvane/logging/ELogLevel.h"
#include "entities/CBullet.h"
#include "entities/CMissile.h"
#include "entities/CStaticBattery.h"
#include "entities/SScore.h"
#include "support/DeviceFixtures.h"

#include <gmock/gmock.h>
#include <IAnimatedMeshSceneNode.h>
#include <lua.hpp>
#include <vector3d.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>

using irr::core::vector3df;
using ::testing::ElementsAre;

namespace {

// Log texts print pointers through a stream. How that looks, null included, depends on the
// standard library, so the expected text is built at run time.
std::string addressText(const void* pointer) {
  std::ostringstream text;
  text << pointer;
  return text.str();
}

class BatteryTest : public test::NullDeviceTest {
protected:
  //! A battery of that class on a fresh node of the fixture's scene, at a position.
  template <class T> std::unique_ptr<T> make(const vector3df& at = vector3df(0.f, 0.f, 0.f)) {
    std::unique_ptr<T> battery(new T());
    // There is no mesh, and Irrlicht returns no node for a null mesh unless the last argument,
    // true here, asks for one anyway.
    battery->setNode(_smgr->addAnimatedMeshSceneNode(nullptr, nullptr, -1, at, vector3df(0.f, 0.f, 0.f),
                                                     vector3df(1.f, 1.f, 1.f), true));
    return battery;
  }
};

struct SArenaCase {
  // Also serves as the suffix of the test's name, so it must be unique and made of letters, digits
  // or underscores.
  const char* Name;
  vector3df At;
  bool Inside;
};

// GoogleTest finds this by argument-dependent lookup and prints the name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const SArenaCase& c, std::ostream* out) { *out << c.Name; }

class ArenaTest : public BatteryTest, public ::testing::WithParamInterface<SArenaCase> {};

// init counts the battery as outside: its first update counts one, then the
// check decides; outside, every further update counts one more.
TEST_P(ArenaTest, BoundsAreInclusiveAndOutsideUpdatesAreCounted) {
  std::unique_ptr<CStaticBattery> battery = make<CStaticBattery>(GetParam().At);
  battery->init(1.f, 10, 1, 1);
  EXPECT_FALSE(battery->isInArena());

  battery->update(16);
  EXPECT_EQ(battery->isInArena(), GetParam().Inside);
  EXPECT_EQ(battery->getUpdatesOutside(), GetParam().Inside ? 0 : 1);
  battery->update(16);
  battery->update(16);
  EXPECT_EQ(battery->getUpdatesOutside(), GetParam().Inside ? 0 : 3);

  // Coming back clears the count instead of leaving it at 3, so separate trips outside do not add
  // up.
  battery->setPosition(vector3df(0.f, 0.f, 0.f));
  battery->update(16);
  EXPECT_TRUE(battery->isInArena());
  EXPECT_EQ(battery->getUpdatesOutside(), 0);
}

// The cases pin the arena to x from -20 to 20 and z from -200 to 200. Height does not matter: 5000
// up is still inside.
INSTANTIATE_TEST_SUITE_P(Positions, ArenaTest,
                         ::testing::Values(SArenaCase{"RightEdge", vector3df(20.f, 0.f, 0.f), true},
                                           SArenaCase{"LeftEdge", vector3df(-20.f, 0.f, 0.f), true},
                                           SArenaCase{"NearEdge", vector3df(0.f, 0.f, -200.f), true},
                                           SArenaCase{"HighAbove", vector3df(0.f, 5000.f, 200.f), true},
                                           SArenaCase{"JustRight", vector3df(20.001f, 0.f, 0.f), false},
                                           SArenaCase{"JustLeft", vector3df(-20.001f, 0.f, 0.f), false},
                                           SArenaCase{"BeyondFar", vector3df(0.f, 0.f, 200.01f), false}),
                         [](const ::testing::TestParamInfo<SArenaCase>& info) { return info.param.Name; });

struct SAimCase {
  const char* Name;
  irr::f32 StartYaw;
  //! The target, seen from the battery at the origin.
  vector3df Target;
  irr::f32 YawAfterOneStep;
};

void PrintTo(const SAimCase& c, std::ostream* out) { *out << c.Name; }

class AimTest : public BatteryTest, public ::testing::WithParamInterface<SAimCase> {};

TEST_P(AimTest, TurnsAtMostFiveDegreesAndWrapsIntoAFullTurn) {
  std::unique_ptr<CStaticBattery> turret = make<CStaticBattery>();
  std::unique_ptr<CStaticBattery> target = make<CStaticBattery>(GetParam().Target);
  // The turret starts with a pitch of 12 and a roll of 7, so the zeros expected below prove that
  // aiming clears both.
  turret->getNode()->setRotation(vector3df(12.f, GetParam().StartYaw, 7.f));
  turret->setTarget(target.get());

  turret->aimAtTarget();
  const vector3df r = turret->getRotation();
  EXPECT_NEAR(r.Y, GetParam().YawAfterOneStep, 1e-3f);
  EXPECT_EQ(r.X, 0.f) << "aiming is horizontal";
  EXPECT_EQ(r.Z, 0.f);
}

// Yaw runs from +z towards +x, in degrees. From 358 the target lies at 10, which is 12 away, so
// the step is capped: 358 + 5 = 363 wraps to 3. From 2 the target lies at 315, 47 degrees the
// short way down, so 2 - 5 = -3 becomes 357. A target only 3 degrees off is within one step and is
// met exactly.
INSTANTIATE_TEST_SUITE_P(
    Steps, AimTest,
    ::testing::Values(SAimCase{"StraightBehindTurnsPositive", 0.f, vector3df(0.f, 0.f, -10.f), 5.f},
                      SAimCase{"ThreeDegreesOffIsCorrectedAtOnce", 3.f, vector3df(0.f, 0.f, 10.f), 0.f},
                      SAimCase{"PastAFullTurnWraps", 358.f, vector3df(10.f, 0.f, 56.71f), 3.f},
                      SAimCase{"BelowZeroWraps", 2.f, vector3df(-10.f, 0.f, 10.f), 357.f}),
    [](const ::testing::TestParamInfo<SAimCase>& info) { return info.param.Name; });

TEST_F(BatteryTest, AimingAtATargetBehindKeepsTurningFiveDegreesAStep) {
  std::unique_ptr<CStaticBattery> turret = make<CStaticBattery>();
  std::unique_ptr<CStaticBattery> target = make<CStaticBattery>(vector3df(0.f, 3.f, -10.f));
  turret->setTarget(target.get());
  // With the target straight behind, both ways round are equally long. The turret has to keep to
  // one side, 5, 10, 15, and not swing back and forth.
  for (int step = 1; step <= 3; ++step) {
    turret->aimAtTarget();
    EXPECT_NEAR(turret->getRotation().Y, 5.f * step, 1e-3f);
  }
  // This is the turn still to make, not the heading of the target: 180 - 15 = 165. The target's
  // height of 3 does not affect it.
  EXPECT_NEAR(turret->getRotationTo(target->getPosition()).Y, 165.f, 1e-3f);
}

TEST_F(BatteryTest, CollisionNeedsTheSpheresToOverlapNotJustTouch) {
  struct {
    irr::f32 Distance;
    bool Collides;
  } cases[] = {{5.f, false}, {4.999f, true}, {0.f, true}, {7.f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Distance);
    std::unique_ptr<CStaticBattery> a = make<CStaticBattery>(vector3df(1.f, 2.f, 3.f));
    std::unique_ptr<CStaticBattery> b = make<CStaticBattery>(vector3df(1.f, 2.f, 3.f + c.Distance));
    // The first argument is the radius. 2 and 3 sum to 5, and the distance must be below that: 5
    // only touches, 4.999 overlaps. Both sides are asked, since the answer must not depend on
    // which one asks.
    a->init(2.f, 1, 0, 0);
    b->init(3.f, 1, 0, 0);
    EXPECT_EQ(a->collidesWith(*b), c.Collides);
    EXPECT_EQ(b->collidesWith(*a), c.Collides);
  }
}

TEST_F(BatteryTest, InitKeepsTheValuesAndAMeshlessNodeStaysMeshless) {
  std::unique_ptr<CBullet> bullet = make<CBullet>();
  // These are the values from construction; life stays at -1 until init sets it.
  EXPECT_EQ(bullet->getLife(), -1);
  EXPECT_EQ(bullet->getTurnRate(), 5.f);
  bullet->init(nullptr, 2.5f, 7, 5, 3);
  EXPECT_EQ(bullet->getRadius(), 2.5f);
  EXPECT_EQ(bullet->getLife(), 7);
  EXPECT_EQ(bullet->getDamage(), 5);
  EXPECT_EQ(bullet->getScoreValue(), 3.f);
  EXPECT_EQ(bullet->getNode()->getMesh(), nullptr);
  *bullet -= 4;
  // Subtracting from a bullet takes the amount from its life: 7 - 4 = 3.
  EXPECT_EQ(bullet->getLife(), 3);
}

TEST_F(BatteryTest, BulletsMovePerMillisecondAndMissilesPerUpdate) {
  std::unique_ptr<CBullet> bullet = make<CBullet>();
  std::unique_ptr<CMissile> missile = make<CMissile>();
  bullet->setDirection(vector3df(0.f, 0.f, 1.f));
  EXPECT_TRUE(missile->init("models/missile.obj", nullptr, 9.f, vector3df(0.f, 0.f, 1.f)));

  // A bullet's direction is its step per millisecond, so 16 ms moves it 16 units. A missile adds
  // its direction once per update, so 16 ms and 1000 ms both move it by 1.
  bullet->update(16);
  missile->update(16);
  EXPECT_EQ(bullet->getPosition(), vector3df(0.f, 0.f, 16.f));
  EXPECT_EQ(missile->getPosition(), vector3df(0.f, 0.f, 1.f));
  missile->update(1000);
  EXPECT_EQ(missile->getPosition(), vector3df(0.f, 0.f, 2.f));
  EXPECT_EQ(missile->getVelocity(), vector3df(0.f, 0.f, 1.f));
  // The prediction adds that many steps of the current velocity to the position: 2 + 3 * 1 = 5.
  EXPECT_EQ(missile->predictPosition(3), vector3df(0.f, 0.f, 5.f));
  EXPECT_EQ(missile->predictPosition(0), missile->getPosition());
}

TEST_F(BatteryTest, MoveKeepsThePreviousPositionForTheVelocity) {
  std::unique_ptr<CStaticBattery> battery = make<CStaticBattery>(vector3df(1.f, 1.f, 1.f));
  battery->move(2.f, 0.f, -1.f);
  EXPECT_EQ(battery->getPosition(), vector3df(3.f, 1.f, 0.f));
  // Velocity is the new position minus the one before: (3, 1, 0) - (1, 1, 1) = (2, 0, -1). A move
  // that did not save the old position first would lose it.
  EXPECT_EQ(battery->getVelocity(), vector3df(2.f, 0.f, -1.f));
}

TEST_F(BatteryTest, PositionIsPushedOntoTheLuaStackAsThreeNumbers) {
  std::unique_ptr<CStaticBattery> battery = make<CStaticBattery>(vector3df(1.5f, -2.f, 30.f));
  // A fresh state has an empty stack, so the three values can only come from pushPosition, with x
  // pushed first and z on top.
  lua_State* lua = luaL_newstate();
  battery->pushPosition(lua);
  ASSERT_EQ(lua_gettop(lua), 3);
  EXPECT_EQ(lua_tonumber(lua, 1), 1.5);
  EXPECT_EQ(lua_tonumber(lua, 2), -2.0);
  EXPECT_EQ(lua_tonumber(lua, 3), 30.0);
  lua_close(lua);
}

TEST_F(BatteryTest, ANullTargetIsRefusedAndKeepsTheTargetThere) {
  std::unique_ptr<CMissile> missile = make<CMissile>();
  std::unique_ptr<CStaticBattery> target = make<CStaticBattery>();
  missile->setTarget(target.get());
  // Drops what the setup logged, because the texts below are compared as a complete list.
  clearLog();

  // The tracking message comes before the null check, which is why the first text carries the
  // address of null.
  missile->setTarget(nullptr);
  EXPECT_EQ(missile->getTarget(), target.get());
  EXPECT_THAT(texts(),
              ElementsAre("Missile tracking battery [" + addressText(nullptr) + "]", "Target battery == null"));
  EXPECT_EQ(records()[1].Level, cvn::Warning);
}

TEST_F(BatteryTest, ASecondTargetTakesTheMissileFromTheFirstTargetsTrackers) {
  std::unique_ptr<CMissile> missile = make<CMissile>();
  std::unique_ptr<CStaticBattery> first = make<CStaticBattery>();
  std::unique_ptr<CStaticBattery> second = make<CStaticBattery>();
  missile->setTarget(first.get());
  EXPECT_THAT(first->getTrackers(), ElementsAre(missile.get()));
  clearLog();

  // The log gives the order of the steps: announce the new target, notice the old one, leave its
  // list, then join the new list. Without the third step the first battery would go on listing a
  // missile that no longer follows it.
  missile->setTarget(second.get());
  const std::string m = addressText(missile.get());
  EXPECT_THAT(texts(),
              ElementsAre("Missile tracking battery [" + addressText(second.get()) + "]",
                          "Already has a target [" + addressText(first.get()) + "]", "Missile [" + m + "] removed",
                          "Adding Battery [" + addressText(second.get()) + "] tracked by [" + m + "]"));
  EXPECT_EQ(missile->getTarget(), second.get());
  EXPECT_TRUE(first->getTrackers().empty());
  EXPECT_THAT(second->getTrackers(), ElementsAre(missile.get()));
}

// The killed battery tells its trackers (each setTarget(null) only logs), and
// then they let go of it: they fly straight on instead of homing on a battery
// that may be recycled or deleted. It lets go of its own target as well.
TEST_F(BatteryTest, KillingABatteryReleasesItsTrackersAndLeavesItsTarget) {
  std::unique_ptr<CStaticBattery> turret = make<CStaticBattery>();
  std::unique_ptr<CMissile> a = make<CMissile>(vector3df(5.f, 0.f, -5.f));
  std::unique_ptr<CMissile> b = make<CMissile>();
  std::unique_ptr<CStaticBattery> aimedAt = make<CStaticBattery>();
  a->setTarget(turret.get());
  b->setTarget(turret.get());
  turret->setTarget(aimedAt.get());
  a->setDirection(vector3df(0.f, 0.f, 1.f));
  clearLog();

  turret->kill();
  EXPECT_THAT(texts(cvn::Warning), ElementsAre("Target battery == null", "Target battery == null"));
  // This comes from aimedAt dropping the turret from its trackers; the message says missile
  // whatever the tracker is.
  EXPECT_TRUE(logged(cvn::Notice, "Missile [" + addressText(turret.get()) + "] removed"));
  EXPECT_EQ(a->getTarget(), nullptr);
  EXPECT_EQ(b->getTarget(), nullptr);
  EXPECT_TRUE(turret->getTrackers().empty());
  EXPECT_TRUE(aimedAt->getTrackers().empty());
  EXPECT_EQ(turret->getTarget(), nullptr) << "the killed battery no longer aims at anything";
  EXPECT_FALSE(turret->getNode()->isVisible());

  // With no target the missile keeps its direction of (0, 0, 1), so z goes from -5 to -4 and x
  // stays at 5.
  a->update(16);
  EXPECT_EQ(a->getPosition(), vector3df(5.f, 0.f, -4.f)) << "straight on";
}

TEST_F(BatteryTest, ADeletedBatteryLeavesNoPointerBehind) {
  std::unique_ptr<CMissile> missile = make<CMissile>();
  std::unique_ptr<CStaticBattery> target = make<CStaticBattery>();
  std::unique_ptr<CMissile> other = make<CMissile>();
  missile->setTarget(target.get());
  other->setTarget(missile.get());

  // The three form a chain, other to missile to target, so the missile is tracker and target at
  // once. Each deletion must clear the pointer of the one behind it, or that pointer would dangle.
  target.reset();
  EXPECT_EQ(missile->getTarget(), nullptr);
  missile.reset();
  EXPECT_EQ(other->getTarget(), nullptr);
}

struct SHomingRun {
  // Starts far above the distances flown here, so the first measurement replaces it.
  irr::f32 ClosestDistance = 1e9f;
  irr::f32 LargestTurn = 0.f;
};

//! Flies a missile at 1 unit per update after a target that moves by its own
//! step per update; notes the closest approach and the largest turn.
SHomingRun chase(CMissile& missile, CStaticBattery& target, const vector3df& targetStep, int updates) {
  SHomingRun run;
  for (int i = 0; i < updates; ++i) {
    // The target moves first, so the missile steers by the target's new position, and the distance
    // is taken once both have moved.
    target.move(targetStep.X, targetStep.Y, targetStep.Z);
    const irr::f32 before = missile.getDirection().getHorizontalAngle().Y;
    missile.update(16);
    irr::f32 turn = std::fabs(missile.getDirection().getHorizontalAngle().Y - before);
    // Crossing north makes a small turn look large: from 2 to 357 the difference is 355, and 360 -
    // 355 = 5 is the real turn.
    turn = std::min(turn, 360.f - turn);
    run.LargestTurn = std::max(run.LargestTurn, turn);
    run.ClosestDistance = std::min(run.ClosestDistance, missile.getPosition().getDistanceFrom(target.getPosition()));
  }
  return run;
}

TEST_F(BatteryTest, AHomingMissileTurnsAtMostFiveDegreesAnUpdateAndClosesOnAMovingTarget) {
  std::unique_ptr<CMissile> missile = make<CMissile>();
  std::unique_ptr<CStaticBattery> target = make<CStaticBattery>(vector3df(40.f, 0.f, 10.f));
  missile->init("", nullptr, 0.f, vector3df(0.f, 0.f, 1.f));
  missile->setTarget(target.get());

  // The target lies about 76 degrees to the side, far more than one step, so the first turn has to
  // be the full 5 degrees.
  missile->update(16);
  EXPECT_NEAR(missile->getDirection().getHorizontalAngle().Y, 5.f, 1e-3f) << "a first turn towards +x, of 5 degrees";
  EXPECT_NEAR(missile->getDirection().getLength(), 1.f, 1e-5f) << "the speed is kept";
  EXPECT_NEAR(missile->getPosition().getDistanceFrom(vector3df(0.f, 0.f, 0.f)), 1.f, 1e-5f);

  // The target drifts at 0.3 against the missile's 1 per update, so it can be caught. At 5 degrees
  // a step the tightest circle takes 72 updates and has a radius of about 11.5, so a miss costs a
  // wide loop; 200 updates leave time for one.
  const SHomingRun run = chase(*missile, *target, vector3df(0.f, 0.f, 0.3f), 200);
  EXPECT_LE(run.LargestTurn, 5.f + 1e-3f);
  EXPECT_LT(run.ClosestDistance, 1.f);
}

TEST_F(BatteryTest, WithoutTargetAMissileNeverTurns) {
  std::unique_ptr<CMissile> missile = make<CMissile>();
  missile->init("", nullptr, 0.f, vector3df(0.5f, 0.f, 0.5f));
  for (int i = 0; i < 10; ++i)
    missile->update(16);
  // Steps of 0.5 add up exactly in floating point, so ten of them can be compared without a
  // tolerance.
  EXPECT_EQ(missile->getPosition(), vector3df(5.f, 0.f, 5.f));
}

TEST_F(BatteryTest, PositioningWithoutANodeViolatesThePrecondition) {
  CBullet bullet;
  // The call runs in a child process, which has to die and print the failed condition; the test
  // process itself goes on.
  EXPECT_DEATH(bullet.setPosition(vector3df(1.f, 0.f, 0.f)), "_node != 0 && \"Node not created\"");
}

TEST_F(BatteryTest, AimingWithoutATargetViolatesThePrecondition) {
  std::unique_ptr<CStaticBattery> turret = make<CStaticBattery>();
  // The turret does have a node, so the missing target is the only thing that can stop it.
  EXPECT_DEATH(turret->aimAtTarget(), "_target != 0");
}

// A battery worth whatever the test asks for, fractions and negative values included. It is scored
// without ever getting a node.
class CValuedBattery : public CStaticBattery {
public:
  explicit CValuedBattery(irr::f32 value) : _value(value) {}
  irr::f32 getScoreValue() const override { return _value; }

private:
  irr::f32 _value;
};

TEST(ScoreTest, AddingTruncatesThePointsAndCountsAKill) {
  SScore score;
  score.points = 10;
  score.add(CValuedBattery(2.7f));
  EXPECT_EQ(score.points, 12);
  EXPECT_EQ(score.kills, 1);
  // The sum is truncated, not the value added: 12 - 0.5 = 11.5 becomes 11, while -0.5 truncated by
  // itself would be 0 and leave 12. A negative value still counts as a kill.
  score.add(CValuedBattery(-0.5f));
  EXPECT_EQ(score.points, 11) << "towards zero";
  EXPECT_EQ(score.kills, 2);
}

} // namespace
