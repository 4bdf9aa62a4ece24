#include "particles/Interpolator.h"

#include "particles/Wide.h"

#include <cstddef>
#include <limits>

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

//! A segment of a graph between two entries, X0 < X1.
struct SSegment {
  float X0, X1, Span, AMin, ARange, BMin, BRange;
};

//! The whole graph of up to three segments (the others never hold a ratio) in
//! one pass: each particle's segment is picked first (at most one holds its
//! ratio) and its value computed once, with the arithmetic of the passes above
//! and of interpolate. Every value is computed and then one taken, so that the
//! loop runs free of branches.
SPK_WIDE void graphValues(SSegment s0, SSegment s1, SSegment s2, float firstMin, float firstRange, float lastX,
                          float lastMin, float lastRange, const float* __restrict ratios, const float* __restrict seeds,
                          float* __restrict out, unsigned n) {
  for (unsigned i = 0; i < n; ++i) {
    const float r = ratios[i];
    const float s = seeds[i];
    const bool in0 = (r > s0.X0) & (r <= s0.X1);
    const bool in1 = (r > s1.X0) & (r <= s1.X1);
    const bool in2 = (r > s2.X0) & (r <= s2.X1);
    const float x0 = in0 ? s0.X0 : (in1 ? s1.X0 : s2.X0);
    const float span = in0 ? s0.Span : (in1 ? s1.Span : s2.Span);
    const float aMin = in0 ? s0.AMin : (in1 ? s1.AMin : s2.AMin);
    const float aRange = in0 ? s0.ARange : (in1 ? s1.ARange : s2.ARange);
    const float bMin = in0 ? s0.BMin : (in1 ? s1.BMin : s2.BMin);
    const float bRange = in0 ? s0.BRange : (in1 ? s1.BRange : s2.BRange);
    const float y0 = aMin + aRange * s;
    const float y1 = bMin + bRange * s;
    const float along = y0 + (y1 - y0) * (r - x0) / span;
    const float before = firstMin + firstRange * s;
    const float after = lastMin + lastRange * s;
    const float value = (in0 | in1 | in2) ? along : before;
    out[i] = r >= lastX ? after : value;
  }
}

} // namespace

void Interpolator::interpolateAll(const float* ratios, const float* seeds, float* out, unsigned n) const {
  if (n == 0)
    return;
  // Short graphs in one pass.
  // A segment that never holds a ratio.
  const float never = std::numeric_limits<float>::infinity();
  SSegment segments[3] = {{never, never, 1, 0, 0, 0, 0}, {never, never, 1, 0, 0, 0, 0}, {never, never, 1, 0, 0, 0, 0}};
  unsigned count = 0;
  bool fits = true;
  for (std::size_t k = 0; k + 1 < _entries.size() && fits; ++k) {
    const SEntry& a = _entries[k];
    const SEntry& b = _entries[k + 1];
    if (!(b.X > a.X))
      continue;
    if (count == 3) {
      fits = false;
      break;
    }
    segments[count++] = SSegment{a.X, b.X, b.X - a.X, a.YMin, a.YMax - a.YMin, b.YMin, b.YMax - b.YMin};
  }
  if (fits) {
    const SEntry& first = _entries.front();
    const SEntry& last = _entries.back();
    const float firstRange = first.YMax - first.YMin, lastRange = last.YMax - last.YMin;
    graphValues(segments[0], segments[1], segments[2], first.YMin, firstRange, last.X, last.YMin, lastRange, ratios,
                seeds, out, n);
    return;
  }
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
