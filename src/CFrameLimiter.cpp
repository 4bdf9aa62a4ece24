/*
 * Paces a loop by sleeping to a due time moved on one period per call, so oversleeping does not
 * add up.
 */
#include "CFrameLimiter.h"

#include <thread>

void CFrameLimiter::setRate(unsigned framesPerSecond) {
  _rate = framesPerSecond;
  _started = false;
}

void CFrameLimiter::frameDone() {
  if (_rate == 0)
    return;
  const Clock::duration period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / _rate));
  const Clock::time_point now = Clock::now();
  if (!_started) {
    _next = now;
    _started = true;
  }
  _next += period;
  // At 50 frames a second the period is 20 ms: being 15 ms late keeps the schedule, 25 ms late
  // restarts it from now.
  if (_next + period < now)
    _next = now;
  std::this_thread::sleep_until(_next);
}
