/*
 * Flies enemies along paths and checks the shapes, the timing and the formations. CPathFollower
 * keeps the age, the path state and the position that flyPathAfter works on from tick to tick, and
 * fly() runs one to the end of a round and records how it went. The other tests drive a follower
 * by hand, or ask formationSlots for offsets and delays without flying at all.
 */
#include "levels/behaviours/PathFlight.h"
#include "levels/behaviours/SPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

const irr::u32 Tick = 16;

//! One enemy on its path, as its kind flies it.
class CPathFollower {
public:
  CPathFollower(SPath path, const irr::core::vector3df& offset, irr::u32 delayMs)
      : _path(std::move(path)), _offset(offset), _delayMs(delayMs) {
    // A call with age 0 and a tick of 0 puts the enemy on its starting place, so the position is
    // valid before the first update.
    flyPathAfter(_path, _offset, _delayMs, 0, _state, _position, _heading, 0, irr::core::vector3df());
  }
  void update(irr::u32 tickMs, const irr::core::vector3df& player) {
    // The age is raised first, so it is the age at the end of the tick. A delay that runs out
    // within a tick then leaves only the rest of it for flying.
    _ageMs += tickMs;
    flyPathAfter(_path, _offset, _delayMs, _ageMs, _state, _position, _heading, tickMs, player);
  }
  const irr::core::vector3df& getPosition() const { return _position; }
  const irr::core::vector3df& getHeading() const { return _heading; }
  // Both the wait before the start and the time after the end of a path that does not repeat count
  // as not flying.
  bool isFlying() const { return _ageMs >= _delayMs && !_state.Done; }
  bool isDone() const { return _state.Done; }
  irr::u32 getRounds() const { return _state.Rounds; }

private:
  SPath _path;
  irr::core::vector3df _offset;
  irr::u32 _delayMs, _ageMs = 0;
  SPathState _state;
  irr::core::vector3df _position, _heading;
};

//! Flies a follower until it is done or has flown a round (at most a few minutes), and gives
//! its closest approach to a still player.
struct SFlown {
  irr::core::vector3df First, Last;
  irr::f32 Closest = 1e9f;
  irr::f32 MaxAbsX = 0.f;
  bool InArena = false;
};

SFlown fly(const SPath& path, const irr::core::vector3df& player) {
  CPathFollower follower(path, irr::core::vector3df(), 0);
  SFlown flown;
  follower.update(0, player);
  flown.First = follower.getPosition();
  // The limit of 18000 ticks, 288 seconds, keeps a path that never completes from hanging the
  // test.
  for (int i = 0; i < 60 * 300 && follower.getRounds() == 0 && !follower.isDone(); ++i) {
    // Last is taken before the update, because the tick that completes a round already puts the
    // follower back near the start of the path.
    flown.Last = follower.getPosition();
    follower.update(Tick, player);
    flown.Closest = std::min(flown.Closest, follower.getPosition().getDistanceFrom(player));
    flown.MaxAbsX = std::max(flown.MaxAbsX, std::fabs(follower.getPosition().X));
    flown.InArena = flown.InArena || std::fabs(follower.getPosition().Z) < 150.f;
  }
  return flown;
}

TEST(PathTest, EveryShapeComesFromBeyondAnEndOfTheArenaThroughItAndLeavesAgain) {
  for (const char* shape : PathShapes) {
    SCOPED_TRACE(shape);
    const std::optional<SPath> right = pathOfShape(shape, 1.f), left = pathOfShape(shape, -1.f);
    ASSERT_TRUE(right && left);
    const SFlown flown = fly(*right, irr::core::vector3df(0.f, 0.f, -170.f));
    EXPECT_GT(std::fabs(flown.First.Z), 200.f);
    EXPECT_GT(std::fabs(flown.Last.Z), 200.f);
    EXPECT_TRUE(flown.InArena);
    EXPECT_LE(flown.MaxAbsX, 20.f);
    // Every shape passes close to where the player starts, or sweeps across the whole near end.
    EXPECT_LT(flown.Closest, 16.f);
    // The left version is the right one mirrored, so each X only changes its sign.
    for (std::size_t i = 0; i < right->Points.size(); ++i)
      EXPECT_FLOAT_EQ(right->Points[i].At.X, -left->Points[i].At.X) << i;
  }
  EXPECT_FALSE(pathOfShape("spiral", 1.f));
}

