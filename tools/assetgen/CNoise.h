#ifndef IVROMEL_TOOLS_ASSETGEN_CNOISE_H
#define IVROMEL_TOOLS_ASSETGEN_CNOISE_H

#include <cstdint>

namespace assetgen {

//! Deterministic 3D value noise (integer hashing, no global random state).
class CNoise {
public:
  explicit CNoise(uint32_t seed) : _seed(seed) {}

  //! Smooth noise in [0, 1].
  float value(float x, float y, float z) const;
  //! Sum of octaves, normalised to [0, 1].
  float fractal(float x, float y, float z, int octaves) const;
  //! Like fractal, but repeating every periodX along x and periodY along y (whole numbers), for tiles.
  float tiledFractal(float x, float y, float z, int octaves, int32_t periodX, int32_t periodY) const;
  //! A value in [0, 1] for each lattice point.
  float lattice(int32_t x, int32_t y, int32_t z) const;

private:
  //! value, with the lattice wrapped every periodX along x and periodY along y when they are > 0.
  float sample(float x, float y, float z, int32_t periodX, int32_t periodY) const;
  uint32_t _seed;
};

} // namespace assetgen

#endif
