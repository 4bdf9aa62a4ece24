/*
 * Applies the settings that effects have in common to SPK renderers and groups, leaving callers to
 * adjust the returned objects.
 */
#include "effects/CParticleRecipe.h"

template <typename TRenderer>
TRenderer* CParticleRecipe::shared(TRenderer* renderer, irr::video::ITexture* texture, SPK::BlendingMode blending) {
  renderer->setTexture(texture);
  renderer->setBlending(blending);
  renderer->enableRenderingHint(SPK::DEPTH_WRITE, false);
  renderer->setShared(true);
  return renderer;
}

SPK::IRR::IRRQuadRenderer* CParticleRecipe::quads(irr::video::ITexture* texture, SPK::BlendingMode blending) const {
  return shared(SPK::IRR::IRRQuadRenderer::create(_device), texture, blending);
}

SPK::IRR::IRRPointRenderer* CParticleRecipe::points(irr::video::ITexture* texture, float size,
                                                    SPK::BlendingMode blending) const {
  return shared(SPK::IRR::IRRPointRenderer::create(_device, size), texture, blending);
}

SPK::Group* CParticleRecipe::burst(SPK::Model* model, unsigned count, SPK::Emitter* emitter, SPK::Renderer* renderer,
                                   const SPK::Vector3D& gravity, float friction) {
  // A negative flow empties the tank at once. The group's capacity is the same count, so a burst
  // of 15 has room for all 15. Any flow or tank set on the emitter earlier is overwritten.
  emitter->setFlow(-1.0f);
  emitter->setTank(static_cast<int>(count));
  SPK::Group* group = SPK::Group::create(model, count);
  group->addEmitter(emitter);
  group->setRenderer(renderer);
  group->setGravity(gravity);
  group->setFriction(friction);
  return group;
}
