#ifndef IVROMEL_PARTICLES_RING_H
#define IVROMEL_PARTICLES_RING_H

#include "particles/Zone.h"

namespace SPK {

//! A flat ring (annulus) around a centre, in the plane perpendicular to its normal.
class Ring : public Zone {
public:
  static Ring* create(const Vector3D& position = Vector3D(), const Vector3D& normal = Vector3D(0.0f, 1.0f, 0.0f),
                      float minRadius = 0.0f, float maxRadius = 1.0f) {
    return new Ring(position, normal, minRadius, maxRadius);
  }

  const Vector3D& getNormal() const { return _normal; }
  float getMinRadius() const { return _minRadius; }
  float getMaxRadius() const { return _maxRadius; }
  void setNormal(const Vector3D& normal);
  void setRadius(float minRadius, float maxRadius);

  //! A ring has no inside: full or not, points are spread over its area.
  Vector3D generatePosition(bool full) const override;
  Vector3D computeNormal(const Vector3D& point) const override;
  Object* clone(CopyContext& context) const override;

private:
  Ring(const Vector3D& position, const Vector3D& normal, float minRadius, float maxRadius);
  Ring(const Ring&) = default;

  Vector3D _normal;
  Vector3D _tangent;
  Vector3D _bitangent;
  float _minRadius = 0.0f;
  float _maxRadius = 1.0f;
};

} // namespace SPK

#endif
