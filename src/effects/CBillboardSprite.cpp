/*
 * Animates a billboard by scaling its texture matrix to one cell of the sheet and moving it from
 * cell to cell; load() must succeed before update() has a grid to work with.
 */
#include "effects/CBillboardSprite.h"

#include <IBillboardSceneNode.h>
#include <ITexture.h>

CBillboardSprite::CBillboardSprite(irr::scene::IBillboardSceneNode* billboard) : _billboard(billboard) {
  if (_billboard)
    _billboard->grab();
}

CBillboardSprite::~CBillboardSprite() {
  if (_billboard) {
    // Leaves the scene first; the drop then gives back the reference taken in the constructor.
    _billboard->remove();
    _billboard->drop();
  }
}

bool CBillboardSprite::load(irr::video::ITexture* texture, const irr::s32& columns, const irr::s32& rows) {
  if (!ISprite::load(texture, columns, rows))
    return false;
  _billboard->setMaterialTexture(0, texture);
  _billboard->setSize(irr::core::dimension2d<irr::f32>(3.f, 3.f));
  _billboard->setMaterialType(irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL);
  _billboard->setMaterialFlag(irr::video::EMF_LIGHTING, false);
  irr::core::matrix4& m = _billboard->getMaterial(0).getTextureMatrix(0);
  m.setTextureTranslate(0.f, 0.f);
  // With 4 columns and 2 rows, one frame covers 0.25 by 0.5 of the sheet.
  m.setTextureScale(1.f / _framesX, 1.f / _framesY);
  m[1] = 0.f;
  m[4] = 0.f;
  return true;
}

bool CBillboardSprite::update(const irr::u32& elapsed) {
  irr::s32 a = 0, b = 0;
  // Here a is the row and b the column.
  if (gridPosition(_currentFrame, a, b))
    _billboard->getMaterial(0).getTextureMatrix(0).setTextureTranslate(static_cast<irr::f32>(b) / _framesX,
                                                                       static_cast<irr::f32>(a) / _framesY);
  return ISprite::update(elapsed);
}
