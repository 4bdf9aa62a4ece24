// The main loop's frame cap on a clock of the test's own: the sleeps the loop
// asks for, the rate they hold and the time the states are given. The real
// rate on a real clock is measured in bench/frame_cap.cpp.
#include "CGameEngine.h"
#include "support/EngineFixtures.h"
#include "support/EngineProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <vector>

namespace {

using Clock = CFrameLimiter::Clock;

//! Counts the game time of every update after the first, and spends Work of
//! the test's clock in each.
class CWorkingProbe : public test::CProbeState {
public:
  void update(const irr::u32& elapsed) override {
    test::CProbeState::update(elapsed);
    if (Updates > 1) {
      GameMs += elapsed;
      Elapsed.push_back(elapsed);
    }
    Work();
  }

  std::function<void()> Work;
  irr::u32 GameMs = 0;
  std::vector<irr::u32> Elapsed;
};

//! The engine on the null driver, its limiter on a clock that moves only when
//! a frame works or the loop sleeps, and its device timer stopped and moved
//! with that clock, as the device's timer runs on while the loop sleeps.
class FrameCapTest : public test::StartedNullEngineTest {
protected:
  void SetUp() override {
    test::StartedNullEngineTest::SetUp();
    _timer = _device->getTimer();
    _timer->stop();
    _timerStart = _timer->getTime();
    _engine->setFrameClock({[this] { return _now; },
                            [this](Clock::time_point until) {
                              Sleeps.push_back(until - _now);
                              if (until > _now)
                                moveTo(until);
                            }});
  }

  void moveTo(Clock::time_point t) {
    _now = t;
    _timer->setTime(_timerStart + static_cast<irr::u32>(
                                      std::chrono::duration_cast<std::chrono::milliseconds>(_now - _start).count()));
  }

  //! Runs that many frames with that limit (none when 0), each working that long.
  CWorkingProbe* runFrames(unsigned limit, unsigned frames, Clock::duration work) {
    if (limit > 0)
      _engine->setFrameRateLimit(limit);
    CWorkingProbe* probe = new CWorkingProbe();
    probe->Work = [this, work] {
      Moments.push_back(_now);
      moveTo(_now + work);
    };
    _engine->stopAfterFrames(frames);
    EXPECT_TRUE(_engine->run(probe));
    EXPECT_EQ(probe->Updates, static_cast<int>(frames));
    return probe;
  }

  irr::ITimer* _timer = nullptr;
  irr::u32 _timerStart = 0;
  const Clock::time_point _start = Clock::time_point(std::chrono::hours(3));
  Clock::time_point _now = _start;
  std::vector<Clock::duration> Sleeps;
  std::vector<Clock::time_point> Moments; //!< of each update
};

struct SCapCase {
  unsigned Rate;
  unsigned Frames;
  std::chrono::microseconds Work;
};

void PrintTo(const SCapCase& c, std::ostream* os) {
  *os << c.Rate << " fps, " << c.Frames << " frames, " << c.Work.count() << " us of work";
}

class FrameCapRates : public FrameCapTest, public ::testing::WithParamInterface<SCapCase> {};

TEST_P(FrameCapRates, TheLoopSleepsTheRestOfEachFrameAndTheStatesGetTheTimeThatPassed) {
  const SCapCase c = GetParam();
  const Clock::duration period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / c.Rate));
  const CWorkingProbe* probe = runFrames(c.Rate, c.Frames, c.Work);
  EXPECT_EQ(_engine->getFrameRateLimit(), c.Rate);

  // Every frame but the last ends in a sleep: the first a whole period from
  // the end of its work, the others what the work left of the period.
  ASSERT_EQ(Sleeps.size(), c.Frames - 1);
  EXPECT_EQ(Sleeps.front(), period);
  for (size_t i = 1; i < Sleeps.size(); ++i)
    ASSERT_EQ(Sleeps[i], period - c.Work) << "frame " << i + 1;

  // The updates come one period apart, and the states are given the time that passed.
  ASSERT_EQ(Moments.size(), c.Frames);
  EXPECT_EQ(Moments[1] - Moments[0], period + c.Work);
  for (size_t i = 2; i < Moments.size(); ++i)
    ASSERT_EQ(Moments[i] - Moments[i - 1], period) << "update " << i + 1;
  const double rate = (c.Frames - 2) / std::chrono::duration<double>(Moments.back() - Moments[1]).count();
  EXPECT_NEAR(rate, static_cast<double>(c.Rate), c.Rate * 1e-6);
  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  EXPECT_NEAR(probe->GameMs, ms(Moments.back() - Moments.front()), 1.0);
  ASSERT_EQ(probe->Elapsed.size(), c.Frames - 1);
  for (size_t i = 0; i < probe->Elapsed.size(); ++i)
    EXPECT_NEAR(probe->Elapsed[i], ms(Moments[i + 1] - Moments[i]), 1.0) << "update " << i + 2;
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameCapRates,
                         ::testing::Values(SCapCase{60, 61, std::chrono::milliseconds(4)},
                                           SCapCase{25, 26, std::chrono::milliseconds(15)},
                                           SCapCase{144, 145, std::chrono::microseconds(300)},
                                           SCapCase{30, 31, std::chrono::microseconds(0)}),
                         [](const ::testing::TestParamInfo<SCapCase>& info) {
                           return std::to_string(info.param.Rate) + "fps";
                         });

TEST_F(FrameCapTest, TheEngineRunsUncappedUnlessAsked) {
  EXPECT_EQ(_engine->getFrameRateLimit(), 0u);
  const CWorkingProbe* probe = runFrames(0, 31, std::chrono::milliseconds(7));
  EXPECT_TRUE(Sleeps.empty()) << Sleeps.size() << " sleeps asked for";
  EXPECT_EQ(probe->GameMs, 30u * 7u) << "the states are given the time the frames took, and no more";
}

TEST_F(FrameCapTest, AFrameMoreThanAPeriodLateIsNotHurriedAfter) {
  _engine->setFrameRateLimit(50);
  CWorkingProbe* probe = new CWorkingProbe();
  int frame = 0;
  // The fourth frame stalls (a level loading): 100 ms, five periods.
  probe->Work = [this, &frame] { moveTo(_now + std::chrono::milliseconds(++frame == 4 ? 100 : 5)); };
  _engine->stopAfterFrames(8);
  ASSERT_TRUE(_engine->run(probe));
  const std::vector<Clock::duration> expected = {std::chrono::milliseconds(20), std::chrono::milliseconds(15),
                                                 std::chrono::milliseconds(15), std::chrono::milliseconds(0),
                                                 std::chrono::milliseconds(15), std::chrono::milliseconds(15),
                                                 std::chrono::milliseconds(15)};
  EXPECT_EQ(Sleeps, expected);
  const std::vector<irr::u32> elapsed = {25, 20, 20, 100, 20, 20, 20};
  EXPECT_EQ(probe->Elapsed, elapsed);
}

} // namespace
