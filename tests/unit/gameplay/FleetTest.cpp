/*
 * Checks how a fleet creates, lists, updates, collides and retires its batteries. A new battery
 * goes to the front of the fleet's list, and that order decides which one is updated first and
 * which colliding pair is reported. A killed battery moves to a pool kept per type and shared by
 * all fleets, from which createBattery takes it again; the player is the exception and stays
 * listed. Turrets made by a test belong to the test, so those put in the level's fleet must be
 * unlisted before they are destroyed.
 */
#include "entities/CBullet.h"
#include "entities/CMissile.h"
#include "entities/CStaticBattery.h"
#include "GameplayFixtures.h"

#include <gmock/gmock.h>
#include <IAnimatedMeshSceneNode.h>
#include <ISceneNode.h>

#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

using irr::core::vector3df;
using test::addressText;
using ::testing::ElementsAre;

namespace {

//! A fleet that notes the pairs collideWith reports.
class CRecordingFleet : public IFleet {
public:
  explicit CRecordingFleet(IPlayableState* state) : IFleet(state) {}
  void control() override {}
  // Only notes the pair, this fleet's battery first, and leaves both batteries untouched, so a
  // test can collide the same fleets again.
  void onCollision(IStaticBattery* own, IStaticBattery* other) override { Pairs.emplace_back(own, other); }

