/*
 * Checks how many threads the software rasterizer gets for a window size, a frame cap and vsync,
 * and that the choice reaches LP_NUM_THREADS. A count already set there wins, and an empty result
 * means that the variable is left alone.
 */
#include "game/RasterThreads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// At 800 by 600, a cap of 60 needs one thread and a cap of 120 needs two. A cap of 0, vsync or too
// heavy a load gives no count.
TEST(RasterThreads, TheFewestThatHoldTheCapOrEveryThread) {
  struct SCase {
    irr::u32 Width, Height;
    unsigned Cap;
    bool Vsync;
    std::optional<unsigned> Threads;
  } const cases[] = {
      {800, 600, 60, false, 1u},          {640, 480, 30, false, 1u},          {1024, 768, 60, false, 2u},
      {800, 600, 120, false, 2u},         {1920, 1080, 60, false, 4u},        {1920, 1080, 144, false, std::nullopt},
      {800, 600, 0, false, std::nullopt}, {800, 600, 60, true, std::nullopt}, {3840, 2160, 60, false, std::nullopt},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(rasterThreadsFor(irr::core::dimension2du(c.Width, c.Height), c.Cap, c.Vsync), c.Threads)
        << c.Width << " x " << c.Height << " at " << c.Cap << (c.Vsync ? " with vsync" : "");
}

TEST(RasterThreads, TheUsersCountStaysAndOtherwiseTheChoiceIsSet) {
  unsetenv("LP_NUM_THREADS");
  EXPECT_EQ(chooseRasterThreads(irr::core::dimension2du(800, 600), 0, false), std::nullopt);
  EXPECT_EQ(std::getenv("LP_NUM_THREADS"), nullptr) << "an uncapped game keeps every thread";
  EXPECT_EQ(chooseRasterThreads(irr::core::dimension2du(1024, 768), 60, false), 2u);
  ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
  EXPECT_EQ(std::string(std::getenv("LP_NUM_THREADS")), "2");

  // The last argument overwrites the "2" set above. This size would otherwise get 1, so a
  // surviving 7 shows that the user's count is kept.
  setenv("LP_NUM_THREADS", "7", 1);
  EXPECT_EQ(chooseRasterThreads(irr::core::dimension2du(800, 600), 60, false), std::nullopt);
  EXPECT_EQ(std::string(std::getenv("LP_NUM_THREADS")), "7");
}

} // namespace
