#include "particles/Interpolator.h"

namespace SPK {

void Interpolator::addEntry(float x, float yMin, float yMax) {
  auto at = _entries.begin();
  while (at != _entries.end() && at->X <= x)
    ++at;
  _entries.insert(at, SEntry{x, yMin, yMax});
  if (yMin != yMax)
    _ranged = true;
}

float Interpolator::interpolate(float ratio, float seed) const {
  const SEntry* first = _entries.data();
  const SEntry* last = first + _entries.size() - 1;
  if (ratio <= first->X)
    return first->YMin + (first->YMax - first->YMin) * seed;
  if (ratio >= last->X)
    return last->YMin + (last->YMax - last->YMin) * seed;
  const SEntry* next = first + 1;
  while (next->X < ratio)
    ++next;
  const SEntry* previous = next - 1;
  const float y0 = previous->YMin + (previous->YMax - previous->YMin) * seed;
  const float y1 = next->YMin + (next->YMax - next->YMin) * seed;
  const float span = next->X - previous->X;
  return span > 0.0f ? y0 + (y1 - y0) * (ratio - previous->X) / span : y1;
}

} // namespace SPK
