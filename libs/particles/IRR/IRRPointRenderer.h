#ifndef PARTICLES_IRR_IRRPOINTRENDERER_H
#define PARTICLES_IRR_IRRPOINTRENDERER_H

#include "particles/IRR/IRRRenderer.h"

namespace SPK {
namespace IRR {

//! Draws every particle as a camera-facing square of one size for the whole
//! group (in the particles' space), whatever the particles' own sizes: a point
//! sprite (one vertex, sized for the system's distance) where the driver draws
//! them, two triangles elsewhere.
class IRRPointRenderer : public IRRRenderer {
public:
  static IRRPointRenderer* create(irr::IrrlichtDevice* device, float size = 1.0f) {
    return new IRRPointRenderer(device, size);
  }

  void setSize(float size) { _size = size; }
  float getSize() const { return _size; }

  Object* clone(CopyContext& context) const override;

protected:
  unsigned verticesPerParticle(const SRenderContext& context) const override;
  //! The point size in pixels for this view.
  void adjustMaterial(irr::video::SMaterial& material, const SRenderContext& context) const override;
  void fill(const Group& group, const SRenderContext& context, SBuffer& buffer) const override;
  void draw(const SRenderContext& context, const irr::video::S3DVertex* vertices, unsigned count) const override;

private:
  IRRPointRenderer(irr::IrrlichtDevice* device, float size) : IRRRenderer(device), _size(size) {}
  IRRPointRenderer(const IRRPointRenderer&) = default;

  float _size;
};

} // namespace IRR
} // namespace SPK

#endif
