/*
 * Keeps sprites in a list of owning pointers, so erasing an entry also deletes its sprite. An
 * update both advances the sprites and removes the finished ones.
 */
#include "effects/CSpriteList.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"

#include <IVideoDriver.h>

void CSpriteList::add(C2DSprite* sprite) { _sprites.emplace_back(sprite); }

void CSpriteList::update(const irr::u32& elapsed) {
  for (auto it = _sprites.begin(); it != _sprites.end();) {
    if ((*it)->update(elapsed)) {
      // erase returns the next entry, so the iterator moves on by itself only when nothing was
      // removed.
      it = _sprites.erase(it);
      cvn::Logger::log(cvn::Notice) << "sprite To Remove";
    } else {
      ++it;
    }
  }
}

void CSpriteList::draw(irr::video::IVideoDriver* driver) {
  for (const std::unique_ptr<C2DSprite>& sprite : _sprites)
    sprite->draw(driver);
}

// Compares addresses only; the sprite passed in is not dereferenced.
bool CSpriteList::contains(const C2DSprite* sprite) const {
  for (const std::unique_ptr<C2DSprite>& s : _sprites)
    if (s.get() == sprite)
      return true;
  return false;
}
