/*
 * Runs a level as a small state machine on top of CCombat. start must come first; each tick then
 * advances the combat, moves the clock on by the combat's own time, turns combat events into
 * points, lives and phases, checks the delay of the current phase and finally starts waves. Phases
 * change through setPhase, and an outcome, once set, stays. The banner functions derive their
 * answer from the same clock and keep nothing of their own.
 */
#include "levels/CLevelFlow.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "corvane/logging/LogVector.h"
#include "corvane/text/WideText.h"

#include <algorithm>

// The level is kept by reference, so it must outlive the flow.
CLevelFlow::CLevelFlow(const SLevel& level, irr::u32 number, bool lastLevel, irr::s32 lives, irr::s32 points,
                       irr::s32 kills, EDifficulty difficulty, ICombatCraft* craft)
    : _level(level), _number(number), _lastLevel(lastLevel), _name(cvn::toWide(level.Name)), _combat(difficulty, craft),
      _lives(lives), _points(points), _kills(kills) {
  // Each level drops its own pickups, the same every time it is played.
  _combat.seedDrops(number);
}

// Waves with a start time of 0 come within this call. A level without waves is already Complete
// when it returns.
void CLevelFlow::start() {
  _flowEvents.clear();
  // The craft comes in shielded, as after a loss: the first wave may already be firing.
  _combat.respawnPlayer();
  _combat.holdFire(_combat.getTimeMs() + EaseInMs);
  setPhase(ELevelPhase::Playing);
  startWaves();
}

void CLevelFlow::setPhase(ELevelPhase phase) {
  _clock.Phase = phase;
  _clock.PhaseMs = 0;
}

// Time is added to the phase before the events are handled, so a phase that begins in this tick
// starts from 0 and its delay counts from the next one.
ELevelOutcome CLevelFlow::tick(const SPilotInput& input) {
  if (_outcome != ELevelOutcome::None)
    return _outcome;
  _flowEvents.clear();
  // Outside Playing the combat still runs, but on a default input.
  _combat.tick(_clock.Phase == ELevelPhase::Playing ? input : SPilotInput());
  // LevelTimeMs still holds the time before this tick, so the difference is the tick's length; it
  // must be taken before the next line overwrites it.
  const irr::u32 tickMs = _combat.getTimeMs() - _clock.LevelTimeMs;
  _clock.LevelTimeMs = _combat.getTimeMs();
  _clock.PhaseMs += tickMs;
  // These countdowns are unsigned and stop at 0: with 10 ms left and a 16 ms tick, plain
  // subtraction would wrap to a huge value.
  _clock.HurtMs = _clock.HurtMs > tickMs ? _clock.HurtMs - tickMs : 0;
  _clock.ExtraLifeMs = _clock.ExtraLifeMs > tickMs ? _clock.ExtraLifeMs - tickMs : 0;
  onCombatEvents();

  switch (_clock.Phase) {
  case ELevelPhase::PlayerDown:
    if (_clock.PhaseMs >= RespawnDelayMs) {
      _combat.respawnPlayer();
      setPhase(ELevelPhase::Playing);
      _flowEvents.push_back(EFlowEvent::Respawned);
    }
    break;
  case ELevelPhase::Lost:
    if (_clock.PhaseMs >= RespawnDelayMs)
      _outcome = ELevelOutcome::Lost;
    break;
  case ELevelPhase::Complete:
    if (_clock.PhaseMs >= CompleteDelayMs)
      _outcome = _lastLevel ? ELevelOutcome::Won : ELevelOutcome::NextLevel;
    break;
  case ELevelPhase::Playing:
    break;
  }
  // No wave comes in the tick that decides the outcome.
  if (_outcome == ELevelOutcome::None)
    startWaves();
  return _outcome;
}

void CLevelFlow::onCombatEvents() {
  for (const SCombatEvent& event : _combat.events()) {
    switch (event.Type) {
    case ECombatEvent::EnemyDestroyed: {
      const irr::s32 before = _points;
      _points += event.Amount;
      if (event.Target != SProjectile::PlayerTarget)
        ++_kills;
      // Whole division counts the thresholds passed: going from 9900 to 10150 points changes 0 to
      // 1 and gives a life, while 10150 to 10400 stays at 1.
      if (_points / ExtraLifePoints > before / ExtraLifePoints) {
        ++_lives;
        _clock.ExtraLifeMs = ExtraLifeBannerMs;
        _flowEvents.push_back(EFlowEvent::ExtraLife);
        cvn::Logger::log(cvn::Notice) << "Extra life at " << _points << " points: " << _lives << " lives";
      }
      cvn::Logger::log(cvn::Notice) << "Enemy destroyed at " << event.At << ": " << _points << " points";
      break;
    }
    case ECombatEvent::PlayerHit:
      if (event.Kind == 1)
        _clock.HurtMs = HurtFlashMs;
      break;
    case ECombatEvent::PlayerLost:
      playerLost();
      break;
    default:
      break;
    }
  }
}

