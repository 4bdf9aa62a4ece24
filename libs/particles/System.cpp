/*
 * Advances a set of groups by the time passed and reports whether any is still alive. The time is
 * first clamped, then either used as one step or gathered and cut into steps, and handed to the
 * groups with the world transform. The clamp and step settings are static, so they apply to every
 * system at once. Each group listed holds one reference, given back by the destructor.
 */
#include "particles/System.h"

#include <matrix4.h>

#include <algorithm>
#include <cmath>

namespace SPK {

bool System::_clampEnabled = false;
float System::_clampStep = 1.0f;
System::EStepMode System::_stepMode = System::STEP_REAL;
float System::_minStep = 0.0f;
float System::_maxStep = 0.0f;

System::~System() {
  for (Group* group : _groups)
    release(group);
}

void System::setClampStep(bool enable, float clamp) {
  _clampEnabled = enable;
  _clampStep = std::fabs(clamp);
}

void System::useAdaptiveStep(float minStep, float maxStep) {
  minStep = std::fabs(minStep);
  maxStep = std::fabs(maxStep);
  if (minStep > maxStep)
    std::swap(minStep, maxStep);
  _stepMode = STEP_ADAPTIVE;
  _minStep = minStep;
  _maxStep = maxStep;
}

void System::useRealStep() { _stepMode = STEP_REAL; }

void System::addGroup(Group* group) {
  // A group listed twice would be stepped twice per update.
  if (!group || std::find(_groups.begin(), _groups.end(), group) != _groups.end())
    return;
  _groups.push_back(hold(group));
}

void System::copyGroups(const System& other, CopyContext& context) {
  for (Group* group : other._groups)
    _groups.push_back(hold(context.child(group)));
}

unsigned System::getNbParticles() const {
  unsigned total = 0;
  for (const Group* group : _groups)
    total += group->getNbParticles();
  return total;
}

bool System::hasParticles() const {
  for (const Group* group : _groups)
    if (group->hasParticles())
      return true;
  return false;
}

bool System::updateParticles(float deltaTime) {
  if (deltaTime < 0.0f)
    deltaTime = 0.0f;
  if (_clampEnabled && deltaTime > _clampStep)
    deltaTime = _clampStep;
  if (_stepMode == STEP_REAL)
    return step(deltaTime, 1);
  _pending += deltaTime;
  // Time too short for a step stays pending: with a minimum of 0.03, a first 0.02 waits and a
  // second makes a step of 0.04.
  if (_pending < _minStep)
    return isAlive();
  // Rounding up keeps dt within the maximum: 0.05 pending with a maximum of 0.02 gives 3 steps of
  // about 0.0167.
  const float steps = _maxStep > 0.0f ? std::ceil(_pending / _maxStep) : 1.0f;
  const float dt = _pending / steps;
  // Groups do not act on each other: each takes all its steps in turn.
  _pending = 0.0f;
  return step(dt, static_cast<unsigned>(steps));
}

bool System::step(float dt, unsigned steps) {
  const irr::core::matrix4* world = getWorldTransform();
  bool alive = false;
  // The update stands left of the || so that it runs even after an earlier group reported alive.
  for (Group* group : _groups)
    alive = group->updateParticles(dt, steps, world) || alive;
  return alive;
}

bool System::isAlive() const {
  for (const Group* group : _groups)
    if (group->isAlive())
      return true;
  return false;
}

} // namespace SPK