  std::vector<std::pair<IStaticBattery*, IStaticBattery*>> Pairs;
};

//! A turret that notes its updates by name.
class CJournalBattery : public CStaticBattery {
public:
  // The journal is borrowed and must outlive the battery. Several batteries share one, which is
  // how their relative order shows.
  CJournalBattery(const char* name, std::vector<std::string>* journal) : _name(name), _journal(journal) {}
  bool update(const irr::u32& elapsedMs) override {
    _journal->push_back(_name + " " + std::to_string(elapsedMs));
    return CStaticBattery::update(elapsedMs);
  }

private:
  std::string _name;
  std::vector<std::string>* _journal;
};

// Gives end() for a battery that is not listed, which must not be passed on to killBattery. The
// tests call it only with batteries they have just added.
IFleet::TBatteryList::iterator find(IFleet& fleet, IStaticBattery* battery) {
  IFleet::TBatteryList::iterator it = fleet.getBatteries().begin();
  while (it != fleet.getBatteries().end() && *it != battery)
    ++it;
  return it;
}

std::size_t count(const IFleet::TBatteryList& list) {
  return static_cast<std::size_t>(std::distance(list.begin(), list.end()));
}

class FleetTest : public test::LevelTest {
protected:
  //! A turret of the test's own on a node of the level, at a position, with a radius.
  std::unique_ptr<CStaticBattery> turret(const vector3df& at, irr::f32 radius) {
    std::unique_ptr<CStaticBattery> battery(new CStaticBattery());
    battery->setNode(_level->createBatteryNode());
    battery->setPosition(at);
    battery->init(radius, 1, 0, 0);
    return battery;
  }
};

TEST_F(FleetTest, NewBatteriesGetAFreshMeshlessNodeOfTheLevelAtTheOrigin) {
  const std::size_t nodes = levelRoot()->getChildren().size();
  CBullet* bullet = fleet().addBullet("models/missile.obj", vector3df(0.f, 0.f, 2.f));
  ASSERT_NE(bullet->getNode(), nullptr);
  // One node more under the root, so the fleet made a new one and did not reuse a node already
  // there.
  EXPECT_EQ(levelRoot()->getChildren().size(), nodes + 1);
  EXPECT_EQ(bullet->getNode()->getParent(), levelRoot());
  EXPECT_EQ(bullet->getNode()->getMesh(), nullptr);
  EXPECT_EQ(bullet->getPosition(), vector3df(0.f, 0.f, 0.f));
  EXPECT_EQ(bullet->getNode()->getScale(), vector3df(1.f, 1.f, 1.f));
  EXPECT_EQ(bullet->getDirection(), vector3df(0.f, 0.f, 2.f));
  EXPECT_EQ(bullet->getFleet(), &fleet());
  EXPECT_EQ(*fleet().getBatteries().begin(), bullet);
}

// The pool hands back the most recently killed bullet as it was left, with no
// new node, and shows it again: a recycled bullet must not fly unseen.
TEST_F(FleetTest, ThePoolReturnsTheLastKilledBulletVisibleAndWithoutANewNode) {
  CBullet* first = fleet().addBullet("", vector3df(0.f, 0.f, 1.f));
  CBullet* second = fleet().addBullet("", vector3df(0.f, 0.f, 1.f));
  // A position other than the origin tells a recycled bullet from a fresh one, which would start
  // at (0, 0, 0).
  second->setPosition(vector3df(3.f, 0.f, 4.f));
  second->onCollision();
  fleet().killBattery(find(fleet(), first));
  fleet().killBattery(find(fleet(), second));
  // The pool is last in, first out: the second bullet was killed last and so stands in front.
  EXPECT_THAT(IFleet::getDeadBatteries(Bullet), ElementsAre(second, first));
  EXPECT_TRUE(fleet().getBatteries().empty());

  const std::size_t nodes = levelRoot()->getChildren().size();
  IStaticBattery* reused = fleet().createBattery(Bullet);
  EXPECT_EQ(reused, second);
  EXPECT_EQ(levelRoot()->getChildren().size(), nodes);
  EXPECT_EQ(reused->getPosition(), vector3df(3.f, 0.f, 4.f));
  EXPECT_TRUE(reused->getNode()->isVisible());
  EXPECT_THAT(IFleet::getDeadBatteries(Bullet), ElementsAre(first));
  // createBattery only takes the bullet out of the pool. Listing it in the fleet is a separate
  // step, done by addBattery.
  EXPECT_TRUE(fleet().getBatteries().empty()) << "created, not yet added";

  IFleet::clearDeadBatteries();
  EXPECT_TRUE(IFleet::getDeadBatteries(Bullet).empty());
}

TEST_F(FleetTest, ThePoolNeverHandsABatteryToAnotherLevel) {
  CBullet* dead = fleet().addBullet("", vector3df(0.f, 0.f, 1.f));
  // The dead bullet's node belongs to the first level's scene. The pool is shared, so the second
  // level's fleet can see this bullet and has to pass it over.
  fleet().killBattery(find(fleet(), dead));

  CDummyPlayState* other = new CDummyPlayState();
  _engine->pushState(other);
  _engine->processPending();
  ASSERT_EQ(_engine->getTopState(), other);
  IStaticBattery* made = other->getFleet()->createBattery(Bullet);
  EXPECT_NE(made, dead);
  EXPECT_EQ(made->getNode()->getSceneManager(), other->getSceneManager());
  // The bullet passed over stays in the pool for its own level.
  EXPECT_THAT(IFleet::getDeadBatteries(Bullet), ElementsAre(dead));
}

TEST_F(FleetTest, BatteriesAreUpdatedNewestFirst) {
  std::vector<std::string> journal;
  CJournalBattery x("X", &journal), y("Y", &journal);
  x.setNode(_level->createBatteryNode());
  y.setNode(_level->createBatteryNode());
  fleet().addBattery(&x);
  fleet().addBattery(&y);
  fleet().updateBatteries(16);
  EXPECT_THAT(journal, ElementsAre("Y 16", "X 16"));
  // Both batteries live on the stack while the level's fleet outlives this test body, so they are
  // unlisted before they are destroyed.
  fleet().getBatteries().clear();
}

TEST_F(FleetTest, AddingABatteryClearsItsDamage) {
  std::unique_ptr<CStaticBattery> battery = turret(vector3df(0.f, 0.f, 0.f), 1.f);
  battery->setDamage(9);
  fleet().addBattery(battery.get());
  EXPECT_EQ(battery->getDamage(), 0);
  EXPECT_EQ(battery->getFleet(), &fleet());
  // The test owns the turret, so the fleet must not keep a pointer to it past this point.
  fleet().getBatteries().clear();
}

// Own batteries a1, a2, a3 and the other's b1, b2, b3 are listed newest first.
// a2 overlaps b1 and b3, a1 overlaps b2: the first battery of this fleet that
// overlaps anything is a2, and b3 comes before b1 in the other fleet.
TEST_F(FleetTest, CollidingReportsOnlyTheFirstPairInListOrder) {
  CRecordingFleet own(_level), other(_level);
  std::unique_ptr<CStaticBattery> a1 = turret(vector3df(0.f, 0.f, 0.f), 1.f);
  std::unique_ptr<CStaticBattery> a2 = turret(vector3df(10.f, 0.f, 0.f), 1.f);
  std::unique_ptr<CStaticBattery> a3 = turret(vector3df(-10.f, 0.f, 50.f), 1.f);
  std::unique_ptr<CStaticBattery> b1 = turret(vector3df(11.f, 0.f, 0.f), 1.f);
  std::unique_ptr<CStaticBattery> b2 = turret(vector3df(0.f, 0.f, 1.5f), 1.f);
  std::unique_ptr<CStaticBattery> b3 = turret(vector3df(10.f, 0.f, 1.f), 1.f);
  for (CStaticBattery* a : {a1.get(), a2.get(), a3.get()})
    own.addBattery(a);
  for (CStaticBattery* b : {b1.get(), b2.get(), b3.get()})
    other.addBattery(b);

  // The lists read a3, a2, a1 and b3, b2, b1. a3 is far from everything; a2 is 1 away from b3,
  // less than the radii's sum of 2, so the search ends there. a1 and b2, 1.5 apart, overlap too
  // but are never reported.
  EXPECT_TRUE(own.collideWith(other));
  ASSERT_EQ(own.Pairs.size(), 1u);
  EXPECT_EQ(own.Pairs[0].first, a2.get());
  EXPECT_EQ(own.Pairs[0].second, b3.get());
  // Only the fleet that collideWith is called on gets the report, so the other side must not
  // expect one.
  EXPECT_TRUE(other.Pairs.empty());

  a2->setPosition(vector3df(10.f, 0.f, 100.f));
  a1->setPosition(vector3df(0.f, 0.f, -100.f));
  // With a2 and a1 moved 100 away no pair overlaps. The list of pairs is not cleared in between,
  // so its size stays at 1.
  EXPECT_FALSE(own.collideWith(other));
  EXPECT_EQ(own.Pairs.size(), 1u);
}

// collideWith tests from packed copies, several pairs at once: whatever the
// fleets' sizes, it must name the pair that asking the batteries would name.
// Grid positions and radii of quarters make many pairs touch exactly.
TEST_F(FleetTest, CollidingAgreesWithTheBatteriesOwnTestWhateverTheSizes) {
  // The fixed seed repeats the same rounds on each run with one standard library. The
  // distributions may draw other numbers with another library, hence the loose bounds at the end.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> cell(-3, 3), quarter(1, 3);
  // Declared outside the loop so that the turrets outlive the fleets that list them in each round.
  std::vector<std::unique_ptr<CStaticBattery>> batteries;
  int collisions = 0, touching = 0;
  for (int round = 0; round < 300; ++round) {
    CRecordingFleet own(_level), other(_level);
    // Both sizes run from 0 to 10. Round 25, for example, has 3 own and 2 other batteries, and
    // round 0 has two empty fleets. The 300 rounds go through all 121 combinations at least twice.
    const int ownSize = round % 11, otherSize = (round / 11) % 11;
    for (int i = 0; i < ownSize + otherSize; ++i) {
      batteries.push_back(turret(vector3df(static_cast<irr::f32>(cell(random)), static_cast<irr::f32>(cell(random)),
                                           static_cast<irr::f32>(cell(random))),
                                 0.25f * static_cast<irr::f32>(quarter(random))));
      (i < ownSize ? own : other).addBattery(batteries.back().get());
    }
    std::pair<IStaticBattery*, IStaticBattery*> expected(nullptr, nullptr);
    for (IStaticBattery* a : own.getBatteries()) {
      // Comparing floats for equality is exact here: positions are whole numbers and radii are
      // quarters. Centres 1 apart with radii 0.25 and 0.75 touch, for example.
      for (IStaticBattery* b : other.getBatteries())
        touching += a->getPosition().getDistanceFrom(b->getPosition()) == a->getRadius() + b->getRadius() ? 1 : 0;
      // The reference answer: the first own battery in list order that hits anything, with the
      // first battery it hits. Both loops must stop there, since collideWith reports that one pair
      // only.
      for (IStaticBattery* b : other.getBatteries())
        if (b->collidesWith(*a)) {
          expected = {a, b};
          break;
        }
      if (expected.first)
        break;
    }
    SCOPED_TRACE(round);
    EXPECT_EQ(own.collideWith(other), expected.first != nullptr);
    if (expected.first) {
      ++collisions;
      ASSERT_EQ(own.Pairs.size(), 1u);
      EXPECT_EQ(own.Pairs[0], expected);
    }
  }
  // These bounds keep the comparison meaningful. If nearly all rounds collided, or hardly any did,
  // one of the two answers would go almost untested.
  EXPECT_GT(collisions, 50) << "rounds with and without a collision";
  EXPECT_LT(collisions, 250);
  EXPECT_GT(touching, 20) << "pairs that touch without colliding";
}

TEST_F(FleetTest, CollidingUsesEachBatterysOwnRadius) {
  CRecordingFleet own(_level), other(_level);
  // With a radius of 0 the turret adds nothing to the reach, so the distance tested is the
  // player's radius alone.
  std::unique_ptr<CStaticBattery> a = turret(vector3df(0.f, 0.f, 0.f), 0.f);
  own.addBattery(a.get());
  other.addBattery(&_level->getPlayer());
  _level->getPlayer().update(16);
  const irr::f32 range = _level->getPlayer().getRadius();
  // A zero range would put both positions below on the same spot and make the two expectations
  // contradict each other.
  ASSERT_GT(range, 0.f) << "the craft's range is the player's radius";

  a->setPosition(vector3df(range * 0.99f, 0.f, 0.f));
  EXPECT_TRUE(own.collideWith(other));
  // At exactly the sum of the radii the batteries touch but do not collide: the comparison is
  // strict.
  a->setPosition(vector3df(range, 0.f, 0.f));
  EXPECT_FALSE(own.collideWith(other));
  other.getBatteries().clear();
}

TEST_F(FleetTest, KillingThePlayerKeepsItInTheFleet) {
  CPlayer& player = _level->getPlayer();
  fleet().addBattery(&player);
  player.setDamage(7);
  fleet().killBattery(find(fleet(), &player));
  // Killing the player clears its damage and nothing more: it stays listed, visible and out of the
  // pool, so the level goes on with the same object.
  EXPECT_EQ(player.getDamage(), 0);
  EXPECT_THAT(texts(), ElementsAre("killing player"));
  EXPECT_EQ(*fleet().getBatteries().begin(), &player);
  EXPECT_TRUE(player.getNode()->isVisible());
  EXPECT_TRUE(IFleet::getDeadBatteries(Player).empty());
  fleet().getBatteries().clear();
}

TEST_F(FleetTest, KillingATurretMovesItToThePoolWithoutKillingIt) {
  CStaticBattery* kept = fleet().addStaticBattery();
  CStaticBattery* killed = fleet().addStaticBattery();
  fleet().killBattery(find(fleet(), killed));
  EXPECT_THAT(texts(), ElementsAre("Killing static battery [" + addressText(killed) + "]"));
  EXPECT_THAT(IFleet::getDeadBatteries(Static), ElementsAre(killed));
  EXPECT_EQ(count(fleet().getBatteries()), 1u);
  EXPECT_EQ(*fleet().getBatteries().begin(), kept);
  EXPECT_TRUE(killed->getNode()->isVisible()) << "its own kill is not called";

  CBullet* bullet = fleet().addBullet("", vector3df(0.f, 0.f, 1.f));
  // Empties the log after the bullet is added, so that a record found below could come only from
  // the kill.
  clearLog();
  fleet().killBattery(find(fleet(), bullet));
  EXPECT_TRUE(records().empty()) << "only turrets are logged";
}

TEST_F(FleetTest, KillingByPointerFindsTheBatteryOrLeavesEverythingAlone) {
  CBullet* kept = fleet().addBullet("", vector3df(0.f, 0.f, 1.f));
  CBullet* killed = fleet().addBullet("", vector3df(0.f, 0.f, 1.f));
  CRecordingFleet other(_level);
  CBullet* elsewhere = other.addBullet("", vector3df(0.f, 0.f, 1.f));

  // The overload that takes a pointer looks in its own fleet only. For a battery listed elsewhere
  // it returns false and changes neither list nor pool.
  EXPECT_FALSE(fleet().killBattery(elsewhere));
  EXPECT_EQ(count(fleet().getBatteries()), 2u);
  EXPECT_TRUE(IFleet::getDeadBatteries(Bullet).empty());

  EXPECT_TRUE(fleet().killBattery(killed));
  EXPECT_THAT(IFleet::getDeadBatteries(Bullet), ElementsAre(killed));
  EXPECT_THAT(fleet().getBatteries(), ElementsAre(kept));
  EXPECT_FALSE(fleet().killBattery(killed)) << "gone already";
  // Still one entry. A bullet pooled twice could be handed out twice and fly as two batteries at
  // once.
  EXPECT_THAT(IFleet::getDeadBatteries(Bullet), ElementsAre(killed));
  other.getBatteries().clear();
}

TEST_F(FleetTest, BulletsAtAnAngleTurnTheSlowBackwardDirection) {
  // The direction turns about the vertical axis: X is 0.01 times the sine of the angle and Z is
  // -0.01 times its cosine. So 0 degrees gives Z -0.01, and 90 degrees gives X 0.01.
  struct {
    irr::f32 Angle;
    vector3df Direction;
  } cases[] = {{0.f, vector3df(0.f, 0.f, -0.01f)},
               {90.f, vector3df(0.01f, 0.f, 0.f)},
               {180.f, vector3df(0.f, 0.f, 0.01f)},
               {-90.f, vector3df(-0.01f, 0.f, 0.f)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Angle);
    CBullet* bullet = fleet().addBulletAtAngle("", c.Angle);
    // Sine and cosine leave tiny remainders where the table has 0, so the vectors are compared
    // within a tolerance.
    EXPECT_TRUE(bullet->getDirection().equals(c.Direction, 1e-7f))
        << bullet->getDirection().X << " " << bullet->getDirection().Z;
  }
}

TEST_F(FleetTest, MissilesKeepOnlyTheirDirection) {
  CMissile* missile = fleet().addMissile("models/missile.obj", vector3df(0.f, 0.f, 1.5f), 3.f);
  EXPECT_EQ(missile->getType(), Missile);
  EXPECT_EQ(missile->getDirection(), vector3df(0.f, 0.f, 1.5f));
  EXPECT_EQ(*fleet().getBatteries().begin(), missile);
}

TEST_F(FleetTest, AFleetTakesItsRootNodeAlongWhenItGoes) {
  irr::scene::ISceneNode* root = _level->getSceneManager()->addEmptySceneNode();
  // Keeps the node readable after the fleet has taken it out of the scene. The drop at the end
  // pays this reference back.
  root->grab();
  {
    CRecordingFleet fleet(_level);
    fleet.setRootNode(root);
    fleet.addBattery(&_level->getPlayer());
  }
  EXPECT_EQ(root->getParent(), nullptr);
  EXPECT_NE(_level->getPlayer().getNode()->getParent(), nullptr) << "its batteries stay";
  root->drop();
}

// The statement runs in a child process, so the failed assertion ends that one and not the test
// run. It needs a build with assertions on.
TEST_F(FleetTest, ThePlayerCannotBeCreated) { EXPECT_DEATH(fleet().createBattery(Player), "battery != 0"); }

} // namespace