TEST(PathTest, ADiveGoesWhereThePlayerIsAsItTurnsTowardsIt) {
  const std::optional<SPath> dive = pathOfShape("dive", 1.f);
  ASSERT_TRUE(dive);
  // Wherever the player waits, even hugging the back edge, the dive reaches it.
  for (const irr::core::vector3df& player :
       {irr::core::vector3df(-18.f, 0.f, -200.f), irr::core::vector3df(6.f, 0.f, 0.f)})
    EXPECT_LT(fly(*dive, player).Closest, 1.f) << player.X << " " << player.Z;

  // A player that moves away once the dive has begun is missed.
  CPathFollower follower(*dive, irr::core::vector3df(), 0);
  irr::core::vector3df player(-15.f, 0.f, -180.f);
  irr::f32 closest = 1e9f;
  for (int i = 0; i < 60 * 60 && follower.getRounds() == 0; ++i) {
    // Once the follower is below z 60 the player jumps 30 units to the side. The dive has fixed
    // its aim by then and passes more than 10 units away.
    if (follower.getPosition().Z < 60.f)
      player.X = 15.f;
    follower.update(Tick, player);
    closest = std::min(closest, follower.getPosition().getDistanceFrom(player));
  }
  EXPECT_GT(closest, 10.f);
}

TEST(PathTest, AFollowerWaitsItsDelayThenFliesAtThePathsSpeedAndStartsOverOrStops) {
  SPath path;
  path.Points = {{irr::core::vector3df(0.f, 0.f, 100.f)}, {irr::core::vector3df(0.f, 0.f, -100.f)}};
  path.Speed = 50.f;
  CPathFollower follower(path, irr::core::vector3df(2.f, 0.f, 0.f), 1000);
  const irr::core::vector3df player;
  // 62 ticks of 16 ms are 992 ms, 8 short of the delay. The follower waits at the first point with
  // its offset already added.
  for (int i = 0; i < 62; ++i)
    follower.update(Tick, player);
  EXPECT_FALSE(follower.isFlying());
  EXPECT_EQ(follower.getPosition(), irr::core::vector3df(2.f, 0.f, 100.f));
  // 1 s more: 8 ms of it still waiting.
  for (int i = 0; i < 63; ++i)
    follower.update(Tick, player);
  EXPECT_TRUE(follower.isFlying());
  // Now 125 ticks have passed, 2000 ms in all. Half of that was the wait, so one second was flown:
  // 50 units from z 100.
  EXPECT_NEAR(follower.getPosition().Z, 100.f - 50.f * 1.0f, 0.01f);
  EXPECT_EQ(follower.getHeading(), irr::core::vector3df(0.f, 0.f, -1.f));
  // Four more seconds: round the 200 units and 50 into the next round.
  follower.update(4000, player);
  // The long tick adds 200 units to the 50 already flown. One round is 200 units long, so the
  // follower is 50 into the second.
  EXPECT_EQ(follower.getRounds(), 1u);
  EXPECT_NEAR(follower.getPosition().Z, 100.f - 50.f, 0.01f);

  path.Repeats = false;
  CPathFollower once(path, irr::core::vector3df(), 0);
  // Five seconds cover 250 units of a path that is 200 long, so the single flight ends within this
  // one update.
  once.update(5000, player);
  EXPECT_TRUE(once.isDone());
  EXPECT_FALSE(once.isFlying());
}

TEST(PathTest, AFormationsOffsetOutsideTheArenaIsKeptInsideIt) {
  SPath path;
  path.Points = {{irr::core::vector3df(18.f, 0.f, 100.f)}, {irr::core::vector3df(18.f, 0.f, -100.f)}};
  CPathFollower follower(path, irr::core::vector3df(6.f, 0.f, 0.f), 0);
  // 18 plus the offset of 6 would be 24; the position is held at the arena's edge of 20.
  follower.update(500, irr::core::vector3df());
  EXPECT_FLOAT_EQ(follower.getPosition().X, 20.f);
}

TEST(PathTest, FormationsPlaceTheirMembersBesideAndBehindTheLeader) {
  struct SCase {
    const char* Formation;
    std::vector<irr::f32> X;
    std::vector<irr::u32> DelayMs;
  };
  // Five members, 4 units apart, on a path flown at 40 units a second (4 units: 100 ms).
  const SCase cases[] = {
      {"line", {-8, -4, 0, 4, 8}, {0, 0, 0, 0, 0}},
      {"column", {0, 0, 0, 0, 0}, {0, 100, 200, 300, 400}},
      {"vee", {0, -4, 4, -8, 8}, {0, 100, 100, 200, 200}},
      {"echelon", {0, 4, 8, 12, 16}, {0, 100, 200, 300, 400}},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.Formation);
    const auto slots = formationSlots(test.Formation, 5, 4.f, 40.f);
    ASSERT_TRUE(slots);
    ASSERT_EQ(slots->size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_FLOAT_EQ((*slots)[i].Offset.X, test.X[i]) << i;
      EXPECT_EQ((*slots)[i].DelayMs, test.DelayMs[i]) << i;
    }
  }
  // An unknown name gives no slots at all rather than a default formation.
  EXPECT_FALSE(formationSlots("box", 3, 4.f, 40.f));
}

} // namespace
