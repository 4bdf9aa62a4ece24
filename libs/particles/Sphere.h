/*
 * A zone made of a centre, kept by the base class, and a radius.
 */
#ifndef IVROMEL_PARTICLES_SPHERE_H
#define IVROMEL_PARTICLES_SPHERE_H

#include "particles/Zone.h"

namespace SPK {

class Sphere : public Zone {
public:
  static Sphere* create(const Vector3D& position = Vector3D(), float radius = 0.0f) {
    return new Sphere(position, radius);
  }

  float getRadius() const { return _radius; }
  // The sign is dropped, so -2 is stored as 2; the constructor sets its radius through here too,
  // which keeps the rule for new spheres.
  void setRadius(float radius) { _radius = radius < 0.0f ? -radius : radius; }

  Vector3D generatePosition(bool full) const override;
  Vector3D computeNormal(const Vector3D& point) const override;
  Object* clone(CopyContext& context) const override;

private:
  Sphere(const Vector3D& position, float radius) : Zone(position) { setRadius(radius); }
  Sphere(const Sphere&) = default;

  float _radius = 0.0f;
};

} // namespace SPK

#endif
