#include "particles/IRR/IRRPointRenderer.h"

namespace SPK {
namespace IRR {

Object* IRRPointRenderer::clone(CopyContext& context) const {
  IRRPointRenderer* copy = new IRRPointRenderer(*this);
  context.remember(this, copy);
  return copy;
}

void IRRPointRenderer::fill(const Group& group, const SRenderContext& context, SBuffer& buffer) const {
  const unsigned n = group.getNbParticles();
  if (n == 0)
    return;
  buffer.Params.resize(static_cast<size_t>(4) * group.getCapacity());
  float* red = buffer.Params.data();
  float* green = red + n;
  float* blue = green + n;
  float* alpha = blue + n;
  group.computeParam(PARAM_RED, red);
  group.computeParam(PARAM_GREEN, green);
  group.computeParam(PARAM_BLUE, blue);
  group.computeParam(PARAM_ALPHA, alpha);

  const float half = 0.5f * _size;
  const Vector3D r = context.CameraRight * half;
  const Vector3D u = context.CameraUp * half;
  const Vector3D a = u - r, b = u + r;
  const float* px = group.getPositionsX();
  const float* py = group.getPositionsY();
  const float* pz = group.getPositionsZ();
  irr::video::S3DVertex* out = buffer.Vertices.data();
  for (unsigned i = 0; i < n; ++i, out += 4) {
    const float cx = px[i], cy = py[i], cz = pz[i];
    out[0].Pos.set(cx + a.X, cy + a.Y, cz + a.Z);
    out[1].Pos.set(cx + b.X, cy + b.Y, cz + b.Z);
    out[2].Pos.set(cx - a.X, cy - a.Y, cz - a.Z);
    out[3].Pos.set(cx - b.X, cy - b.Y, cz - b.Z);
    const irr::video::SColor color = toColor(red[i], green[i], blue[i], alpha[i]);
    out[0].Color = out[1].Color = out[2].Color = out[3].Color = color;
  }
}

} // namespace IRR
} // namespace SPK
