#ifndef IVROMEL_PARTICLES_ZONE_H
#define IVROMEL_PARTICLES_ZONE_H

#include "particles/Object.h"

namespace SPK {

//! A uniformly distributed unit vector, from two draws of the engine's random generator.
Vector3D randomDirection();

//! A region particles are born in (or, for a modifier, a position they are drawn to).
class Zone : public Object {
public:
  const Vector3D& getPosition() const { return _position; }
  void setPosition(const Vector3D& position) { _position = position; }

  //! A random point of the zone: anywhere inside when full, on its border otherwise.
  virtual Vector3D generatePosition(bool full) const = 0;
  //! The unit normal of the zone at a point.
  virtual Vector3D computeNormal(const Vector3D& point) const = 0;

protected:
  explicit Zone(const Vector3D& position) : _position(position) {}

private:
  Vector3D _position;
};

} // namespace SPK

#endif
