/*
 * Draws a unit direction for each birth, evenly spread over the sphere and independent of the
 * birth position.
 */
#include "particles/RandomEmitter.h"

#include "particles/Random.h"

#include <cmath>

namespace SPK {

Object* RandomEmitter::clone(CopyContext& context) const {
  RandomEmitter* copy = new RandomEmitter(*this);
  context.remember(this, copy);
  copy->copyChildren(context);
  return copy;
}

Vector3D RandomEmitter::generateDirection(const Vector3D&) const {
  // A uniform height with a uniform angle covers the sphere evenly; a uniform polar angle would
  // crowd the poles. For z = 0.6, r is 0.8 and the length is 1.
  const float z = random(-1.0f, 1.0f);
  const float angle = random(0.0f, 6.2831853f);
  const float r = std::sqrt(1.0f - z * z);
  return Vector3D(r * std::cos(angle), r * std::sin(angle), z);
}

} // namespace SPK
