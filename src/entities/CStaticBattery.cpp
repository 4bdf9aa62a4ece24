/*
 * Updates a turret by the arena check alone, without moving it, and sets its combat values
 * directly.
 */
#include "entities/CStaticBattery.h"

#include <IAnimatedMeshSceneNode.h>
#include <irrTypes.h>

bool CStaticBattery::update(const irr::u32&) {
  checkArena();
  return true;
}

// Needs _node to be set already.
void CStaticBattery::hide() { _node->setVisible(false); }

void CStaticBattery::init(const irr::f32& radius, const irr::s32& life, const irr::s32& damage,
                          const irr::s32& scoreValue) {
  _radius = radius;
  _life = life;
  _damage = damage;
  _scoreValue = scoreValue;
  // Arena tracking restarts as well, so nothing carries over from an earlier use.
  _inArena = false;
  _updatesOutside = 0;
}
