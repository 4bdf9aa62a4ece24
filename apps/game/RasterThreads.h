#ifndef IVROMEL_GAME_RASTERTHREADS_H
#define IVROMEL_GAME_RASTERTHREADS_H

#include <dimension2d.h>

#include <optional>

//! The software rasteriser's thread count for a frame-capped game: the fewest
//! that hold the cap at that window size, from a table measured on llvmpipe
//! (one thread holds 800 x 600 at 60 frames a second in the busiest wave).
//! None (every thread, the rasteriser's own choice) without a cap or with vsync,
//! and for pixel rates beyond the table.
std::optional<unsigned> rasterThreadsFor(const irr::core::dimension2du& window, unsigned frameCap, bool vsync);

//! Sets LP_NUM_THREADS (read by llvmpipe when the OpenGL context is made, and by
//! no other driver) to rasterThreadsFor's choice, unless the user set it. The
//! number set, if any.
std::optional<unsigned> chooseRasterThreads(const irr::core::dimension2du& window, unsigned frameCap, bool vsync);

#endif
