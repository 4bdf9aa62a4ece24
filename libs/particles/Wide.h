#ifndef IVROMEL_PARTICLES_WIDE_H
#define IVROMEL_PARTICLES_WIDE_H

// Per-particle loops marked SPK_WIDE are also built for AVX2 (eight particles
// at a time) and the better one is picked when the program loads; no FMA, so
// that both give the same results.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__gnu_linux__)
#define SPK_WIDE __attribute__((target_clones("avx2", "default")))
#else
#define SPK_WIDE
#endif

namespace SPK {

namespace detail {
extern bool wideLoops;
} // namespace detail

//! Whether the loops written by hand for AVX2 (the points' single pass, quads
//! eight at a time, colours, the search for deaths) are taken: the processor
//! has AVX2 and SPK_NO_AVX2 was not set in the environment when the program
//! started. Otherwise their SSE2 and scalar forms make the same values.
inline bool useWideLoops() { return detail::wideLoops; }

//! Takes the AVX2 loops where the processor has them (true) or their other
//! forms (false), from the next loop on; for tests that compare both.
void setWideLoops(bool wanted);

} // namespace SPK

#endif
