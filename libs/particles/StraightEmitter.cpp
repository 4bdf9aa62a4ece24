/*
 * Emits along a stored direction, which is normalised once when it is set rather than at each
 * birth.
 */
#include "particles/StraightEmitter.h"

namespace SPK {

Object* StraightEmitter::clone(CopyContext& context) const {
  StraightEmitter* copy = new StraightEmitter(*this);
  context.remember(this, copy);
  copy->copyChildren(context);
  return copy;
}

void StraightEmitter::setDirection(const Vector3D& direction) {
  _direction = direction;
  // Only the direction counts, not the length given: (0, 3, 4) is kept as (0, 0.6, 0.8).
  _direction.normalize();
}

Vector3D StraightEmitter::generateDirection(const Vector3D&) const { return _direction; }

} // namespace SPK
