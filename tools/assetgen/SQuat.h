#ifndef IVROMEL_TOOLS_ASSETGEN_SQUAT_H
#define IVROMEL_TOOLS_ASSETGEN_SQUAT_H

#include "SVec3.h"

namespace assetgen {

//! A unit rotation quaternion; rotate() applies it as q v q*.
struct SQuat {
  float W = 1, X = 0, Y = 0, Z = 0;

  static SQuat axisAngle(const SVec3& axis, float degrees) {
    const float half = degrees * 3.14159265358979f / 360.0f;
    const SVec3 a = axis.normalized() * std::sin(half);
    return {std::cos(half), a.X, a.Y, a.Z};
  }

  //! Rotation about x first, then y, then z (angles in degrees).
  static SQuat euler(const SVec3& degrees) {
    return axisAngle({0, 0, 1}, degrees.Z) * axisAngle({0, 1, 0}, degrees.Y) * axisAngle({1, 0, 0}, degrees.X);
  }

  SQuat operator*(const SQuat& o) const {
    return {W * o.W - X * o.X - Y * o.Y - Z * o.Z, W * o.X + X * o.W + Y * o.Z - Z * o.Y,
            W * o.Y - X * o.Z + Y * o.W + Z * o.X, W * o.Z + X * o.Y - Y * o.X + Z * o.W};
  }

  SVec3 rotate(const SVec3& v) const {
    const SVec3 u{X, Y, Z};
    const SVec3 t = u.cross(v) * 2.0f;
    return v + t * W + u.cross(t);
  }
};

} // namespace assetgen

#endif
