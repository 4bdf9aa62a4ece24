/*
 * Steers the player's craft and keeps its gun heat. The player's own position and rotation are the
 * master copy: move changes them, and update writes them to the node after blending the craft's
 * description and running the current behaviour. Most calls read the craft, so setWalkyrie must
 * come first, and shooting also needs a fleet. Mode changes are passed on to the craft.
 */
#include "entities/player.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "corvane/logging/LogVector.h"
#include "entities/Arena.h"
#include "entities/CBullet.h"
#include "entities/IWalkyrie.h"
#include "events/SCachedState.h"
#include "IFleet.h"

#include <IAnimatedMeshSceneNode.h>

#include <algorithm>
#include <cassert>

namespace {

const char* const BulletMesh = "models/missile.obj";
// From cold and without cooling, the tenth bullet reaches the maximum of 100.
const irr::f32 HeatPerBullet = 10.f;
const irr::f32 MaxHeat = 100.f;
//! Without a key held the craft levels out this many times as fast as it banks.
const irr::f32 LevellingFactor = 3.f;

} // namespace

CPlayer::CPlayer()
    : _overheated(false), _trackingEnemies(false), _walkyrie(nullptr), _trackedEnemies(), _heat(0.f),
      _position(0.f, 0.f, 0.f), _rotation(0.f, 0.f, 0.f), _behaviour(&CPlayer::noBehaviour) {
  cvn::Logger::log(cvn::Notice) << "construction du joueur";
}

// Follows the blended range, so the collision size changes gradually during a transformation.
irr::f32 CPlayer::getRadius() const { return _walkyrie->range; }

void CPlayer::hide() {}

void CPlayer::onCollision() { cvn::Logger::log(cvn::Notice) << "Player died from collision"; }

bool CPlayer::update(const irr::u32& elapsedMs) {
  _walkyrie->updateDescription();
  // A behaviour that returns true is replaced afterwards, so a successor it sets itself during
  // that call is lost.
  if ((this->*_behaviour)(elapsedMs))
    _behaviour = &CPlayer::noBehaviour;
  // Overwrites whatever was set on the node directly since the last update.
  _node->setRotation(_rotation);
  _node->setPosition(_position);
  return true;
}

void CPlayer::kill() { _damage = 0; }

bool CPlayer::setWalkyrie(IWalkyrie* walkyrie) {
  // The assertion's text is matched by tools and tests: keep it.
  assert(_walkyrie == 0);
  _walkyrie = walkyrie;
  // The node is copied once, so the craft must already have its own.
  _node = walkyrie->getNode();
  return true;
}

irr::scene::IAnimatedMeshSceneNode* CPlayer::getWalkyrieNode() const {
  // The assertion's text is matched by tools and tests: keep it.
  assert(_walkyrie);
  return _walkyrie->getNode();
}

void CPlayer::move(const SCachedState& left, const SCachedState& right, const SCachedState& forward,
                   const SCachedState& backward) {
  // A centred stick leaves the keys in charge, and without a key the craft levels out.
  move(left, right, forward, backward, irr::core::vector2df(0.f, 0.f));
}

