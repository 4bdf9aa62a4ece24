#ifndef PARTICLES_WIDE_H
#define PARTICLES_WIDE_H

// Per-particle loops marked SPK_WIDE are also built for AVX2 (eight particles
// at a time) and the better one is picked when the program loads; no FMA, so
// that both give the same results.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__gnu_linux__)
#define SPK_WIDE __attribute__((target_clones("avx2", "default")))
#else
#define SPK_WIDE
#endif

#endif
