#ifndef IVROMEL_GAME_FEEL_CCOMBATFEEL_H
#define IVROMEL_GAME_FEEL_CCOMBATFEEL_H

#include "audio/ISoundManager.h"
#include "game/feel/CCameraShake.h"
#include "game/feel/CFeelParticles.h"
#include "game/feel/CHitFlash.h"
#include "game/feel/CWhiteFlash.h"

#include <IrrlichtDevice.h>
#include <ISceneManager.h>
#include <ISceneNode.h>
#include <IVideoDriver.h>

//! How the fight feels, for a level to call as its combat tells what happened: a hit on the
//! craft glows red at the edges of the screen, shakes the camera and sounds; a hit on an
//! enemy flashes it white and throws sparks; a missile leaves a smoke trail. It runs on the
//! time the level gives it. A level holds one for as long as it plays.
class CCombatFeel {
public:
  //! The damage of a hit that glows and shakes the most; weaker hits less.
  static constexpr irr::s32 HardestHit = 25;

  //! Its effects go into the scene (a level's own scene manager).
  CCombatFeel(irr::IrrlichtDevice* device, irr::scene::ISceneManager* scene);

  //! The craft took damage (0 when its shield kept the hit off: then only a little shake).
  void onPlayerHit(irr::s32 damage, audio::ISoundManager* sound);
  //! An enemy's node was hit at a point of the scene.
  void onEnemyHit(irr::scene::ISceneNode* enemy, const irr::core::vector3df& at);
  //! A missile's node came into the scene: its trail, to give to onMissileGone.
  SPK::IRR::IRRSystem* onMissileLaunched(irr::scene::ISceneNode* missile);
  //! The missile's node is about to leave the scene: its trail fades where it is.
  void onMissileGone(SPK::IRR::IRRSystem* trail);

  void update(irr::u32 elapsedMs);
  //! The red glow, over the scene (a level draws its HUD over it).
  void draw(irr::video::IVideoDriver* driver) const { _hitFlash.draw(driver); }
  //! To add to the camera's position and target.
  irr::core::vector3df cameraOffset() const { return _shake.offset(); }

  const CHitFlash& hitFlash() const { return _hitFlash; }
  const CCameraShake& shake() const { return _shake; }
  const CWhiteFlash& whiteFlash() const { return _whiteFlash; }
  CFeelParticles& particles() { return _particles; }

private:
  irr::scene::ISceneNode* _root;
  CHitFlash _hitFlash;
  CCameraShake _shake;
  CWhiteFlash _whiteFlash;
  CFeelParticles _particles;
};

#endif
