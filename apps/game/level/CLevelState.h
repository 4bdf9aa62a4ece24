#ifndef IVROMEL_GAME_LEVEL_CLEVELSTATE_H
#define IVROMEL_GAME_LEVEL_CLEVELSTATE_H

#include "game/level/CLevelScenery.h"
#include "game/level/CPlayerFleet.h"
#include "levels/CLevelHud.h"
#include "levels/SLevel.h"
#include "states/IPlayableState.h"

#include <ICameraSceneNode.h>
#include <IMeshSceneNode.h>
#include <ISceneManager.h>
#include <ITexture.h>

#include <map>
#include <memory>
#include <vector>

class CBullet;
class CProjectileBatch;
class CGameRun;
class CMissile;
class CStaticBattery;
struct SSweptSphere;

//! A level of the game: the waves of its level file come at the player, who flies the craft
//! in its three modes, shoots and launches missiles; turrets aim and fire, launchers send
//! homing missiles; the HUD shows how it goes. It plays on fixed simulation ticks, whatever
//! the frame rate. Completing it goes on to the next level of its game, losing the last life
//! or completing the last level ends the game.
class CLevelState : public IPlayableState {
public:
  //! Simulation ticks per second: every per-update step of the craft and the missiles is one tick.
  static constexpr irr::u32 TicksPerSecond = 60;
  //! How the level stands.
  enum EPhase {
    //! The player flies.
    Playing,
    //! The craft exploded; it comes back after RespawnDelayMs if a life is left.
    PlayerDown,
    //! Every wave is destroyed; the next level starts after CompleteDelayMs.
    Complete,
    //! The last life is lost; the game ends after RespawnDelayMs.
    Lost
  };

  static constexpr irr::u32 RespawnDelayMs = 2000;
  static constexpr irr::u32 CompleteDelayMs = 3000;
  //! The craft cannot be hurt for this long after coming back.
  static constexpr irr::u32 ShieldMs = 2000;
  static constexpr irr::s32 PlayerLife = 100;
  static constexpr irr::s32 MissilesPerLife = 3;
  //! Every this many points gives a life more.
  static constexpr irr::s32 ExtraLifePoints = 10000;
  static constexpr irr::u32 ExtraLifeBannerMs = 2000;
  //! A wave comes early once the field has been clear this long.
  static constexpr irr::u32 EarlyWaveDelayMs = 1500;

  //! Level levelIndex of the game run.
  CLevelState(std::shared_ptr<CGameRun> run, std::size_t levelIndex);
  ~CLevelState() override;

  //! The level's base, then the scenery, the camera, the craft with every mode, the fleets and the music.
  bool load(irr::scene::ISceneManager* sceneManager) override;
  //! Gives the craft back as the engine had it, then releases the level.
  void unload() override;
  //! The common keys (Escape pauses).
  bool OnEvent(const irr::SEvent& event) override;
  //! Runs as many simulation ticks as the time elapsed asks (a quarter as many in bullet time).
  void update(const irr::u32& elapsedMs) override;
  //! The scene straight into the frame buffer, over the whole screen, then the HUD.
  void draw() override;
  //! The level as draw shows it, drawn into target instead of the screen.
  void drawInto(irr::video::ITexture* target);
  //! The music holds while the level is covered, and goes on with it.
  void onPause() override;
  void onResume() override;

