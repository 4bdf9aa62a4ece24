/*
 * A zone reduced to its position: every generated position is that point, and each normal is drawn
 * afresh at random.
 */
#include "particles/Point.h"

namespace SPK {

Vector3D Point::generatePosition(bool) const { return getPosition(); }

Vector3D Point::computeNormal(const Vector3D&) const { return randomDirection(); }

Object* Point::clone(CopyContext& context) const {
  Point* copy = new Point(*this);
  context.remember(this, copy);
  return copy;
}

} // namespace SPK