void CPlayer::move(const SCachedState& left, const SCachedState& right, const SCachedState& forward,
                   const SCachedState& backward, const irr::core::vector2df& stick) {
  const irr::f32 sideways = _walkyrie->getRate(0);
  const irr::f32 ahead = _walkyrie->getRate(1);
  const irr::f32 roll = _walkyrie->getRate(4);
  irr::f32 limit = 0.f, bankLimit = 0.f;
  _walkyrie->getLimits(limit, bankLimit);

  irr::f32& bank = _rotation.Z;
  const irr::f32 across = std::clamp(stick.X, -1.f, 1.f);
  const irr::f32 along = std::clamp(stick.Y, -1.f, 1.f);
  // Left banks positive, right negative, and left wins if both are held. With roll 2 and bank
  // limit 40, full bank takes 20 calls.
  if (left.isDown()) {
    bank = std::min(bankLimit, bank + roll);
    _position.X = std::max(ArenaLowerBound, _position.X - sideways);
  } else if (right.isDown()) {
    bank = std::max(-bankLimit, bank - roll);
    _position.X = std::min(ArenaBound, _position.X + sideways);
  } else if (across != 0.f) {
    // Banked in proportion to the stick: towards its angle at the turning rate, back from
    // beyond it at the levelling rate.
    const irr::f32 target = -across * bankLimit;
    // The faster rate applies only when easing back on the same side. With limit 40, roll 2 and
    // the stick at 0.5, the target is -20: from 0 the bank goes -2, -4 and so on, but from -40 it
    // goes -34, -28, -22, -20.
    if (bank < target)
      bank = std::min(target, bank + (bank < 0.f && target <= 0.f ? LevellingFactor : 1.f) * roll);
    else if (bank > target)
      bank = std::max(target, bank - (bank > 0.f && target >= 0.f ? LevellingFactor : 1.f) * roll);
    _position.X = std::clamp(_position.X + across * sideways, ArenaLowerBound, ArenaBound);
  } else if (bank > 0.f) {
    // Stops exactly at 0 instead of swinging past it: a bank of 2 less a step of 6 gives 0.
    bank = std::max(0.f, bank - LevellingFactor * roll);
  } else if (bank < 0.f) {
    bank = std::min(0.f, bank + LevellingFactor * roll);
  }

  if (forward.isDown())
    _position.Z = std::min(ArenaDepth, _position.Z + ahead);
  else if (backward.isDown())
    _position.Z = std::max(-ArenaDepth, _position.Z - ahead);
  else if (along != 0.f)
    _position.Z = std::clamp(_position.Z + along * ahead, -ArenaDepth, ArenaDepth);
}

// Mode up wins if both are pressed. The result is the craft's own answer, so a press alone does
// not mean true.
bool CPlayer::changeMode(const SCachedState& modeUp, const SCachedState& modeDown) {
  if (modeUp.isPressed()) {
    cvn::Logger::log(cvn::Notice) << "Mode up";
    return _walkyrie->nextMode();
  }
  if (modeDown.isPressed()) {
    cvn::Logger::log(cvn::Notice) << "Mode down";
    return _walkyrie->previousMode();
  }
  return false;
}

void CPlayer::shoot() {
  assert(_fleet && "Player not in a fleet");
  if (_walkyrie->isTransforming()) {
    cvn::Logger::log(cvn::Warning) << "Cannot shoot beacause model transforming";
    return;
  }
  _heat += HeatPerBullet;
  if (_heat >= MaxHeat) {
    _heat = MaxHeat;
    _overheated = true;
  }
  CBullet* bullet = _fleet->addBullet(BulletMesh, irr::core::vector3df(0.f, 0.f, 1.f));
  // Taken from the player's position, not the node's, so a move made since the last update already
  // counts.
  bullet->setPosition(_position);
  bullet->init(nullptr, 2.f, 0, 5, 0);
  cvn::Logger::log(cvn::Notice) << "bullet shot" << bullet->getPosition() << " isVisible "
                                << bullet->getNode()->isVisible();
}

// An overheated gun recovers only at 0, not just below the maximum: from 100, steps of 30 give 70,
// 40, 10 and 0, and only the last clears the flag. The max yields an exact 0, which makes the
// equality test reliable.
void CPlayer::coolDown(const irr::f32& amount) {
  _heat = std::max(0.f, _heat - amount);
  if (_heat == 0.f)
    _overheated = false;
}

void CPlayer::fireMissile() { cvn::Logger::log(cvn::Notice) << "Firing Missile"; }

void CPlayer::startTrackingEnemies() {
  cvn::Logger::log(cvn::Notice) << "starts tracking enemies";
  _trackingEnemies = true;
  _trackedEnemies.clear();
}

// The list of tracked enemies is kept; only the next start empties it.
void CPlayer::stopTrackingEnemies() {
  cvn::Logger::log(cvn::Notice) << "stop tracking enemies";
  _trackingEnemies = false;
}

// Restores visibility only; position, heat and damage stay as they were.
void CPlayer::respawn() { _node->setVisible(true); }

irr::f32 CPlayer::getModeParameter2() const { return _walkyrie->getRate(2); }

// Returning false keeps it installed, so update can call the behaviour without a null test.
bool CPlayer::noBehaviour(const irr::u32&) { return false; }
