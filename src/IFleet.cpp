/*
 * Keeps a group of batteries in play, builds or recycles them by type, and tests one group against
 * another for hits. createBattery returns a battery that is in no fleet's list yet, and the add
 * methods then enter it through addBattery. killBattery moves a battery, unless it is a Player,
 * from the list to a pool that all fleets share, where createBattery may find it again. The pools
 * hold plain pointers and free nothing, so pointers to destroyed batteries must be removed before
 * createBattery next searches them.
 */
#include "IFleet.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "entities/CBullet.h"
#include "entities/CMissile.h"
#include "entities/CStaticBattery.h"
#include "entities/IStaticBattery.h"
#include "states/IPlayableState.h"

#include <algorithm>
#include <cassert>
#include <exception>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <IAnimatedMeshSceneNode.h>
#include <ISceneManager.h>
#endif

// One pool per type, indexed by EBatteryType. Being static, the pools outlive each fleet and
// level.
IFleet::TBatteryList IFleet::_deadBatteries[BatteryTypeCount];

IFleet::IFleet(IPlayableState* state) : _state(state), _batteries(), _rootNode(nullptr) {}

// Takes only the root node out of its scene; the batteries are not freed here.
IFleet::~IFleet() {
  if (_rootNode)
    _rootNode->remove();
}

// Prefers a pooled battery to a new one. A recycled battery keeps its earlier settings, so callers
// set direction and the like again; addBattery resets fleet and damage.
IStaticBattery* IFleet::createBattery(const EBatteryType& type) {
  // A type read from elsewhere may hold any number.
  const int index = static_cast<int>(type);
  if (index >= 0 && index < BatteryTypeCount) {
    // Only a battery whose node is in this fleet's scene: any other belongs to
    // another level, which may be gone.
    TBatteryList& pool = _deadBatteries[type];
    irr::scene::ISceneManager* scene = _state->getSceneManager();
    // A singly linked list can only erase after a position, so before trails one step behind it.
    for (TBatteryList::iterator before = pool.before_begin(), it = pool.begin(); it != pool.end(); before = it++) {
      IStaticBattery* battery = *it;
      if (battery->getNode() && battery->getNode()->getSceneManager() == scene) {
        pool.erase_after(before);
        // Back in play: a battery is seen again, wherever it was left.
        battery->getNode()->setVisible(true);
        return battery;
      }
    }
  }

  IStaticBattery* battery = nullptr;
  switch (type) {
  case Bullet:
    battery = new CBullet();
    break;
  case Static:
    battery = new CStaticBattery();
    break;
  case Missile:
    battery = new CMissile();
    break;
  default:
    break;
  }
  // The assertion's text is matched by tools and tests: keep it.
  assert(battery != 0);
  // Only a new battery gets a node and is handed to the state; a recycled one keeps the node it
  // was matched by.
  battery->setNode(_state->createBatteryNode());
  _state->adoptBattery(battery);
  return battery;
}

// The newest battery goes to the front, so collideWith tries it first.
void IFleet::addBattery(IStaticBattery* battery) {
  battery->setFleet(this);
  battery->setDamage(0);
  _batteries.push_front(battery);
}

// The cast relies on createBattery returning the class that fits the type, and on the pools being
// filed by getType().
CStaticBattery* IFleet::addStaticBattery() {
  CStaticBattery* battery = static_cast<CStaticBattery*>(createBattery(Static));
  addBattery(battery);
  return battery;
}

CMissile* IFleet::addMissile(const std::string& meshPath, const irr::core::vector3df& direction,
                             const irr::f32& speed) {
  CMissile* missile = static_cast<CMissile*>(createBattery(Missile));
  missile->init(meshPath, this, speed, direction);
  addBattery(missile);
  return missile;
}

CBullet* IFleet::addBullet(const std::string&, const irr::core::vector3df& direction) {
  CBullet* bullet = static_cast<CBullet*>(createBattery(Bullet));
  bullet->setDirection(direction);
  addBattery(bullet);
  return bullet;
}

CBullet* IFleet::addBulletAtAngle(const std::string& meshPath, const irr::f32& angle) {
  // Angle 0 flies along -Z and 90 degrees along +X; the rotation keeps the length of 0.01.
  irr::core::vector3df direction(0.f, 0.f, -0.01f);
  direction.rotateXZBy(angle);
  return addBullet(meshPath, direction);
}

// A finished battery is hidden but stays in the list until killBattery takes it out. An update
// must not remove its own battery, because the loop still needs that list entry to move on.
void IFleet::updateBatteries(const irr::u32& elapsedMs) {
  for (IStaticBattery* battery : _batteries) {
    if (battery->isFinished())
      battery->hide();
    else
      battery->update(elapsedMs);
  }
}

