#ifndef IVROMEL_GAME_FEEL_CFEELPARTICLES_H
#define IVROMEL_GAME_FEEL_CFEELPARTICLES_H

#include "particles/IRR/IRRSystem.h"

#include <IrrlichtDevice.h>
#include <ISceneNode.h>
#include <vector3d.h>

#include <vector>

//! The small particle effects of a fight, as recipes built once (effects/CParticleRecipe.h):
//! the sparks a hit throws off an enemy, and the smoke trail a missile leaves. A level holds
//! one: what it made and what is still burning goes when it ends.
class CFeelParticles {
public:
  static constexpr unsigned SparkCount = 24;
  //! Smoke puffs a second behind a missile, and how long a puff lasts.
  static constexpr float TrailFlow = 45.f;
  static constexpr float TrailLife = 0.9f;

  explicit CFeelParticles(irr::IrrlichtDevice* device);
  ~CFeelParticles();
  CFeelParticles(const CFeelParticles&) = delete;
  CFeelParticles& operator=(const CFeelParticles&) = delete;

  //! A burst of sparks at a point of the scene (world units), gone in about a third of a
  //! second; it leaves the scene by itself. Null when the effect could not be made.
  SPK::IRR::IRRSystem* sparks(irr::scene::ISceneNode* root, const irr::core::vector3df& at);
  //! A trail of smoke behind the node (a missile facing +z): puffs are born at its tail and stay
  //! where they were born while it flies on.
  SPK::IRR::IRRSystem* attachTrail(irr::scene::ISceneNode* missile);
  //! The missile is gone: its trail stops, stays where it is under root and fades out, then
  //! leaves the scene.
  void endTrail(SPK::IRR::IRRSystem* trail, irr::scene::ISceneNode* root);

  //! The effects of this holder still in the particle engine.
  std::size_t alive() const;

private:
  void forgetGone();

  SPK::SPK_ID _sparksId = SPK::NO_ID;
  SPK::SPK_ID _trailId = SPK::NO_ID;
  std::vector<SPK::SPK_ID> _copies;
};

#endif
