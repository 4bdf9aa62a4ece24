#ifndef IVROMEL_CFRAMELIMITER_H
#define IVROMEL_CFRAMELIMITER_H

#include <chrono>
#include <functional>

//! Holds a loop to a number of frames per second: at the end of each frame it
//! sleeps until the next one is due. Frames are due at even steps from the
//! first; a loop that falls more than a frame behind starts again from where it
//! is instead of hurrying to catch up.
class CFrameLimiter {
public:
  using Clock = std::chrono::steady_clock;

  //! Where the limiter reads the time and how it waits for a moment: the
  //! steady clock and the thread's sleep unless another pair is handed in.
  struct SClock {
    std::function<Clock::time_point()> Now;
    std::function<void(Clock::time_point)> SleepUntil;

    static SClock steady();
  };

  explicit CFrameLimiter(SClock clock = SClock::steady());

  //! 0 lifts the limit.
  void setRate(unsigned framesPerSecond);
  unsigned getRate() const { return _rate; }

  //! Reads the time and waits through clock from now on; the next frame starts
  //! the count of frames again.
  void setClock(SClock clock);

  //! Ends a frame: sleeps until the next one is due (at once without a limit).
  void frameDone();

private:
  SClock _clock;
  unsigned _rate = 0;
  bool _started = false;
  Clock::time_point _next;
};

#endif
