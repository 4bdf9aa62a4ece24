/*
 * Plain value arithmetic on three floats: the operators return new vectors and leave their
 * operands alone, so they chain.
 */
#ifndef IVROMEL_TOOLS_ASSETGEN_SVEC3_H
#define IVROMEL_TOOLS_ASSETGEN_SVEC3_H

#include <cmath>

namespace assetgen {

//! A plain 3D vector (x right, y up, z forward: the 3D library's left-handed axes).
struct SVec3 {
  float X = 0, Y = 0, Z = 0;

  SVec3() = default;
  SVec3(float x, float y, float z) : X(x), Y(y), Z(z) {}

  SVec3 operator+(const SVec3& o) const { return {X + o.X, Y + o.Y, Z + o.Z}; }
  SVec3 operator-(const SVec3& o) const { return {X - o.X, Y - o.Y, Z - o.Z}; }
  SVec3 operator*(float s) const { return {X * s, Y * s, Z * s}; }
  SVec3 operator*(const SVec3& o) const { return {X * o.X, Y * o.Y, Z * o.Z}; }
  float dot(const SVec3& o) const { return X * o.X + Y * o.Y + Z * o.Z; }
  SVec3 cross(const SVec3& o) const { return {Y * o.Z - Z * o.Y, Z * o.X - X * o.Z, X * o.Y - Y * o.X}; }
  float length() const { return std::sqrt(dot(*this)); }
  // A zero vector comes back as it is, since there is no direction to scale and dividing by its
  // length would give NaN.
  SVec3 normalized() const {
    const float l = length();
    return l > 0 ? *this * (1.0f / l) : *this;
  }
};

// t is not clamped: 0 gives a, 1 gives b and 1.5 goes half the distance beyond b.
inline SVec3 lerp(const SVec3& a, const SVec3& b, float t) { return a + (b - a) * t; }

} // namespace assetgen

#endif
