#include "particles/Interpolator.h"

#include "particles/Wide.h"

#include <cstddef>

namespace SPK {

void Interpolator::addEntry(float x, float yMin, float yMax) {
  auto at = _entries.begin();
  while (at != _entries.end() && at->X <= x)
    ++at;
  _entries.insert(at, SEntry{x, yMin, yMax});
  if (yMin != yMax)
    _ranged = true;
}

namespace {

SPK_WIDE void entryValues(float yMin, float range, const float* __restrict seeds, float* __restrict out, unsigned n) {
  for (unsigned i = 0; i < n; ++i)
    out[i] = yMin + range * seeds[i];
}

//! The segment's value where x0 < ratio <= x1, with the arithmetic of interpolate.
SPK_WIDE void segmentValues(const Interpolator::SEntry& a, const Interpolator::SEntry& b,
                            const float* __restrict ratios, const float* __restrict seeds, float* __restrict out,
                            unsigned n) {
  const float x0 = a.X, x1 = b.X, span = b.X - a.X;
  const float aMin = a.YMin, aRange = a.YMax - a.YMin, bMin = b.YMin, bRange = b.YMax - b.YMin;
  for (unsigned i = 0; i < n; ++i) {
    const float r = ratios[i];
    const float y0 = aMin + aRange * seeds[i];
    const float y1 = bMin + bRange * seeds[i];
    const float value = y0 + (y1 - y0) * (r - x0) / span;
    out[i] = r > x0 && r <= x1 ? value : out[i];
  }
}

SPK_WIDE void lastValues(const Interpolator::SEntry& last, const float* __restrict ratios,
                         const float* __restrict seeds, float* __restrict out, unsigned n) {
  const float x = last.X, yMin = last.YMin, range = last.YMax - last.YMin;
  for (unsigned i = 0; i < n; ++i)
    out[i] = ratios[i] >= x ? yMin + range * seeds[i] : out[i];
}

} // namespace

void Interpolator::interpolateAll(const float* ratios, const float* seeds, float* out, unsigned n) const {
  if (n == 0)
    return;
  // Before the second entry the first holds; then each segment where the ratio
  // falls in it; past the last entry the last (as interpolate decides).
  const SEntry& first = _entries.front();
  entryValues(first.YMin, first.YMax - first.YMin, seeds, out, n);
  for (std::size_t k = 0; k + 1 < _entries.size(); ++k)
    if (_entries[k + 1].X > _entries[k].X)
      segmentValues(_entries[k], _entries[k + 1], ratios, seeds, out, n);
  lastValues(_entries.back(), ratios, seeds, out, n);
}

} // namespace SPK
