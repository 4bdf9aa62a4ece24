/*
 * Generates positions on a sphere's surface or throughout its volume, with normals pointing away
 * from the centre.
 */
#include "particles/Sphere.h"

#include "particles/Random.h"

#include <cmath>

namespace SPK {

Vector3D Sphere::generatePosition(bool full) const {
  // Volume grows with the cube of the radius, so the cube root evens out the density: a draw of
  // 0.125 gives half the radius, which encloses an eighth of the volume.
  const float distance = full ? _radius * std::cbrt(random01()) : _radius;
  return getPosition() + randomDirection() * distance;
}

Vector3D Sphere::computeNormal(const Vector3D& point) const {
  Vector3D normal = point - getPosition();
  // At the centre no direction is outward, so any will do.
  if (normal.getLengthSQ() < 1e-12f)
    return randomDirection();
  return normal.normalize();
}

Object* Sphere::clone(CopyContext& context) const {
  Sphere* copy = new Sphere(*this);
  context.remember(this, copy);
  return copy;
}

} // namespace SPK
