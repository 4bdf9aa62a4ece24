#ifndef IVROMEL_EFFECTS_C2DSPRITE_H
#define IVROMEL_EFFECTS_C2DSPRITE_H

#include "effects/ISprite.h"

#include <IVideoDriver.h>

//! A sprite drawn as a 2D image on the screen.
class C2DSprite : public ISprite {
public:
  //! Draws the current frame at the sprite's position, using the sheet's alpha channel.
  void draw(irr::video::IVideoDriver* driver);

  const irr::core::position2d<irr::s32>& getPosition() const { return _position; }

protected:
  irr::core::position2d<irr::s32> _position{0, 0};
};

#endif
