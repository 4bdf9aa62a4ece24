/*
 * Turns combat events into screen glow, camera shake, sound and particles by passing them to the
 * effect members. The first three answer hits on the player; update advances the glow, the shake
 * and the white flash, but not the particles.
 */
#include "game/feel/CCombatFeel.h"

#include "audio/SoundNames.h"

#include <ISceneManager.h>

#include <algorithm>

namespace {

//! A hit the shield kept off still nudges the camera a little.
const irr::f32 ShieldedShake = 0.25f;
const irr::f32 LeastShake = 0.35f, MostShake = 1.4f;

} // namespace

CCombatFeel::CCombatFeel(irr::IrrlichtDevice* device, irr::scene::ISceneManager* scene)
    : _root(scene->getRootSceneNode()), _particles(device) {}

void CCombatFeel::onPlayerHit(irr::s32 damage, audio::ISoundManager* sound) {
  if (damage <= 0) {
    _shake.kick(ShieldedShake);
    return;
  }
  // Damage 10 gives 10 / 25 = 0.4, so the glow is 0.4 and the kick 0.35 + 1.05 * 0.4 = 0.77. From
  // 25 up, both stay at their most.
  const irr::f32 strength = std::min(1.f, static_cast<irr::f32>(damage) / static_cast<irr::f32>(HardestHit));
  _hitFlash.trigger(std::max(0.35f, strength));
  _shake.kick(LeastShake + (MostShake - LeastShake) * strength);
  if (sound)
    sound->playEffect(audio::sounds::PlayerHit);
}

void CCombatFeel::onEnemyHit(irr::scene::ISceneNode* enemy, const irr::core::vector3df& at) {
  _whiteFlash.flash(enemy);
  _particles.sparks(_root, at);
}

SPK::IRR::IRRSystem* CCombatFeel::onMissileLaunched(irr::scene::ISceneNode* missile) {
  return _particles.attachTrail(missile);
}

// The trail moves to the scene root because its parent, the missile, is about to go.
void CCombatFeel::onMissileGone(SPK::IRR::IRRSystem* trail) { _particles.endTrail(trail, _root); }

void CCombatFeel::update(irr::u32 elapsedMs) {
  _hitFlash.update(elapsedMs);
  _shake.update(elapsedMs);
  _whiteFlash.update(elapsedMs);
}
