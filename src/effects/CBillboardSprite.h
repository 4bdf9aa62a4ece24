#ifndef IVROMEL_EFFECTS_CBILLBOARDSPRITE_H
#define IVROMEL_EFFECTS_CBILLBOARDSPRITE_H

#include "effects/ISprite.h"

#include <IBillboardSceneNode.h>
#include <ITexture.h>

//! A sprite shown on a billboard in the 3D scene through the billboard's texture matrix.
class CBillboardSprite : public ISprite {
public:
  //! Takes over the billboard: the sprite's destruction removes it from its scene.
  explicit CBillboardSprite(irr::scene::IBillboardSceneNode* billboard);
  ~CBillboardSprite() override;

  //! Also puts the sheet on the billboard, sized 3 x 3, showing one frame of the grid.
  bool load(irr::video::ITexture* texture, const irr::s32& columns, const irr::s32& rows) override;
  //! Shows the current frame on the billboard, then advances the animation.
  bool update(const irr::u32& elapsed) override;

  irr::scene::IBillboardSceneNode* getBillboard() const { return _billboard; }

protected:
  irr::scene::IBillboardSceneNode* _billboard;
};

#endif
