/*
 * Works out how many particles an emitter owes for a time step, and where and how fast a new one
 * starts; the direction comes from the derived class through generateDirection.
 */
#include "particles/Emitter.h"

#include "particles/Random.h"

#include <utility>

namespace SPK {

unsigned long Emitter::_tanksSet = 0;

Emitter::Emitter(const Emitter& other)
    : Object(other), _zone(other._zone), _full(other._full), _flow(other._flow), _tank(other._tank),
      _forceMin(other._forceMin), _forceMax(other._forceMax), _fraction(other._fraction) {}

Emitter::~Emitter() { release(_zone); }

void Emitter::copyChildren(CopyContext& context) { _zone = hold(context.child(_zone)); }

void Emitter::setForce(float min, float max) {
  if (min > max)
    std::swap(min, max);
  _forceMin = min;
  _forceMax = max;
}

void Emitter::setZone(Zone* zone, bool full) {
  // Held before the old zone is released, so setting the same zone again cannot drop its last
  // hold.
  hold(zone);
  release(_zone);
  _zone = zone;
  _full = full;
}

unsigned Emitter::updateNumber(float dt) {
  if (_tank == 0)
    return 0;
  unsigned number = 0;
  if (_flow < 0.0f) {
    number = _tank > 0 ? static_cast<unsigned>(_tank) : 0;
  } else {
    // The part below one particle is carried over: a flow of 10 at dt 0.25 gives 2, then 3.
    _fraction += _flow * dt;
    number = static_cast<unsigned>(_fraction);
    _fraction -= static_cast<float>(number);
  }
  if (_tank > 0) {
    if (number > static_cast<unsigned>(_tank))
      number = static_cast<unsigned>(_tank);
    _tank -= static_cast<int>(number);
  }
  return number;
}

void Emitter::generate(Vector3D& position, Vector3D& velocity) const {
  position = _zone ? _zone->generatePosition(_full) : Vector3D();
  velocity = generateDirection(position) * random(_forceMin, _forceMax);
}

} // namespace SPK
