#include "IFleet.h"

#include "corvane/logging/Logger.h"
#include "entities/CBullet.h"
#include "entities/CMissile.h"
#include "entities/CStaticBattery.h"
#include "entities/IStaticBattery.h"
#include "states/IPlayableState.h"

#include <algorithm>
#include <cassert>
#include <exception>

IFleet::TBatteryList IFleet::_deadBatteries[BatteryTypeCount];

IFleet::IFleet(IPlayableState* state) : _state(state), _batteries(), _rootNode(nullptr) {}

IFleet::~IFleet() {
  if (_rootNode)
    _rootNode->remove();
}

IStaticBattery* IFleet::createBattery(const EBatteryType& type) {
  if (type >= 0 && type < BatteryTypeCount) {
    // Only a battery whose node is in this fleet's scene: any other belongs to
    // another level, which may be gone.
    TBatteryList& pool = _deadBatteries[type];
    irr::scene::ISceneManager* scene = _state->getSceneManager();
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
  battery->setNode(_state->createBatteryNode());
  _state->adoptBattery(battery);
  return battery;
}

void IFleet::addBattery(IStaticBattery* battery) {
  battery->setFleet(this);
  battery->setDamage(0);
  _batteries.push_front(battery);
}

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
  irr::core::vector3df direction(0.f, 0.f, -0.01f);
  direction.rotateXZBy(angle);
  return addBullet(meshPath, direction);
}

void IFleet::updateBatteries(const irr::u32& elapsedMs) {
  for (IStaticBattery* battery : _batteries) {
    if (battery->isFinished())
      battery->hide();
    else
      battery->update(elapsedMs);
  }
}

void IFleet::SPackedFleet::pack(const TBatteryList& batteries) {
  Positions.clear();
  Radii.clear();
  Batteries.clear();
  for (IStaticBattery* battery : batteries) {
    Positions.push_back(battery->getPosition());
    Radii.push_back(battery->getRadius());
    Batteries.push_back(battery);
  }
}

bool IFleet::collideWith(IFleet& other) {
  _packedOwn.pack(_batteries);
  _packedOther.pack(other._batteries);
  const std::size_t ownCount = _packedOwn.Batteries.size();
  const std::size_t otherCount = _packedOther.Batteries.size();
  const irr::core::vector3df* ownAt = _packedOwn.Positions.data();
  const irr::f32* ownRadius = _packedOwn.Radii.data();
  const irr::core::vector3df* otherAt = _packedOther.Positions.data();
  const irr::f32* otherRadius = _packedOther.Radii.data();
  for (std::size_t a = 0; a < ownCount; ++a)
    for (std::size_t b = 0; b < otherCount; ++b)
      // As the other fleet's battery's collidesWith this fleet's would answer.
      if (IStaticBattery::overlaps(otherAt[b], otherRadius[b], ownAt[a], ownRadius[a])) {
        onCollision(_packedOwn.Batteries[a], _packedOther.Batteries[b]);
        return true;
      }
  return false;
}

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
    try {
      cvn::Logger::log(cvn::Notice) << "Killing static battery [" << battery << "]";
    } catch (const std::exception&) {
    }
  }
}

void IFleet::clearDeadBatteries() {
  for (TBatteryList& pool : _deadBatteries)
    pool.clear();
}

void IFleet::forgetDeadBatteries(const std::vector<IStaticBattery*>& batteries) {
  for (TBatteryList& pool : _deadBatteries)
    pool.remove_if([&batteries](IStaticBattery* battery) {
      return std::find(batteries.begin(), batteries.end(), battery) != batteries.end();
    });
}

const IFleet::TBatteryList& IFleet::getDeadBatteries(const EBatteryType& type) { return _deadBatteries[type]; }
