#ifndef IVROMEL_LEVELS_CLEVELFLOW_H
#define IVROMEL_LEVELS_CLEVELFLOW_H

#include "levels/CCombat.h"
#include "levels/Difficulty.h"
#include "levels/SLevel.h"

#include <irrTypes.h>

#include <string>
#include <vector>

//! How a level stands.
enum class ELevelPhase {
  //! The player flies.
  Playing,
  //! The craft exploded; it comes back after RespawnDelayMs if a life is left.
  PlayerDown,
  //! Every wave is destroyed; the level ends after CompleteDelayMs.
  Complete,
  //! The last life is lost; the game ends after RespawnDelayMs.
  Lost
};

//! The level's clock and phase: all the flow keeps of time.
struct SLevelClock {
  ELevelPhase Phase = ELevelPhase::Playing;
  //! Time in the phase.
  irr::u32 PhaseMs = 0;
  //! Simulated time since the level started (the combat's).
  irr::u32 LevelTimeMs = 0;
  //! Waves that have come so far.
  std::size_t WavesStarted = 0;
  //! When the field last became clear of enemies (level time), while FieldClear.
  irr::u32 ClearSinceMs = 0;
  bool FieldClear = false;
  //! While the banner of an extra life shows.
  irr::u32 ExtraLifeMs = 0;
  //! While the HUD reddens after a hit.
  irr::u32 HurtMs = 0;
};

//! What the flow's tick asks of whoever runs the level.
enum class ELevelOutcome {
  //! The level goes on.
  None,
  //! Complete, and the game has a level after it.
  NextLevel,
  //! The last level is complete.
  Won,
  //! The last life is lost.
  Lost
};

//! What happened in the flow in a tick, beside the combat's events.
enum class EFlowEvent { WaveStarted, LevelComplete, ExtraLife, Respawned, GameOver };

//! A level's flow over its combat: the waves come at their times (or early once the field has
//! been clear a while), the score and the lives follow the kills and the losses, the craft comes
//! back after a loss, and the level ends complete or lost. Fixed ticks in, a phase and events out;
//! it knows nothing of states or devices.
class CLevelFlow {
public:
  static constexpr irr::u32 RespawnDelayMs = 2000;
  static constexpr irr::u32 CompleteDelayMs = 3000;
  //! Every this many points gives a life more.
  static constexpr irr::s32 ExtraLifePoints = 10000;
  static constexpr irr::u32 ExtraLifeBannerMs = 2000;
  //! A wave comes early once the field has been clear this long.
  static constexpr irr::u32 EarlyWaveDelayMs = 1500;
  static constexpr irr::u32 BannerMs = 3000;
  static constexpr irr::u32 HurtFlashMs = 400;
  //! No enemy fires in the first seconds of a level.
  static constexpr irr::u32 EaseInMs = 4000;

  //! Level number (from 1) of a game with lastLevel as its last one; the game's lives and score
  //! so far. craft is borrowed (see CCombat).
  CLevelFlow(const SLevel& level, irr::u32 number, bool lastLevel, irr::s32 lives, irr::s32 points, irr::s32 kills,
             EDifficulty difficulty = EDifficulty::Normal, ICombatCraft* craft = nullptr);

  //! The craft comes in (shielded) and the waves due at once come.
  void start();
  //! One tick of the combat with the pilot's input (ignored unless Playing), then the flow.
  //! What the level asks afterwards; once it is not None, further ticks do nothing.
  ELevelOutcome tick(const SPilotInput& input);

  const SLevel& level() const { return _level; }
  irr::u32 number() const { return _number; }
  const SLevelClock& clock() const { return _clock; }
  ELevelPhase phase() const { return _clock.Phase; }
  ELevelOutcome outcome() const { return _outcome; }
  CCombat& combat() { return _combat; }
  const CCombat& combat() const { return _combat; }
  irr::s32 lives() const { return _lives; }
  irr::s32 points() const { return _points; }
  irr::s32 kills() const { return _kills; }
  //! Of the last tick (start's until the first).
  const std::vector<EFlowEvent>& flowEvents() const { return _flowEvents; }

  //! The message across the screen now, "" for none, and how much of it shows (0 to 1).
  std::wstring banner() const;
  irr::f32 bannerAlpha() const;

private:
  void startWaves();
  void onCombatEvents();
  void playerLost();
  void setPhase(ELevelPhase phase);

  const SLevel& _level;
  irr::u32 _number;
  bool _lastLevel;
  std::wstring _name;
  CCombat _combat;
  SLevelClock _clock;
  ELevelOutcome _outcome = ELevelOutcome::None;
  irr::s32 _lives;
  irr::s32 _points;
  irr::s32 _kills;
  std::vector<EFlowEvent> _flowEvents;
};

#endif
