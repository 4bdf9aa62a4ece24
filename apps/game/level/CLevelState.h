#ifndef IVROMEL_GAME_LEVEL_CLEVELSTATE_H
#define IVROMEL_GAME_LEVEL_CLEVELSTATE_H

#include "game/feel/CBossMoments.h"
#include "game/feel/CCombatFeel.h"
#include "game/level/CLevelScenery.h"
#include "levels/CCombat.h"
#include "levels/CCombatView.h"
#include "levels/CLevelFlow.h"
#include "levels/CLevelHud.h"
#include "levels/CWalkyrieCraft.h"
#include "levels/Difficulty.h"
#include "levels/SLevel.h"
#include "states/IPlayableState.h"

#include <ICameraSceneNode.h>
#include <IMeshSceneNode.h>
#include <ISceneManager.h>
#include <ITexture.h>

#include <memory>
#include <unordered_map>

class CGameRun;

//! A level of the game: the view of a level flow (levels/CLevelFlow.h) and its combat. The waves
//! of its level file come at the player, who flies the craft in its three modes, shoots and
//! launches missiles; the HUD shows how it goes. It plays on fixed simulation ticks, whatever the
//! frame rate, and makes the scene, the sounds and the explosions from what the combat holds and
//! tells. Completing it goes on to the next level of its game, losing the last life or completing
//! the last level ends the game.
class CLevelState : public IPlayableState {
public:
  static constexpr irr::u32 TicksPerSecond = CCombat::TicksPerSecond;
  //! How the level stands (see ELevelPhase).
  typedef ELevelPhase EPhase;
  static constexpr EPhase Playing = ELevelPhase::Playing;
  static constexpr EPhase PlayerDown = ELevelPhase::PlayerDown;
  static constexpr EPhase Complete = ELevelPhase::Complete;
  static constexpr EPhase Lost = ELevelPhase::Lost;

  static constexpr irr::s32 PlayerLife = CCombat::PlayerLife;
  static constexpr irr::s32 MissilesPerLife = CCombat::MissilesPerLife;

  //! Level levelIndex of the game run, its enemies as hard as the difficulty makes them.
  CLevelState(std::shared_ptr<CGameRun> run, std::size_t levelIndex, EDifficulty difficulty = EDifficulty::Normal);
  ~CLevelState() override;

  //! The level's base, then the scenery, the camera, the craft with every mode, the combat and
  //! its view, and the music.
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
  //! The combat's enemies and projectiles, where the engine shows its fleet's batteries.
  void appendDebugLines(std::wostream& out) const override;

  // What the level holds, for its tests and scripts.
  const SLevel& getLevel() const;
  std::size_t getLevelIndex() const { return _levelIndex; }
  CGameRun& getRun() const { return *_run; }
  //! The level's flow and its combat; null before load.
  CLevelFlow* getFlow() const { return _flow.get(); }
  CCombat& getCombat() const { return _flow->combat(); }
  CCombatView* getView() const { return _view.get(); }
  irr::scene::ICameraSceneNode* getCamera() const { return _camera; }
  EPhase getPhase() const { return _flow ? _flow->phase() : Playing; }
  //! Waves that have come so far.
  std::size_t getWavesStarted() const { return _flow ? _flow->clock().WavesStarted : 0; }
  //! Simulated time since the level started.
  irr::u32 getLevelTimeMs() const { return _flow ? _flow->clock().LevelTimeMs : 0; }
  irr::u32 getTicks() const { return _flow ? _flow->combat().getTicks() : 0; }
  irr::s32 getMissilesLeft() const { return _flow ? _flow->combat().player().MissilesLeft : 0; }
  //! The enemies alive.
  std::size_t getEnemiesAlive() const { return _flow ? _flow->combat().enemies().size() : 0; }
  bool isShielded() const { return _flow && _flow->combat().player().ShieldMs > 0; }
  //! The bubble shown around the craft while it is shielded.
  irr::scene::ISceneNode* getShield() const { return _shield; }
  bool isWireframe() const { return _wireframe; }
  //! How the fight feels now (null before load), and the boss's moments.
  const CCombatFeel* getFeel() const { return _feel.get(); }
  const CBossMoments& getBossMoments() const { return _boss; }
  //! What is left of the boss's life, hull and guns together (0 to 1), or -1 with no boss.
  irr::f32 bossLife() const;
  //! One simulation tick; update runs them.
  void tick();
  //! An explosion of that size (spawnExplosion's are 4) with its sound.
  void explode(const irr::core::vector3df& at, irr::f32 scale);
  //! The size of the explosion of an enemy or the craft; a missile's is half.
  //! Ten of them burning at once fill much of the screen with blended particles: at 8 they
  //! still dwarf a turret, for two thirds of the filling of 10.
  static constexpr irr::f32 BigExplosion = 8.f;

protected:
  //! The pause menu over a still picture of the level as it stands.
  IGameState* createPauseState() override;

private:
  //! Sounds, explosions, the feel of the hits and the craft's node after the tick's events.
  void showEvents();
  //! The craft's node, the player's battery and the enemies' nodes as the combat stands.
  void syncScene();
  //! The boss's closing explosions that fell due.
  void explodeBoss();
  void endLevel(ELevelOutcome outcome);
  void updateCamera();
  void pollWireframeKey();
  //! Gives the craft back with its one mode.
  void releaseGame();
  void playEffect(const char* name, const irr::core::vector3df& at) const;

  std::shared_ptr<CGameRun> _run;
  std::size_t _levelIndex;
  EDifficulty _difficulty;
  std::unique_ptr<CWalkyrieCraft> _craft;
  std::unique_ptr<CLevelFlow> _flow;
  std::unique_ptr<CCombatView> _view;
  irr::scene::ICameraSceneNode* _camera = nullptr;
  irr::scene::IMeshSceneNode* _shield = nullptr;
  CLevelScenery _scenery;
  CLevelHud _hud;
  //! How the fight feels (a hit's glow, shake and flash, sparks, trails) and the boss's moments.
  std::unique_ptr<CCombatFeel> _feel;
  CBossMoments _boss;
  //! The smoke trail of each missile in flight, by its id.
  std::unordered_map<irr::u32, SPK::IRR::IRRSystem*> _trails;

  //! Simulated time, in microseconds, not yet run as ticks.
  irr::u64 _pendingUs = 0;
  //! What the pilot pressed since the last tick.
  SPilotInput _pressed;
  bool _wireframe = false;
  bool _wireframeKeyHeld = false;
  bool _ended = false;
};

#endif
