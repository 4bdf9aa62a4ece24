/*
 * Gives each particle the default vector as its direction, wherever it is born.
 */
#include "particles/StaticEmitter.h"

namespace SPK {

Object* StaticEmitter::clone(CopyContext& context) const {
  StaticEmitter* copy = new StaticEmitter(*this);
  context.remember(this, copy);
  // Runs after remember, so a child that leads back to this emitter finds the copy.
  copy->copyChildren(context);
  return copy;
}

Vector3D StaticEmitter::generateDirection(const Vector3D&) const { return Vector3D(); }

} // namespace SPK
