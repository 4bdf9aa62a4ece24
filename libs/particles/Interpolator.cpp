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

} // namespace SPK
