#ifndef IVROMEL_EFFECTS_CPARTICLERECIPE_H
#define IVROMEL_EFFECTS_CPARTICLERECIPE_H

#include "particles/Emitter.h"
#include "particles/Group.h"
#include "particles/IRR/IRRPointRenderer.h"
#include "particles/IRR/IRRQuadRenderer.h"

#include <IrrlichtDevice.h>
#include <ITexture.h>

//! The renderers, emitters and groups of a particle effect with the defaults
//! effects share, so that an effect says only what is its own: renderers that
//! blend additively without writing depth, shared by every copy of the effect
//! (so that the copies are drawn together), and groups whose emitter lets its
//! whole tank go on the first update. Models are written with CModelRecipe.
class CParticleRecipe {
public:
  explicit CParticleRecipe(irr::IrrlichtDevice* device) : _device(device) {}

  //! Camera-facing quads showing the texture.
  SPK::IRR::IRRQuadRenderer* quads(irr::video::ITexture* texture, SPK::BlendingMode blending = SPK::BLENDING_ADD) const;
  //! Camera-facing squares of size units showing the texture.
  SPK::IRR::IRRPointRenderer* points(irr::video::ITexture* texture, float size,
                                     SPK::BlendingMode blending = SPK::BLENDING_ADD) const;

  //! emitter in zone (anywhere inside when full, on its border otherwise), with
  //! speeds between forceMin and forceMax.
  template <typename TEmitter>
  static TEmitter* emitter(TEmitter* emitter, SPK::Zone* zone, bool full = true, float forceMin = 0.0f,
                           float forceMax = 0.0f) {
    emitter->setZone(zone, full);
    emitter->setForce(forceMin, forceMax);
    return emitter;
  }

  //! A group of count particles of the model that the emitter lets go all at
  //! once, drawn by the renderer, under gravity and losing friction of their speed a second.
  static SPK::Group* burst(SPK::Model* model, unsigned count, SPK::Emitter* emitter, SPK::Renderer* renderer,
                           const SPK::Vector3D& gravity = SPK::Vector3D(), float friction = 0.0f);

private:
  //! The settings every renderer of the recipe shares.
  template <typename TRenderer>
  static TRenderer* shared(TRenderer* renderer, irr::video::ITexture* texture, SPK::BlendingMode blending);

  irr::IrrlichtDevice* _device;
};

#endif
