/*
 * Settles at start-up whether the hand-written AVX2 loops run and lets a later call switch them;
 * without AVX2 the flag stays false.
 */
#include "particles/Wide.h"

#include <cstdlib>

namespace SPK {

namespace {

bool processorHasAvx2() {
#if defined(__x86_64__) && defined(__GNUC__)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

} // namespace

namespace detail {
bool wideLoops = processorHasAvx2() && std::getenv("SPK_NO_AVX2") == nullptr;
} // namespace detail

void setWideLoops(bool wanted) { detail::wideLoops = wanted && processorHasAvx2(); }

} // namespace SPK
