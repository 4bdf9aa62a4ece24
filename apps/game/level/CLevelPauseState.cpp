#include "game/level/CLevelPauseState.h"

#include "CGameEngine.h"

const irr::video::SColor CLevelPauseState::Dimming(255, 110, 110, 120);

CLevelPauseState::CLevelPauseState(irr::video::ITexture* picture) : _picture(picture) {}

void CLevelPauseState::unload() {
  if (_picture)
    _engine->getVideoDriver()->removeTexture(_picture);
  _picture = nullptr;
  CIngamePauseState::unload();
}

void CLevelPauseState::draw() {
  if (_picture) {
    irr::video::IVideoDriver* driver = _engine->getVideoDriver();
    const irr::core::dimension2du size = _picture->getSize();
    const irr::video::SColor colours[4] = {Dimming, Dimming, Dimming, Dimming};
    driver->draw2DImage(_picture, irr::core::recti(irr::core::position2di(0, 0), driver->getScreenSize()),
                        irr::core::recti(0, 0, static_cast<irr::s32>(size.Width), static_cast<irr::s32>(size.Height)),
                        nullptr, colours, false);
  }
  CIngamePauseState::draw();
}
