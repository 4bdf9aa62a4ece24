#ifndef IVROMEL_PARTICLES_RENDERER_H
#define IVROMEL_PARTICLES_RENDERER_H

#include "particles/Object.h"

namespace SPK {

class Group;

namespace IRR {
class IRRRenderer;
}

//! Draws groups. Settings common to every renderer: blending and the rendering
//! hints (depth write on and alpha test off unless changed).
class Renderer : public Object {
public:
  void setBlending(BlendingMode blending) { _blending = blending; }
  BlendingMode getBlending() const { return _blending; }

  void enableRenderingHint(RenderingHint hint, bool enable);
  bool isRenderingHintEnabled(RenderingHint hint) const { return (_hints & hint) != 0; }

  //! Fragments whose alpha is not above the threshold are dropped while ALPHA_TEST is on.
  void setAlphaTestThreshold(float threshold) { _alphaThreshold = threshold; }
  float getAlphaTestThreshold() const { return _alphaThreshold; }

  //! This renderer as one that draws through the 3D library, or null (cheaper
  //! than a cast for every group drawn).
  virtual const IRR::IRRRenderer* asIRRRenderer() const { return nullptr; }

  //! Whether the renderer takes the steps a group leaves pending while it
  //! draws it (see Group::visitParticles).
  virtual bool takesPendingSteps() const { return false; }

  //! Lets go of a group that goes away or takes another renderer (one waiting
  //! to be drawn, for instance).
  virtual void forget(const Group& group) const { (void)group; }

protected:
  Renderer() = default;
  Renderer(const Renderer&) = default;

private:
  BlendingMode _blending = BLENDING_NONE;
  int _hints = DEPTH_WRITE;
  float _alphaThreshold = 1.0f;
};

} // namespace SPK

#endif
