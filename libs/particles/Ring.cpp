/*
 * Spreads positions evenly over a flat ring and gives its plane's normal everywhere. setNormal
 * builds two unit axes in that plane, which generatePosition combines with a random angle and
 * radius, so the three vectors must change together.
 */
#include "particles/Ring.h"

#include "particles/Random.h"

#include <cmath>
#include <utility>

namespace SPK {

Ring::Ring(const Vector3D& position, const Vector3D& normal, float minRadius, float maxRadius) : Zone(position) {
  setNormal(normal);
  setRadius(minRadius, maxRadius);
}

void Ring::setNormal(const Vector3D& normal) {
  _normal = normal;
  // A normal too short to give a direction is replaced by the Y axis.
  if (_normal.getLengthSQ() < 1e-12f)
    _normal.set(0.0f, 1.0f, 0.0f);
  _normal.normalize();
  // The helper axis must not be nearly parallel to the normal, or the cross product would vanish.
  // A normal of (1, 0, 0) therefore takes the Y axis, giving the tangent (0, 0, 1).
  const Vector3D other = std::fabs(_normal.X) < 0.9f ? Vector3D(1.0f, 0.0f, 0.0f) : Vector3D(0.0f, 1.0f, 0.0f);
  _tangent = _normal.crossProduct(other).normalize();
  _bitangent = _normal.crossProduct(_tangent);
}

void Ring::setRadius(float minRadius, float maxRadius) {
  _minRadius = std::fabs(minRadius);
  _maxRadius = std::fabs(maxRadius);
  if (_minRadius > _maxRadius)
    std::swap(_minRadius, _maxRadius);
}

Vector3D Ring::generatePosition(bool) const {
  // Uniform over the annulus' area.
  const float r2min = _minRadius * _minRadius;
  // Area grows with the squared radius, so the square is drawn uniformly. For radii 0 and 2, the
  // middle draw of 2 gives about 1.41, a circle with half the area.
  const float radius = std::sqrt(random(r2min, _maxRadius * _maxRadius));
  const float angle = random(0.0f, 6.2831853f);
  return getPosition() + (_tangent * std::cos(angle) + _bitangent * std::sin(angle)) * radius;
}

Vector3D Ring::computeNormal(const Vector3D&) const { return _normal; }

Object* Ring::clone(CopyContext& context) const {
  Ring* copy = new Ring(*this);
  context.remember(this, copy);
  return copy;
}

} // namespace SPK
