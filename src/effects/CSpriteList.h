#ifndef IVROMEL_EFFECTS_CSPRITELIST_H
#define IVROMEL_EFFECTS_CSPRITELIST_H

#include "effects/C2DSprite.h"

#include <IVideoDriver.h>

#include <list>
#include <memory>

//! An owning list of 2D sprites that plays them and drops each one that has finished.
class CSpriteList {
public:
  //! Takes ownership of the sprite.
  void add(C2DSprite* sprite);
  //! Updates every sprite once, in order; a finished sprite is deleted with the
  //! Notice "sprite To Remove".
  void update(const irr::u32& elapsed);
  //! Draws the sprites in order.
  void draw(irr::video::IVideoDriver* driver);

  std::size_t size() const { return _sprites.size(); }
  bool contains(const C2DSprite* sprite) const;

private:
  std::list<std::unique_ptr<C2DSprite>> _sprites;
};

#endif
