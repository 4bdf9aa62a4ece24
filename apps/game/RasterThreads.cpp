/*
 * Works out a thread count for the rasteriser from the pixels drawn per second and passes it on
 * through LP_NUM_THREADS, unless that variable is already set.
 */
#include "game/RasterThreads.h"

#include <cstdlib>
#include <string>

namespace {

struct SRasterRow {
  //! Pixels drawn per second, at most.
  unsigned long long PixelRate;
  unsigned Threads;
};

// 800 x 600 at 60 frames a second is 28.8 million pixels a second.
const SRasterRow RasterTable[] = {
    {30'000'000ull, 1},
    {60'000'000ull, 2},
    {130'000'000ull, 4},
};

} // namespace

std::optional<unsigned> rasterThreadsFor(const irr::core::dimension2du& window, unsigned frameCap, bool vsync) {
  if (vsync || frameCap == 0)
    return std::nullopt;
  // Widened first, so the product is not cut to 32 bits. 1280 x 720 at 60 gives 55,296,000 and
  // takes the second row, 2 threads.
  const unsigned long long rate = static_cast<unsigned long long>(window.Width) * window.Height * frameCap;
  // The first row that fits wins, so the table must stay in rising order.
  for (const SRasterRow& row : RasterTable)
    if (rate <= row.PixelRate)
      return row.Threads;
  return std::nullopt;
}

std::optional<unsigned> chooseRasterThreads(const irr::core::dimension2du& window, unsigned frameCap, bool vsync) {
  if (std::getenv("LP_NUM_THREADS"))
    return std::nullopt;
  const std::optional<unsigned> threads = rasterThreadsFor(window, frameCap, vsync);
  if (threads)
    setenv("LP_NUM_THREADS", std::to_string(*threads).c_str(), 1);
  return threads;
}
