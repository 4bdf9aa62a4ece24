#include "particles/IRR/IRRPointRenderer.h"

#include <algorithm>

namespace SPK {
namespace IRR {

Object* IRRPointRenderer::clone(CopyContext& context) const {
  IRRPointRenderer* copy = new IRRPointRenderer(*this);
  context.remember(this, copy);
  return copy;
}

unsigned IRRPointRenderer::verticesPerParticle(const SRenderContext& context) const {
  return context.PointSprites ? 1 : 4;
}

void IRRPointRenderer::fill(const Group& group, const SRenderContext& context, SBuffer& buffer) const {
  const unsigned n = group.getNbParticles();
  if (n == 0)
    return;
  const irr::u32* colors = computeRatiosAndColors(group, 0).Colors;
  const float* px = group.getPositionsX();
  const float* py = group.getPositionsY();
  const float* pz = group.getPositionsZ();
  irr::video::S3DVertex* out = buffer.Vertices.data();

  if (context.PointSprites) {
    for (unsigned i = 0; i < n; ++i) {
      out[i].Pos.set(px[i], py[i], pz[i]);
      out[i].Color = irr::video::SColor(colors[i]);
    }
    return;
  }

  const float half = 0.5f * _size;
  const Vector3D r = context.CameraRight * half;
  const Vector3D u = context.CameraUp * half;
  const Vector3D a = u - r, b = u + r;
  for (unsigned i = 0; i < n; ++i, out += 4) {
    const float cx = px[i], cy = py[i], cz = pz[i];
    out[0].Pos.set(cx + a.X, cy + a.Y, cz + a.Z);
    out[1].Pos.set(cx + b.X, cy + b.Y, cz + b.Z);
    out[2].Pos.set(cx - a.X, cy - a.Y, cz - a.Z);
    out[3].Pos.set(cx - b.X, cy - b.Y, cz - b.Z);
    const irr::video::SColor color(colors[i]);
    out[0].Color = out[1].Color = out[2].Color = out[3].Color = color;
  }
}

void IRRPointRenderer::adjustMaterial(irr::video::SMaterial& material, const SRenderContext& context) const {
  material.Thickness = std::max(1.0f, _size * context.PixelsPerUnit);
}

void IRRPointRenderer::draw(const SRenderContext& context, const irr::video::S3DVertex* vertices,
                            unsigned count) const {
  if (!context.PointSprites) {
    IRRRenderer::draw(context, vertices, count);
    return;
  }
  context.Driver->drawVertexPrimitiveList(vertices, count, nullptr, count, irr::video::EVT_STANDARD,
                                          irr::scene::EPT_POINT_SPRITES, irr::video::EIT_32BIT);
}

} // namespace IRR
} // namespace SPK