  // What the level holds, for its tests and scripts.
  const SLevel& getLevel() const;
  std::size_t getLevelIndex() const { return _levelIndex; }
  CGameRun& getRun() const { return *_run; }
  CPlayerFleet* getPlayerFleet() const { return _playerFleet; }
  CEnemyFleet* getEnemyFleet() const { return _fleet; }
  irr::scene::ICameraSceneNode* getCamera() const { return _camera; }
  EPhase getPhase() const { return _phase; }
  //! Waves that have come so far.
  std::size_t getWavesStarted() const { return _wavesStarted; }
  //! Simulated time since the level started.
  irr::u32 getLevelTimeMs() const { return _levelTimeMs; }
  irr::u32 getTicks() const { return _ticks; }
  irr::s32 getMissilesLeft() const { return _missilesLeft; }
  //! The turrets and launchers alive.
  std::size_t getEnemiesAlive() const { return _enemies.size(); }
  bool isShielded() const { return _shieldMs > 0; }
  //! The bubble shown around the craft while it is shielded.
  irr::scene::ISceneNode* getShield() const { return _shield; }
  bool isWireframe() const { return _wireframe; }
  //! One simulation tick; update runs them.
  void tick();
  //! An explosion of that size (spawnExplosion's are 4) with its sound.
  void explode(const irr::core::vector3df& at, irr::f32 scale);
  //! The size of the explosion of a turret, a launcher or the craft; a missile's is half.
  //! Ten of them burning at once fill much of the screen with blended particles: at 8 they
  //! still dwarf a turret, for two thirds of the filling of 10.
  static constexpr irr::f32 BigExplosion = 8.f;

protected:
  //! The pause menu over a still picture of the level as it stands.
  IGameState* createPauseState() override;

private:
  //! A turret or a launcher in play, with what its level file said of it.
  struct SEnemy {
    CStaticBattery* Battery;
    SEnemySpec Placed;
    //! Until it may fire again.
    irr::s32 ReloadMs;
  };

  // The game's flow (CLevelState.cpp).
  void startWaves();
  void playerHit(irr::s32 damage, const irr::core::vector3df& at, bool heard);
  void playerDown();
  void respawn();
  void levelComplete();
  void endGame(bool won);
  void updateCamera();
  void pollWireframeKey();
  //! Gives the craft back with its one mode, releases the fleets of the player.
  void releaseGame();

  // One tick of combat (CLevelCombat.cpp).
  void buildProjectileBatches();
  void steerPlayer();
  void fireGun(const irr::u32& tickMs);
  void launchPlayerMissile();
  void updateEnemies(const irr::u32& tickMs);
  void fireEnemy(SEnemy& enemy);
  void updateProjectiles(IFleet& fleet, const irr::u32& tickMs);
  void resolveCollisions();
  void destroyEnemy(std::size_t index, const irr::core::vector3df& at);
  //! Hides a bullet or missile and gives it back to the pool.
  void retire(IFleet& fleet, IStaticBattery* projectile);
  void spawnWave(const SWaveSpec& wave);
  //! Each enemy in its full mesh near the camera, in its distant one far away.
  void showEnemyDetail();
  IStaticBattery* nearestEnemy(const irr::core::vector3df& from) const;
  //! Where the battery went this tick.
  SSweptSphere sweepOf(IStaticBattery* battery);
  void playEffect(const char* name, const irr::core::vector3df& at) const;

  // Debug drawing (CLevelState.cpp).
  void drawHitboxes();

  std::shared_ptr<CGameRun> _run;
  std::size_t _levelIndex;
  CPlayerFleet* _playerFleet;
  irr::scene::ICameraSceneNode* _camera;
  irr::scene::IMeshSceneNode* _shield;
  CLevelScenery _scenery;
  CLevelHud _hud;
  std::vector<SEnemy> _enemies;
  CProjectileBatch* _enemyBullets = nullptr;
  CProjectileBatch* _playerBullets = nullptr;
  irr::scene::IAnimatedMesh* _turret = nullptr;
  irr::scene::IAnimatedMesh* _launcher = nullptr;
  irr::scene::IAnimatedMesh* _distantTurret = nullptr;
  irr::scene::IAnimatedMesh* _distantLauncher = nullptr;
  //! Time each missile in flight has flown.
  std::map<IStaticBattery*, irr::u32> _missileAges;

  EPhase _phase;
  irr::u32 _phaseMs;
  std::size_t _wavesStarted;
  //! Simulated time, in microseconds, not yet run as ticks.
  irr::u64 _pendingUs;
  irr::u32 _ticks;
  irr::u32 _levelTimeMs;
  //! When the field last became clear of enemies (level time), or 0 while it is not.
  irr::u32 _clearSinceMs;
  bool _fieldClear;

  irr::core::vector3df _playerFrom;
  irr::u32 _gunReloadMs;
  irr::s32 _missilesLeft;
  bool _missileWanted;
  irr::s32 _shieldMs;
  irr::u32 _hurtFlashMs;
  //! While the banner of an extra life shows.
  irr::u32 _extraLifeMs;
  bool _wireframe;
  bool _wireframeKeyHeld;
  bool _ended;
};

#endif
