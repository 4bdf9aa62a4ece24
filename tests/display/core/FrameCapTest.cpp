// The main loop's frame cap: the rate it holds, and the time the game sees.
#include "CGameEngine.h"
#include "SEngineConfig.h"
#include "support/EngineProbe.h"

#include <gtest/gtest.h>
#include <irrTypes.h>

#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

//! Notes when each update comes and the game time it is given.
class CTimedProbe : public test::CProbeState {
public:
  void update(const irr::u32& elapsed) override {
    test::CProbeState::update(elapsed);
    Moments.push_back(Clock::now());
    if (Moments.size() > 1)
      GameMs += elapsed;
  }

  double wallMs() const { return std::chrono::duration<double, std::milli>(Moments.back() - Moments.front()).count(); }
  double framesPerSecond() const { return (Moments.size() - 1) * 1000.0 / wallMs(); }

  std::vector<Clock::time_point> Moments;
  double GameMs = 0;
};

class FrameCapTest : public test::EngineLoggedTest {
protected:
  //! Starts the engine with that frame rate limit (none when 0) and runs that many frames.
  CTimedProbe* runFrames(unsigned limit, unsigned frames) {
    CGameEngine& engine = CGameEngine::getInstance();
    EXPECT_TRUE(engine.init(SEngineConfig()));
    if (limit > 0)
      engine.setFrameRateLimit(limit);
    CTimedProbe* probe = new CTimedProbe();
    engine.stopAfterFrames(frames);
    EXPECT_TRUE(engine.run(probe));
    EXPECT_EQ(probe->Updates, static_cast<int>(frames));
    return probe;
  }
};

TEST_F(FrameCapTest, HoldsSixtyFramesASecondAndTheGameTimeStaysTrue) {
  const CTimedProbe* probe = runFrames(60, 61);
  EXPECT_NEAR(probe->framesPerSecond(), 60.0, 3.0);
  // The timer runs on while the loop sleeps: the states are given the time that passed.
  EXPECT_NEAR(probe->GameMs, probe->wallMs(), 0.05 * probe->wallMs() + 2.0);
}

TEST_F(FrameCapTest, HoldsAnyRateAskedFor) {
  const CTimedProbe* probe = runFrames(25, 26);
  EXPECT_NEAR(probe->framesPerSecond(), 25.0, 1.25);
  EXPECT_NEAR(probe->GameMs, probe->wallMs(), 0.05 * probe->wallMs() + 2.0);
}

TEST_F(FrameCapTest, TheEngineRunsUncappedUnlessAsked) {
  EXPECT_EQ(CGameEngine::getInstance().getFrameRateLimit(), 0u);
  const CTimedProbe* probe = runFrames(0, 31);
  EXPECT_GT(probe->framesPerSecond(), 80.0) << "a probe frame draws one rectangle";
  EXPECT_NEAR(probe->GameMs, probe->wallMs(), 0.05 * probe->wallMs() + 2.0);
}

} // namespace
