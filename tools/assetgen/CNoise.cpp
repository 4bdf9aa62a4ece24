/*
 * Hashes whole-number lattice points to values and blends the eight around a position into smooth
 * noise. Both fractals sum octaves of it through sample, which wraps the lattice in x and y when
 * given periods; value passes 0 for no wrapping. The seed is the only state, so equal arguments
 * give equal results in any order of calls.
 */
#include "CNoise.h"

#include <cmath>

namespace assetgen {

namespace {

// The slope is zero at 0 and 1, so the noise has no creases where cells meet.
float fade(float t) { return t * t * (3.0f - 2.0f * t); }
float mix(float a, float b, float t) { return a + (b - a) * t; }

} // namespace

float CNoise::lattice(int32_t x, int32_t y, int32_t z) const {
  uint32_t h = _seed * 0x9E3779B1u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
  // Rotating between the coordinates makes their order count, so that swapping x and y gives
  // another hash.
  h = (h << 13) | (h >> 19);
  h ^= static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h = (h << 17) | (h >> 15);
  h ^= static_cast<uint32_t>(z) * 0x27D4EB2Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // 24 bits fit a float exactly, and both 0 and 1 can occur.
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

float CNoise::value(float x, float y, float z) const { return sample(x, y, z, 0, 0); }

float CNoise::sample(float x, float y, float z, int32_t periodX, int32_t periodY) const {
  const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  const int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy), iz = static_cast<int32_t>(fz);
  // The remainder of a negative number is negative in C++, hence the second step: with period 12,
  // -1 becomes 11 and 12 becomes 0.
  auto wrap = [](int32_t i, int32_t period) { return period > 0 ? ((i % period) + period) % period : i; };
  const int32_t x0 = wrap(ix, periodX), x1 = wrap(ix + 1, periodX), y0 = wrap(iy, periodY), y1 = wrap(iy + 1, periodY);
  const float tx = fade(x - fx), ty = fade(y - fy), tz = fade(z - fz);
  float plane[2];
  for (int dz = 0; dz < 2; ++dz) {
    const float a = mix(lattice(x0, y0, iz + dz), lattice(x1, y0, iz + dz), tx);
    const float b = mix(lattice(x0, y1, iz + dz), lattice(x1, y1, iz + dz), tx);
    plane[dz] = mix(a, b, ty);
  }
  return mix(plane[0], plane[1], tz);
}

// Dividing by the summed weights, 1.75 for three octaves, keeps the result in [0, 1]. At least one
// octave is required, or this is 0 / 0.
float CNoise::fractal(float x, float y, float z, int octaves) const {
  float sum = 0, amplitude = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += value(x, y, z) * amplitude;
    total += amplitude;
    amplitude *= 0.5f;
    // The uneven factor and the shifts keep the lattices of the octaves from lining up.
    x = x * 2.03f + 17.1f;
    y = y * 2.03f + 5.7f;
    z = z * 2.03f + 11.3f;
  }
  return sum / total;
}

float CNoise::tiledFractal(float x, float y, float z, int octaves, int32_t periodX, int32_t periodY) const {
  // Each octave doubles the frequency exactly and the period with it, so that every octave
  // repeats where the first does.
  float sum = 0, amplitude = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += sample(x, y, z, periodX, periodY) * amplitude;
    total += amplitude;
    amplitude *= 0.5f;
    x = x * 2 + 17;
    y = y * 2 + 5;
    // Nothing has to repeat along z, so it can keep the uneven factor.
    z = z * 2.03f + 11.3f;
    periodX *= 2;
    periodY *= 2;
  }
  return sum / total;
}

} // namespace assetgen
