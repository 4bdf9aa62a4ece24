// The frame cap on a clock of the test's own: the sleeps it asks for and the
// rate they hold, whatever the frames cost.
#include "CFrameLimiter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <vector>

namespace {

using Clock = CFrameLimiter::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

//! A clock that moves only when a frame spends time or the limiter sleeps;
//! it notes every sleep asked for, measured from the moment it was asked.
class CFakeClock {
public:
  CFrameLimiter::SClock clock() {
    return {[this] { return Now; },
            [this](Clock::time_point until) {
              Sleeps.push_back(until - Now);
              if (until > Now)
                Now = until;
            }};
  }

  Clock::time_point Now = Clock::time_point(std::chrono::hours(7));
  std::vector<Clock::duration> Sleeps;
};

Clock::duration periodOf(unsigned rate) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

struct SRateCase {
  unsigned Rate;
  microseconds Work; //!< what each frame costs before it ends
};

void PrintTo(const SRateCase& c, std::ostream* os) { *os << c.Rate << " fps, " << c.Work.count() << " us of work"; }

class FrameLimiterRates : public ::testing::TestWithParam<SRateCase> {};

TEST_P(FrameLimiterRates, SleepsTheRestOfEachFrameAndHoldsTheRate) {
  const SRateCase c = GetParam();
  CFakeClock fake;
  CFrameLimiter limiter(fake.clock());
  limiter.setRate(c.Rate);
  EXPECT_EQ(limiter.getRate(), c.Rate);
  const Clock::duration period = periodOf(c.Rate);
  const unsigned frames = 3 * c.Rate + 1;
  const Clock::time_point start = fake.Now;
  for (unsigned i = 0; i < frames; ++i) {
    if (i > 0)
      fake.Now += c.Work;
    limiter.frameDone();
  }
  ASSERT_EQ(fake.Sleeps.size(), frames);
  // The first frame counts from its own end; each later one sleeps what its work left of the period.
  EXPECT_EQ(fake.Sleeps.front(), period);
  for (unsigned i = 1; i < frames; ++i)
    ASSERT_EQ(fake.Sleeps[i], period - c.Work) << "frame " << i;
  // Three seconds' worth of frames take three seconds of the clock, to the rounding of one period.
  const double seconds = std::chrono::duration<double>(fake.Now - start).count();
  EXPECT_NEAR(seconds, 3.0 + 1.0 / c.Rate, 1e-6 * frames);
  EXPECT_NEAR((frames - 1) / (seconds - 1.0 / c.Rate), static_cast<double>(c.Rate), c.Rate * 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameLimiterRates,
                         ::testing::Values(SRateCase{1, milliseconds(300)}, SRateCase{7, microseconds(0)},
                                           SRateCase{25, milliseconds(12)}, SRateCase{30, milliseconds(33)},
                                           SRateCase{60, milliseconds(4)}, SRateCase{60, microseconds(16600)},
                                           SRateCase{144, microseconds(250)}, SRateCase{1000, microseconds(999)}),
                         [](const ::testing::TestParamInfo<SRateCase>& info) {
                           return std::to_string(info.param.Rate) + "fps_" + std::to_string(info.param.Work.count()) +
                                  "us";
                         });

TEST(FrameLimiter, WithoutARateItNeitherReadsTheClockNorSleeps) {
  int reads = 0;
  int sleeps = 0;
  CFrameLimiter limiter({[&reads] {
                           ++reads;
                           return Clock::time_point();
                         },
                         [&sleeps](Clock::time_point) { ++sleeps; }});
  EXPECT_EQ(limiter.getRate(), 0u);
  for (int i = 0; i < 5; ++i)
    limiter.frameDone();
  limiter.setRate(50);
  limiter.setRate(0);
  limiter.frameDone();
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(sleeps, 0);
}

// A frame late by less than a period is made up by the frames after it: the
// frames stay on their even steps. Late by more, the count starts again there.
TEST(FrameLimiter, ALittleLateKeepsTheStepsAndFarBehindStartsAgain) {
  CFakeClock fake;
  CFrameLimiter limiter(fake.clock());
  limiter.setRate(50); // 20 ms a frame
  limiter.frameDone();
  const Clock::time_point first = fake.Now;
  struct SStep {
    milliseconds Work;
    Clock::duration Sleep; //!< asked for, from the frame's end (negative: at once)
    milliseconds DueAfter; //!< the end of the sleep, from the first frame's
  };
  const SStep steps[] = {{milliseconds(5), milliseconds(15), milliseconds(20)},
                         {milliseconds(30), milliseconds(-10), milliseconds(50)}, // late: the step is kept
                         {milliseconds(0), milliseconds(10), milliseconds(60)},   // and made up
                         {milliseconds(45), milliseconds(0), milliseconds(105)},  // more than a period behind:
                         {milliseconds(0), milliseconds(20), milliseconds(125)},  // the steps start from here
                         {milliseconds(6), milliseconds(14), milliseconds(145)},
                         {milliseconds(40), milliseconds(-20), milliseconds(185)}, // exactly one period behind
                         {milliseconds(0), milliseconds(0), milliseconds(185)}};   // is still caught up on
  for (const SStep& s : steps) {
    const size_t before = fake.Sleeps.size();
    fake.Now += s.Work;
    limiter.frameDone();
    ASSERT_EQ(fake.Sleeps.size(), before + 1);
    EXPECT_EQ(fake.Sleeps.back(), s.Sleep) << "after " << s.Work.count() << " ms of work";
    EXPECT_EQ(fake.Now - first, s.DueAfter) << "after " << s.Work.count() << " ms of work";
  }
}

TEST(FrameLimiter, ANewRateOrClockStartsTheCountAgain) {
  CFakeClock fake;
  CFrameLimiter limiter(fake.clock());
  limiter.setRate(10);
  limiter.frameDone();
  limiter.frameDone();
  fake.Now += std::chrono::seconds(1);
  limiter.setRate(20); // else the second's gap would be caught up on
  limiter.frameDone();
  limiter.frameDone();
  const std::vector<Clock::duration> expected = {milliseconds(100), milliseconds(100), milliseconds(50),
                                                 milliseconds(50)};
  EXPECT_EQ(fake.Sleeps, expected);

  CFakeClock other;
  other.Now = fake.Now + std::chrono::hours(1);
  limiter.setClock(other.clock());
  limiter.frameDone();
  ASSERT_EQ(other.Sleeps.size(), 1u);
  EXPECT_EQ(other.Sleeps.front(), milliseconds(50));
  EXPECT_EQ(fake.Sleeps.size(), expected.size()) << "the old clock is left alone";
}

} // namespace
