#ifndef IVROMEL_CFRAMELIMITER_H
#define IVROMEL_CFRAMELIMITER_H

#include <chrono>

//! Holds a loop to a number of frames per second: at the end of each frame it
//! sleeps until the next one is due. Frames are due at even steps from the
//! first; a loop that falls more than a frame behind starts again from where it
//! is instead of hurrying to catch up.
class CFrameLimiter {
public:
  //! 0 lifts the limit.
  void setRate(unsigned framesPerSecond);
  unsigned getRate() const { return _rate; }

  //! Ends a frame: sleeps until the next one is due (at once without a limit).
  void frameDone();

private:
  using Clock = std::chrono::steady_clock;

  unsigned _rate = 0;
  bool _started = false;
  Clock::time_point _next;
};

#endif