void CLevelFlow::playerLost() {
  cvn::Logger::log(cvn::Notice) << "Player down at " << _combat.player().Position;
  // Lives include the craft in play: a loss with 2 left leaves 1 and a respawn, a loss with 1 left
  // ends the game.
  _lives -= 1;
  if (_lives > 0) {
    setPhase(ELevelPhase::PlayerDown);
    return;
  }
  setPhase(ELevelPhase::Lost);
  _flowEvents.push_back(EFlowEvent::GameOver);
  cvn::Logger::log(cvn::Notice) << "Game over: " << _points << " points, " << _kills << " kills";
}

void CLevelFlow::startWaves() {
  const std::vector<SWaveSpec>& waves = _level.Waves;
  const bool empty = _combat.enemies().empty();
  if (!empty) {
    _clock.FieldClear = false;
  } else if (!_clock.FieldClear) {
    // The time is noted only on the change from occupied to clear, or the early wave's delay would
    // start again on each tick.
    _clock.FieldClear = true;
    _clock.ClearSinceMs = _clock.LevelTimeMs;
  }
  // Looks only at the next wave, so the list must be in order of StartMs. Several overdue waves
  // can start in one call, but an early one ends the loop. If the field clears at 20000 ms and the
  // next wave is set for 30000, it comes at 21500.
  while (_clock.WavesStarted < waves.size()) {
    const SWaveSpec& wave = waves[_clock.WavesStarted];
    const bool due = _clock.LevelTimeMs >= wave.StartMs;
    const bool early = _clock.FieldClear && _clock.LevelTimeMs - _clock.ClearSinceMs >= EarlyWaveDelayMs;
    if (!due && !early)
      break;
    _combat.spawnWave(wave);
    ++_clock.WavesStarted;
    // A new wave needs a new clear period before another can come early.
    _clock.FieldClear = false;
    _flowEvents.push_back(EFlowEvent::WaveStarted);
    cvn::Logger::log(cvn::Notice) << "Wave " << _clock.WavesStarted << " of " << waves.size() << " at "
                                  << _clock.LevelTimeMs << " ms";
    if (!due)
      break;
  }
  // Completion waits for Playing, so if the last enemy falls while the craft is down, the level
  // completes once the craft is back. The enemies are asked for again because the loop may have
  // added some.
  if (_clock.Phase == ELevelPhase::Playing && _clock.WavesStarted == waves.size() && _combat.enemies().empty()) {
    cvn::Logger::log(cvn::Notice) << "Level " << _number << " complete: " << _points << " points, " << _kills
                                  << " kills";
    setPhase(ELevelPhase::Complete);
    _combat.holdPlayer();
    _flowEvents.push_back(EFlowEvent::LevelComplete);
  }
}

std::wstring CLevelFlow::banner() const {
  switch (_clock.Phase) {
  case ELevelPhase::Complete:
    return _lastLevel ? L"VICTORY" : L"LEVEL COMPLETE";
  case ELevelPhase::Lost:
    return L"GAME OVER";
  case ELevelPhase::PlayerDown:
    return L"CRAFT LOST - " + std::to_wstring(_lives) + (_lives == 1 ? L" LIFE LEFT" : L" LIVES LEFT");
  case ELevelPhase::Playing:
    break;
  }
  if (_clock.ExtraLifeMs > 0)
    return L"EXTRA LIFE";
  if (_clock.LevelTimeMs < BannerMs)
    return L"LEVEL " + std::to_wstring(_number) + L" - " + _name;
  return L"";
}

// Tests its cases in the order banner does, and the two must stay matched for the opacity to
// belong to the text. The last 500 ms fade out: with 250 ms left it gives 0.5.
irr::f32 CLevelFlow::bannerAlpha() const {
  if (_clock.Phase != ELevelPhase::Playing)
    return 1.f;
  if (_clock.ExtraLifeMs > 0)
    return std::min(1.f, static_cast<irr::f32>(_clock.ExtraLifeMs) / 500.f);
  if (_clock.LevelTimeMs < BannerMs)
    return std::min(1.f, static_cast<irr::f32>(BannerMs - _clock.LevelTimeMs) / 500.f);
  return 0.f;
}
