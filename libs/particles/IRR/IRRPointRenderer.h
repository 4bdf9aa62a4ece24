#ifndef PARTICLES_IRR_IRRPOINTRENDERER_H
#define PARTICLES_IRR_IRRPOINTRENDERER_H

#include "particles/IRR/IRRRenderer.h"

namespace SPK {
namespace IRR {

//! Draws every particle as a camera-facing square of one size for the whole
//! group (in the particles' space), whatever the particles' own sizes.
class IRRPointRenderer : public IRRRenderer {
public:
  static IRRPointRenderer* create(irr::IrrlichtDevice* device, float size = 1.0f) {
    return new IRRPointRenderer(device, size);
  }

  void setSize(float size) { _size = size; }
  float getSize() const { return _size; }

  Object* clone(CopyContext& context) const override;

protected:
  void fill(const Group& group, const SRenderContext& context, SBuffer& buffer) const override;

private:
  IRRPointRenderer(irr::IrrlichtDevice* device, float size) : IRRRenderer(device), _size(size) {}
  IRRPointRenderer(const IRRPointRenderer&) = default;

  float _size;
};

} // namespace IRR
} // namespace SPK

#endif
