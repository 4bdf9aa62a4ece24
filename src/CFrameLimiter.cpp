/*
 * Paces a loop by moving a due time forward one period per frame and sleeping until it.
 */
#include "CFrameLimiter.h"

#include <thread>
#include <utility>

CFrameLimiter::SClock CFrameLimiter::SClock::steady() {
  return {&Clock::now, [](Clock::time_point until) { std::this_thread::sleep_until(until); }};
}

CFrameLimiter::CFrameLimiter(SClock clock) : _clock(std::move(clock)) {}

void CFrameLimiter::setRate(unsigned framesPerSecond) {
  _rate = framesPerSecond;
  _started = false;
}

void CFrameLimiter::setClock(SClock clock) {
  _clock = std::move(clock);
  _started = false;
}

void CFrameLimiter::frameDone() {
  if (_rate == 0)
    return;
  const Clock::duration period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / _rate));
  const Clock::time_point now = _clock.Now();
  if (!_started) {
    _next = now;
    _started = true;
  }
  _next += period;
  // At 50 frames per second the period is 20 ms: a due time 25 ms past restarts from now, one 15
  // ms past is kept.
  if (_next + period < now)
    _next = now;
  _clock.SleepUntil(_next);
}
