/*
 * Moves a bullet in proportion to elapsed time, then checks the arena from its new position.
 */
#include "entities/CBullet.h"

#include <irrTypes.h>

bool CBullet::update(const irr::u32& elapsedMs) {
  setPosition(getPosition() + _direction * static_cast<irr::f32>(elapsedMs));
  checkArena();
  return true;
}
