#include "particles/IRR/IRRQuadRenderer.h"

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
void sinCos(float* __restrict values, float* __restrict cosines, unsigned n) {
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

struct SQuadInput {
  const float *PX, *PY, *PZ, *VX, *VY, *VZ, *Size, *Cosines, *Sines;
  const irr::u32* Colors;
  float HalfX, HalfY;
};

//! Positions (in the world) and colours of n quads, the orientation's choices
//! made outside the loop. right and up are in the world, except for
//! directional quads, whose axes are found per particle in the particles' space.
template <bool Directional, bool Rotated>
void writeQuads(const SQuadInput& in, const Vector3D& right, const Vector3D& up, const SRenderContext& context,
                const SWorld& world, irr::video::S3DVertex* __restrict out, unsigned n) {
  for (unsigned i = 0; i < n; ++i, out += 4) {
    Vector3D r = right;
    Vector3D u = up;
    if (Directional) {
      u = unitOr(Vector3D(in.VX[i], in.VY[i], in.VZ[i]), context.CameraUp);
      r = unitOr(u.crossProduct(context.CameraLook), context.CameraRight);
    }
    if (Rotated) {
      const float c = in.Cosines[i];
      const float s = in.Sines[i];
      const Vector3D turnedRight = r * c + u * s;
      u = u * c - r * s;
      r = turnedRight;
    }
    if (Directional) {
      r = world.vector(r);
      u = world.vector(u);
    }
    const float w = in.Size[i] * in.HalfX;
    const float h = in.Size[i] * in.HalfY;
    const float rx = r.X * w, ry = r.Y * w, rz = r.Z * w;
    const float ux = u.X * h, uy = u.Y * h, uz = u.Z * h;
    const Vector3D centre = world.point(Vector3D(in.PX[i], in.PY[i], in.PZ[i]));
    const float cx = centre.X, cy = centre.Y, cz = centre.Z;
    out[0].Pos.set(cx - rx + ux, cy - ry + uy, cz - rz + uz);
    out[1].Pos.set(cx + rx + ux, cy + ry + uy, cz + rz + uz);
    out[2].Pos.set(cx + rx - ux, cy + ry - uy, cz + rz - uz);
    out[3].Pos.set(cx - rx - ux, cy - ry - uy, cz - rz - uz);
    const irr::video::SColor color(in.Colors[i]);
    out[0].Color = out[1].Color = out[2].Color = out[3].Color = color;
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

  const SScratch scratch = computeRatiosAndColors(group, 1 + (rotated ? 2 : 0) + (atlas ? 1 : 0));
  const float* ratio = scratch.row(0);
  float* size = scratch.row(1);
  float* cosines = scratch.row(2);
  float* sines = rotated ? scratch.row(3) : cosines;
  float* index = scratch.row(rotated ? 4 : 2);
  group.computeParam(PARAM_SIZE, ratio, size);
  if (rotated) {
    group.computeParam(PARAM_ANGLE, ratio, sines);
    sinCos(sines, cosines, n);
  }
  if (atlas)
    group.computeParam(PARAM_TEXTURE_INDEX, ratio, index);

  Vector3D right = context.CameraRight;
  Vector3D up = context.CameraUp;
  if (_orientation == FIXED_ORIENTATION) {
    up = unitOr(_up, context.CameraUp);
    right = unitOr(up.crossProduct(_look), context.CameraRight);
    up = unitOr(_look.crossProduct(right), up);
  }
  const bool directional = _orientation == DIRECTION_ALIGNED;
  const SWorld world(context.World);
  if (!directional) {
    right = world.vector(right);
    up = world.vector(up);
  }

  const SQuadInput input{group.getPositionsX(),
                         group.getPositionsY(),
                         group.getPositionsZ(),
                         group.getVelocitiesX(),
                         group.getVelocitiesY(),
                         group.getVelocitiesZ(),
                         size,
                         cosines,
                         sines,
                         scratch.Colors,
                         0.5f * _scaleX,
                         0.5f * _scaleY};
  SBatch& quads = batch(0, materialFor(context), irr::scene::EPT_TRIANGLES);
  irr::video::S3DVertex* out = extend(quads, static_cast<size_t>(n) * 4);
  if (directional)
    rotated ? writeQuads<true, true>(input, right, up, context, world, out, n)
            : writeQuads<true, false>(input, right, up, context, world, out, n);
  else
    rotated ? writeQuads<false, true>(input, right, up, context, world, out, n)
            : writeQuads<false, false>(input, right, up, context, world, out, n);

  if (atlas) {
    const float cellU = 1.0f / static_cast<float>(_atlasX);
    const float cellV = 1.0f / static_cast<float>(_atlasY);
    const float lastCell = static_cast<float>(cells - 1);
    const float columns = static_cast<float>(_atlasX);
    const float perColumn = 1.0f / columns;
    for (unsigned i = 0; i < n; ++i, out += 4) {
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
