#include "effects/C2DSprite.h"

#include <IVideoDriver.h>

void C2DSprite::draw(irr::video::IVideoDriver* driver) {
  if (getFrameCount() == 0)
    return; // never loaded: there is no grid to cut a frame from
  driver->draw2DImage(_texture, _position, getFrameRect(_currentFrame), 0, irr::video::SColor(255, 255, 255, 255),
                      true);
}
