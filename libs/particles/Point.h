#ifndef IVROMEL_PARTICLES_POINT_H
#define IVROMEL_PARTICLES_POINT_H

#include "particles/Zone.h"

namespace SPK {

class Point : public Zone {
public:
  static Point* create(const Vector3D& position = Vector3D()) { return new Point(position); }

  Vector3D generatePosition(bool full) const override;
  //! A point has no surface: its normal points anywhere.
  Vector3D computeNormal(const Vector3D& point) const override;
  Object* clone(CopyContext& context) const override;

private:
  explicit Point(const Vector3D& position) : Zone(position) {}
  Point(const Point&) = default;
};

} // namespace SPK

#endif
