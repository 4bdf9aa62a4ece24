#ifndef IVROMEL_PARTICLES_POINTMASS_H
#define IVROMEL_PARTICLES_POINTMASS_H

#include "particles/Modifier.h"

namespace SPK {

//! Pulls particles towards the position of its zone with an acceleration of
//! mass / distance^2 (negative mass pushes); closer than the minimum distance
//! the pull stays at its value there.
class PointMass : public Modifier {
public:
  PointMass(Zone* zone = nullptr, ModifierTrigger trigger = ALWAYS, float mass = 1.0f, float minDistance = 0.05f);
  static PointMass* create(Zone* zone = nullptr, ModifierTrigger trigger = ALWAYS, float mass = 1.0f,
                           float minDistance = 0.05f) {
    return new PointMass(zone, trigger, mass, minDistance);
  }

  void setMass(float mass) { _mass = mass; }
  float getMass() const { return _mass; }
  void setMinDistance(float minDistance);
  float getMinDistance() const { return _minDistance; }

  void modify(const SParticleArrays& particles, float dt, const irr::core::matrix4* world) const override;
  Object* clone(CopyContext& context) const override;

private:
  PointMass(const PointMass&) = default;

  float _mass;
  float _minDistance = 0.0f;
};

} // namespace SPK

#endif
