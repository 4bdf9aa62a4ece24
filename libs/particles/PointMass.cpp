/*
 * Adds an inverse-square pull towards one centre to the particles' velocities; the centre is
 * worked out once per call and the positions are only read.
 */
#include "particles/PointMass.h"

#include <matrix4.h>

#include <cmath>

namespace SPK {

PointMass::PointMass(Zone* zone, ModifierTrigger trigger, float mass, float minDistance)
    : Modifier(zone, trigger), _mass(mass) {
  setMinDistance(minDistance);
}

void PointMass::setMinDistance(float minDistance) { _minDistance = std::fabs(minDistance); }

void PointMass::modify(const SParticleArrays& p, float dt, const irr::core::matrix4* world) const {
  Vector3D centre = getZone() ? getZone()->getPosition() : Vector3D();
  if (world)
    world->transformVect(centre);
  const float pull = _mass * dt;
  const float minSq = _minDistance * _minDistance;
  for (unsigned i = 0; i < p.Count; ++i) {
    const float dx = centre.X - p.PX[i];
    const float dy = centre.Y - p.PY[i];
    const float dz = centre.Z - p.PZ[i];
    float distSq = dx * dx + dy * dy + dz * dz;
    // A particle on the centre has no direction to be pulled in, and the division below needs a
    // distance above zero.
    if (distSq < 1e-12f)
      continue;
    const float invDist = 1.0f / std::sqrt(distSq);
    // Only the strength is limited, since invDist already holds the true distance: with a minimum
    // of 0.05, a particle 0.01 away gets mass / 0.0025.
    if (distSq < minSq)
      distSq = minSq;
    const float factor = pull * invDist / distSq;
    p.VX[i] += dx * factor;
    p.VY[i] += dy * factor;
    p.VZ[i] += dz * factor;
  }
}

Object* PointMass::clone(CopyContext& context) const {
  PointMass* copy = new PointMass(*this);
  context.remember(this, copy);
  copy->copyChildren(context);
  return copy;
}

} // namespace SPK
