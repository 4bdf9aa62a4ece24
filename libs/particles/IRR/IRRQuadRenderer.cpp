#include "particles/IRR/IRRQuadRenderer.h"

#include "particles/Wide.h"

#include <cmath>

namespace SPK {
namespace IRR {

IRRQuadRenderer::IRRQuadRenderer(irr::IrrlichtDevice* device, float scaleX, float scaleY) : IRRRenderer(device) {
  setScale(scaleX, scaleY);
}

void IRRQuadRenderer::setScale(float scaleX, float scaleY) {
  _scaleX = scaleX;
  _scaleY = scaleY;
}

void IRRQuadRenderer::setAtlasDimensions(unsigned x, unsigned y) {
  _atlasX = x > 0 ? x : 1;
  _atlasY = y > 0 ? y : 1;
}

Object* IRRQuadRenderer::clone(CopyContext& context) const {
  IRRQuadRenderer* copy = new IRRQuadRenderer(*this);
  context.remember(this, copy);
  return copy;
}

namespace {

//! Replaces the angles in values by their sines and writes their cosines; a
//! polynomial on the angle brought into [-pi, pi] (error below 1e-4), so that
//! the loop vectorises.
SPK_WIDE void sinCos(float* __restrict values, float* __restrict cosines, unsigned n) {
  const float twoPi = 6.28318531f;
  for (unsigned i = 0; i < n; ++i) {
    const float turns = values[i] * (1.0f / twoPi);
    const float whole = static_cast<float>(static_cast<int>(turns + (turns >= 0.0f ? 0.5f : -0.5f)));
    const float x = (turns - whole) * twoPi;
    const float x2 = x * x;
    values[i] =
        x * (1.0f + x2 * (-1.0f / 6 +
                          x2 * (1.0f / 120 +
                                x2 * (-1.0f / 5040 +
                                      x2 * (1.0f / 362880 + x2 * (-1.0f / 39916800 + x2 * (1.0f / 6227020800.0f)))))));
    cosines[i] =
        1.0f +
        x2 * (-0.5f + x2 * (1.0f / 24 +
                            x2 * (-1.0f / 720 + x2 * (1.0f / 40320 +
                                                      x2 * (-1.0f / 3628800 + x2 * (1.0f / 479001600 +
                                                                                    x2 * (-1.0f / 87178291200.0f)))))));
  }
}

inline Vector3D unitOr(const Vector3D& v, const Vector3D& fallback) {
  const float lengthSq = v.getLengthSQ();
  return lengthSq > 1e-12f ? v * (1.0f / std::sqrt(lengthSq)) : fallback;
}

//! The half diagonals a = u h - r w and b = u h + r w of quads whose right and
//! up sides (in the world) are right and up, turned by their angles when
//! cosines is not null; w and h are the size times halfX and halfY.
SPK_WIDE void facingCorners(const Vector3D& right, const Vector3D& up, const float* __restrict size,
                            const float* __restrict cosines, const float* __restrict sines, float halfX, float halfY,
                            SRows3 a, SRows3 b, unsigned n) {
  const float rx = right.X, ry = right.Y, rz = right.Z, ux = up.X, uy = up.Y, uz = up.Z;
  float* __restrict ax = a.X;
  float* __restrict ay = a.Y;
  float* __restrict az = a.Z;
  float* __restrict bx = b.X;
  float* __restrict by = b.Y;
  float* __restrict bz = b.Z;
  for (unsigned i = 0; i < n; ++i) {
    const float c = cosines ? cosines[i] : 1.0f;
    const float s = cosines ? sines[i] : 0.0f;
    const float w = size[i] * halfX;
    const float h = size[i] * halfY;
    // The turned right side is r c + u s, the turned up side u c - r s.
    const float wrx = (rx * c + ux * s) * w, wry = (ry * c + uy * s) * w, wrz = (rz * c + uz * s) * w;
    const float hux = (ux * c - rx * s) * h, huy = (uy * c - ry * s) * h, huz = (uz * c - rz * s) * h;
    ax[i] = hux - wrx;
    ay[i] = huy - wry;
    az[i] = huz - wrz;
    bx[i] = hux + wrx;
    by[i] = huy + wry;
    bz[i] = huz + wrz;
  }
}

} // namespace

void IRRQuadRenderer::fill(const Group& group, const SRenderContext& context) const {
  const unsigned n = group.getNbParticles();
  if (n == 0)
    return;
  const Model* model = group.getModel();
  const bool rotated = model && model->isEnabled(PARAM_ANGLE);
  const unsigned cells = _atlasX * _atlasY;
  const bool atlas = cells > 1;

  // Rows: ratio, size, sines, cosines, atlas index, centres (3), half diagonals (6).
  const SScratch scratch = computeRatiosAndColors(group, 13);
  const float* ratio = scratch.row(0);
  float* size = scratch.row(1);
  float* sines = scratch.row(2);
  float* cosines = scratch.row(3);
  float* index = scratch.row(4);
  const SRows3 centre{scratch.row(5), scratch.row(6), scratch.row(7)};
  const SRows3 a{scratch.row(8), scratch.row(9), scratch.row(10)};
  const SRows3 b{scratch.row(11), scratch.row(12), scratch.row(13)};
  group.computeParam(PARAM_SIZE, ratio, size);
  if (rotated) {
    group.computeParam(PARAM_ANGLE, ratio, sines);
    sinCos(sines, cosines, n);
  }
  if (atlas)
    group.computeParam(PARAM_TEXTURE_INDEX, ratio, index);

  const SWorld world(context.World);
  worldPositions(world, group, centre);
  const float halfX = 0.5f * _scaleX, halfY = 0.5f * _scaleY;
  if (_orientation == DIRECTION_ALIGNED) {
    // Up along the velocity, in the particles' space, then into the world.
    const float* vx = group.getVelocitiesX();
    const float* vy = group.getVelocitiesY();
    const float* vz = group.getVelocitiesZ();
    for (unsigned i = 0; i < n; ++i) {
      Vector3D u = unitOr(Vector3D(vx[i], vy[i], vz[i]), context.CameraUp);
      Vector3D r = unitOr(u.crossProduct(context.CameraLook), context.CameraRight);
      if (rotated) {
        const Vector3D turnedRight = r * cosines[i] + u * sines[i];
        u = u * cosines[i] - r * sines[i];
        r = turnedRight;
      }
      const Vector3D wr = world.vector(r) * (size[i] * halfX);
      const Vector3D hu = world.vector(u) * (size[i] * halfY);
      a.X[i] = hu.X - wr.X;
      a.Y[i] = hu.Y - wr.Y;
      a.Z[i] = hu.Z - wr.Z;
      b.X[i] = hu.X + wr.X;
      b.Y[i] = hu.Y + wr.Y;
      b.Z[i] = hu.Z + wr.Z;
    }
  } else {
    Vector3D right = context.CameraRight;
    Vector3D up = context.CameraUp;
    if (_orientation == FIXED_ORIENTATION) {
      up = unitOr(_up, context.CameraUp);
      right = unitOr(up.crossProduct(_look), context.CameraRight);
      up = unitOr(_look.crossProduct(right), up);
    }
    facingCorners(world.vector(right), world.vector(up), size, rotated ? cosines : nullptr, sines, halfX, halfY, a, b,
                  n);
  }

  SBatch& quads = batch(0, materialFor(context), irr::scene::EPT_TRIANGLES);
  irr::video::S3DVertex* out = extend(quads, static_cast<size_t>(n) * 4);
  const irr::u32* colors = scratch.Colors;
  const float cellU = 1.0f / static_cast<float>(_atlasX);
  const float cellV = 1.0f / static_cast<float>(_atlasY);
  const float lastCell = static_cast<float>(cells - 1);
  const float columns = static_cast<float>(_atlasX);
  const float perColumn = 1.0f / columns;
  for (unsigned i = 0; i < n; ++i, out += 4) {
    const float cx = centre.X[i], cy = centre.Y[i], cz = centre.Z[i];
    const float ax = a.X[i], ay = a.Y[i], az = a.Z[i];
    const float bx = b.X[i], by = b.Y[i], bz = b.Z[i];
    out[0].Pos.set(cx + ax, cy + ay, cz + az);
    out[1].Pos.set(cx + bx, cy + by, cz + bz);
    out[2].Pos.set(cx - ax, cy - ay, cz - az);
    out[3].Pos.set(cx - bx, cy - by, cz - bz);
    const irr::video::SColor color(colors[i]);
    out[0].Color = out[1].Color = out[2].Color = out[3].Color = color;
    if (atlas) {
      // Clamped before the truncation (the same for whole bounds); the row comes
      // from the middle of the cell, far from any rounding.
      const float x = index[i];
      const int cell = static_cast<int>(x > 0.0f ? (x < lastCell ? x : lastCell) : 0.0f);
      const int row = static_cast<int>((static_cast<float>(cell) + 0.5f) * perColumn);
      const int column = cell - row * static_cast<int>(_atlasX);
      const float u0 = static_cast<float>(column) / columns;
      const float v0 = static_cast<float>(row) / static_cast<float>(_atlasY);
      const float u1 = u0 + cellU;
      const float v1 = v0 + cellV;
      out[0].TCoords.set(u0, v0);
      out[1].TCoords.set(u1, v0);
      out[2].TCoords.set(u1, v1);
      out[3].TCoords.set(u0, v1);
    }
  }
}

} // namespace IRR
} // namespace SPK
