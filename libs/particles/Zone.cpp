/*
 * Draws the height z and the angle evenly, which spreads directions evenly over the unit sphere.
 */
#include "particles/Zone.h"

#include "particles/Random.h"

#include <cmath>

namespace SPK {

Vector3D randomDirection() {
  const float z = random(-1.0f, 1.0f);
  const float angle = random(0.0f, 6.2831853f);
  const float r = std::sqrt(1.0f - z * z);
  return Vector3D(r * std::cos(angle), r * std::sin(angle), z);
}

} // namespace SPK
