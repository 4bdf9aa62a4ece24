/*
 * Copies the emitter within a deep copy and draws a direction that does not depend on position.
 */
#include "particles/RandomEmitter.h"

namespace SPK {

Object* RandomEmitter::clone(CopyContext& context) const {
  RandomEmitter* copy = new RandomEmitter(*this);
  context.remember(this, copy);
  copy->copyChildren(context);
  return copy;
}

Vector3D RandomEmitter::generateDirection(const Vector3D&) const { return randomDirection(); }

} // namespace SPK
