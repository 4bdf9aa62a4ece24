/*
 * Keeps a battery's combat state around a scene node that holds its position and rotation.
 * Targeting is a two-way link: the battery points at its target and the target lists it among its
 * trackers, so both sides must change together. The destructor and kill undo the links in both
 * directions. Moves record the old position first, and velocity and prediction come from that
 * difference. A node must be set before init, update or any move.
 */
#include "entities/IStaticBattery.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "entities/Arena.h"

#include <IAnimatedMesh.h>
#include <IAnimatedMeshSceneNode.h>
#include <lua.hpp>

#include <algorithm>
#include <cassert>

IStaticBattery::IStaticBattery()
    : _node(nullptr), _target(nullptr), _radius(0.f), _updatesOutside(0), _fleet(nullptr), _turnRate(5.f),
      _scoreValue(0), _trackers(), _previousPosition(0.f, 0.f, 0.f), _damage(0), _life(-1), _inArena(true) {}

IStaticBattery::~IStaticBattery() {
  // Nobody may keep a pointer to a battery that is gone.
  for (IStaticBattery* missile : _trackers)
    if (missile->_target == this)
      missile->dropTarget();
  if (_target)
    _target->_trackers.remove(this);
}

irr::f32 IStaticBattery::getRadius() const { return _radius; }

irr::s32 IStaticBattery::getLife() const { return _life; }

irr::f32 IStaticBattery::getScoreValue() const { return static_cast<irr::f32>(_scoreValue); }

void IStaticBattery::hide() { _node->setVisible(false); }

void IStaticBattery::onCollision() { _node->setVisible(false); }

bool IStaticBattery::update(const irr::u32&) {
  checkArena();
  return true;
}

// The counter follows the result of the previous check: the update in which a battery leaves the
// arena keeps it at 0, the next one outside makes it 1. Height (Y) is not tested, and a battery
// exactly on a bound is inside.
void IStaticBattery::checkArena() {
  if (!_inArena)
    ++_updatesOutside;
  const irr::core::vector3df at = _node->getPosition();
  if (at.X >= ArenaLowerBound && at.X <= ArenaBound && at.Z >= -ArenaDepth && at.Z <= ArenaDepth) {
    _inArena = true;
    _updatesOutside = 0;
  } else {
    _inArena = false;
  }
}

void IStaticBattery::kill() {
  for (IStaticBattery* missile : _trackers)
    missile->setTarget(nullptr);
  // The missiles lose their target for good and fly straight on: the killed
  // battery may be recycled or deleted.
  for (IStaticBattery* missile : _trackers)
    if (missile->_target == this)
      missile->dropTarget();
  // Cleared only after the loops. dropTarget leaves this list alone, whereas removeTracker inside
  // a loop would erase the element being visited.
  _trackers.clear();
  if (_target) {
    _target->removeTracker(this);
    // No longer among the target's trackers, the battery must not keep pointing
    // at it: the target may be recycled or deleted without telling it.
    dropTarget();
  }
  _node->setVisible(false);
}

void IStaticBattery::init(irr::scene::IAnimatedMesh* mesh, const irr::f32& radius, const irr::s32& life,
                          const irr::s32& damage, const irr::s32& scoreValue) {
  _radius = radius;
  _life = life;
  _damage = damage;
  _scoreValue = scoreValue;
  _node->setMesh(mesh);
  _inArena = false;
  _updatesOutside = 0;
}

irr::core::vector3df IStaticBattery::getPosition() const { return _node->getPosition(); }

irr::core::vector3df IStaticBattery::getRotation() const { return _node->getRotation(); }

void IStaticBattery::setPosition(const irr::core::vector3df& position) {
  // The assertion's text is matched by tools and tests: keep it.
  assert(_node != 0 && "Node not created");
  _previousPosition = _node->getPosition();
  _node->setPosition(position);
}

void IStaticBattery::move(const irr::f32& dx, const irr::f32& dy, const irr::f32& dz) {
  _previousPosition = _node->getPosition();
  _node->setPosition(_previousPosition + irr::core::vector3df(dx, dy, dz));
}

irr::core::vector3df IStaticBattery::getVelocity() const { return getPosition() - _previousPosition; }

// Linear: if the last move went from z 0 to z 2, then 3 steps give 2 + 2 * 3 = 8.
irr::core::vector3df IStaticBattery::predictPosition(const irr::u32& steps) const {
  return getPosition() + getVelocity() * static_cast<irr::f32>(steps);
}

// getRadius is virtual, so a battery whose radius changes is tested with its present one.
bool IStaticBattery::collidesWith(const IStaticBattery& other) const {
  return overlaps(getPosition(), getRadius(), other.getPosition(), other.getRadius());
}

void IStaticBattery::setTarget(IStaticBattery* target) {
  cvn::Logger::log(cvn::Notice) << "Missile tracking battery [" << target << "]";
  if (!target) {
    cvn::Logger::log(cvn::Warning) << "Target battery == null";
    return;
  }
  // The old target's list is left before the new one is joined, so setting the same target twice
  // still leaves a single entry.
  if (_target) {
    cvn::Logger::log(cvn::Warning) << "Already has a target [" << _target << "]";
    _target->removeTracker(this);
  }
  _target = target;
  _target->addTracker(this);
}

void IStaticBattery::addTracker(IStaticBattery* missile) {
  cvn::Logger::log(cvn::Notice) << "Adding Battery [" << this << "] tracked by [" << missile << "]";
  _trackers.push_back(missile);
}

void IStaticBattery::removeTracker(IStaticBattery* missile) {
  cvn::Logger::log(cvn::Notice) << "Missile [" << missile << "] removed";
  _trackers.remove(missile);
}

irr::core::vector3df IStaticBattery::getRotationTo(const irr::core::vector3df& point) const {
  irr::core::vector3df heading = (point - getPosition()).getHorizontalAngle();
  heading.X = 0.f;
  irr::core::vector3df change = heading - getRotation();
  // Takes the short way round: heading 350 minus rotation 10 is 340, which becomes -20.
  if (change.Y > 180.f)
    change.Y -= 360.f;
  else if (change.Y < -180.f)
    change.Y += 360.f;
  return change;
}

void IStaticBattery::aimAtTarget() {
  // The assertion's text is matched by tools and tests: keep it.
  assert(_target != 0);
  irr::core::vector3df change = getRotationTo(_target->getPosition());
  // Only the yaw is limited. The X and Z changes cancel the current pitch and roll, so both become
  // 0 in one call.
  change.Y = std::clamp(change.Y, -_turnRate, _turnRate);
  irr::core::vector3df rotation = change + getRotation();
  // Keeps the yaw within 0 to 360, which the single wrap in getRotationTo relies on: 358 + 5 = 363
  // becomes 3.
  while (rotation.Y < 0.f)
    rotation.Y += 360.f;
  while (rotation.Y > 360.f)
    rotation.Y -= 360.f;
  _node->setRotation(rotation);
}

// Life may fall below 0 and nothing is killed here; getLife tells the result.
IStaticBattery& IStaticBattery::operator-=(const irr::s32& amount) {
  _life -= amount;
  return *this;
}

void IStaticBattery::pushPosition(lua_State* state) const {
  const irr::core::vector3df at = getPosition();
  lua_pushnumber(state, at.X);
  lua_pushnumber(state, at.Y);
  lua_pushnumber(state, at.Z);
}