// Rebuilds the arrays in list order; one index means the same battery in all five.
void IFleet::SPackedFleet::pack(const TBatteryList& batteries) {
  X.clear();
  Y.clear();
  Z.clear();
  Radius.clear();
  Batteries.clear();
  for (IStaticBattery* battery : batteries) {
    const irr::core::vector3df at = battery->getPosition();
    X.push_back(at.X);
    Y.push_back(at.Y);
    Z.push_back(at.Z);
    Radius.push_back(battery->getRadius());
    Batteries.push_back(battery);
  }
}

// Returns the lowest overlapping index, or size() if there is none. Spheres that just touch do not
// overlap: radii 2 and 3 at distance 5 give 25 > 25, which is false.
std::size_t IFleet::SPackedFleet::firstOverlap(const irr::core::vector3df& at, const irr::f32& radius) const {
  // The arithmetic of IStaticBattery::overlaps(this battery, at), operation for
  // operation, so that the answer is the batteries' own to the last bit.
  const std::size_t count = size();
  std::size_t i = 0;
#if defined(__SSE2__)
  // Four batteries at a time; the lowest set bit is the first overlap.
  const __m128 ax = _mm_set1_ps(at.X), ay = _mm_set1_ps(at.Y), az = _mm_set1_ps(at.Z);
  const __m128 ar = _mm_set1_ps(radius);
  // With ten batteries this loop tests 0 to 7 and the plain loop below tests 8 and 9.
  for (; i + 4 <= count; i += 4) {
    const __m128 reach = _mm_add_ps(_mm_loadu_ps(&Radius[i]), ar);
    const __m128 dx = _mm_sub_ps(_mm_loadu_ps(&X[i]), ax);
    const __m128 dy = _mm_sub_ps(_mm_loadu_ps(&Y[i]), ay);
    const __m128 dz = _mm_sub_ps(_mm_loadu_ps(&Z[i]), az);
    const __m128 distance = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
    const int hits = _mm_movemask_ps(_mm_cmpgt_ps(_mm_mul_ps(reach, reach), distance));
    // Hits in lanes 1 and 3 give the mask 1010 in binary; its lowest set bit is 1, so the result
    // is i + 1.
    if (hits)
      return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(hits)));
  }
#endif
  for (; i < count; ++i) {
    const irr::f32 reach = Radius[i] + radius;
    const irr::f32 dx = X[i] - at.X, dy = Y[i] - at.Y, dz = Z[i] - at.Z;
    if (reach * reach > dx * dx + dy * dy + dz * dz)
      return i;
  }
  return count;
}

// Reports at most one pair per call. The arrays are copies and are not read after onCollision, so
// the handler may kill either battery.
bool IFleet::collideWith(IFleet& other) {
  _packedOwn.pack(_batteries);
  _packedOther.pack(other._batteries);
  // For each of this fleet's batteries A in list order, the first B of the
  // other fleet's for which B->collidesWith(A).
  for (std::size_t a = 0; a < _packedOwn.size(); ++a) {
    const irr::core::vector3df at(_packedOwn.X[a], _packedOwn.Y[a], _packedOwn.Z[a]);
    const std::size_t b = _packedOther.firstOverlap(at, _packedOwn.Radius[a]);
    if (b < _packedOther.size()) {
      onCollision(_packedOwn.Batteries[a], _packedOther.Batteries[b]);
      return true;
    }
  }
  return false;
}

// The position must point into this fleet's own list, or the walk below never meets it. A Player
// is killed but stays in the list.
void IFleet::killBattery(TBatteryList::iterator position) {
  IStaticBattery* battery = *position;
  if (battery->getType() == Player) {
    battery->kill();
    cvn::Logger::log(cvn::Notice) << "killing player";
    return;
  }
  TBatteryList::iterator before = _batteries.before_begin();
  while (std::next(before) != position)
    ++before;
  _batteries.erase_after(before);
  _deadBatteries[battery->getType()].push_front(battery);
  if (battery->getType() == Static) {
    // The battery has changed lists by now, so a standard exception from logging does not turn a
    // finished kill into a failure.
    try {
      cvn::Logger::log(cvn::Notice) << "Killing static battery [" << battery << "]";
    } catch (const std::exception&) {
    }
  }
}

// False means the battery is not in this fleet, so killing an already pooled one again changes
// nothing.
bool IFleet::killBattery(IStaticBattery* battery) {
  const TBatteryList::iterator position = std::find(_batteries.begin(), _batteries.end(), battery);
  if (position == _batteries.end())
    return false;
  killBattery(position);
  return true;
}

void IFleet::clearDeadBatteries() {
  for (TBatteryList& pool : _deadBatteries)
    pool.clear();
}

// Compares pointers without following them, so the batteries named may already be destroyed.
void IFleet::forgetDeadBatteries(const std::vector<IStaticBattery*>& batteries) {
  for (TBatteryList& pool : _deadBatteries)
    pool.remove_if([&batteries](IStaticBattery* battery) {
      return std::find(batteries.begin(), batteries.end(), battery) != batteries.end();
    });
}

// The type must be a valid pool index. The reference shows later changes to the pool.
const IFleet::TBatteryList& IFleet::getDeadBatteries(const EBatteryType& type) { return _deadBatteries[type]; }
