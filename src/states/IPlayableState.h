#ifndef IVROMEL_STATES_IPLAYABLESTATE_H
#define IVROMEL_STATES_IPLAYABLESTATE_H

#include "entities/player.h"
#include "entities/SScore.h"
#include "particles/Types.h"
#include "states/IGameState.h"

#include <vector3d.h>

#include <string>
#include <vector>

namespace irr {
namespace scene {
class IAnimatedMesh;
class IAnimatedMeshSceneNode;
class ISceneManager;
} // namespace scene
namespace video {
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace irr

class CEnemyFleet;
class CPostProcessor;
class IStaticBattery;

//! The base of every level: the player flying the engine's craft, the enemy
//! fleet, the scene drawn into a render target that the post-processing puts on
//! the screen, the life bar over it, and the keys every level shares.
//!
//! A level owns what it creates: its fleet, the batteries made for its fleets
//! (in play or in the pool), the explosions it spawned, its render target. Its
//! destructor releases them and gives the craft back to the engine.
class IPlayableState : public IGameState {
public:
  explicit IPlayableState(const std::string& name);
  ~IPlayableState() override;

  //! Creates the fleet, the render target, the HUD images and the life-bar shader.
  bool load(irr::scene::ISceneManager* sceneManager) override;
  //! Gives the craft back to the engine, releases what the level owns, then the
  //! registered elements.
  void unload() override;
  //! The scene into the render target, the render target over the screen, the life bar.
  void draw() override;
  void onResume() override {}
  void onPause() override {}
  //! The enemy fleet's battery count. A level with fleets of its own adds
  //! theirs by overriding this and calling it first.
  void appendDebugLines(std::wostream& out) const override;

  //! Escape pauses the game (true: taken); B, M, R and F2 are debug keys
  //! (false). Only presses count.
  bool handleCommonKeys(const irr::SEvent& event);

  CPlayer& getPlayer() { return _player; }
  //! A new animated-mesh node without mesh at the origin of the level's scene.
  irr::scene::IAnimatedMeshSceneNode* createBatteryNode();
  //! Plays the craft back to mode 0, then shows it again.
  void respawnPlayer();
  //! The mesh, or null with a Warning.
  irr::scene::IAnimatedMesh* loadMesh(const std::string& path);
  //! An explosion at position, four times its size, that leaves the scene once it has burnt out.
  void spawnExplosion(const irr::core::vector3df& position);

  irr::video::IVideoDriver* getVideoDriver() const;
  CPostProcessor* getPostProcessor() const;

  //! The level takes over a battery that one of its fleets created.
  void adoptBattery(IStaticBattery* battery);
  CEnemyFleet* getFleet() const { return _fleet; }
  SScore& getScore() { return _score; }
  irr::video::ITexture* getRenderTarget() const { return _rtt; }
  irr::video::ITexture* getLifeBar() const { return _lifeBar; }
  irr::video::ITexture* getLifePictogram() const { return _lifePictogram; }
  irr::s32 getLifeBarMaterial() const { return _lifeBarMaterial; }

  //! Name of the life-bar material among the driver's material renderers.
  static const char* const LifeBarMaterialName;
  //! The longest step a level simulates at once, whatever the frame took.
  static constexpr irr::u32 MaxSimulationStepMs = 50;

protected:
  //! The pause screen Escape pushes: the engine's pause menu. A level may give
  //! one of its own that keeps what the pause menu does.
  virtual IGameState* createPauseState();
  //! The elapsed time, clamped so that a long frame does not make things jump.
  static irr::u32 simulationStep(const irr::u32& elapsedMs);

  CPlayer _player;
  irr::video::ITexture* _rtt;
  irr::video::ITexture* _lifeBar;
  irr::video::ITexture* _lifePictogram;
  irr::s32 _lifeBarMaterial;
  CEnemyFleet* _fleet;
  SScore _score;

private:
  //! Puts the craft's node back into the engine's scene when it is in this level's.
  void giveCraftBack();
  //! The life-bar material of the driver: made once per driver, then found again,
  //! since a driver cannot forget a material.
  irr::s32 lifeBarMaterial(irr::video::IVideoDriver* driver) const;
  //! Releases the fleet, the batteries, the explosions and the render target.
  void releaseLevel();

  std::vector<IStaticBattery*> _ownedBatteries;
  std::vector<SPK::SPK_ID> _explosions;
};

#endif
