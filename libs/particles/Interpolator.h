#ifndef IVROMEL_PARTICLES_INTERPOLATOR_H
#define IVROMEL_PARTICLES_INTERPOLATOR_H

#include <vector>

namespace SPK {

//! A piecewise linear graph of a parameter over a particle's life ratio (0 at
//! birth, 1 at death). An entry may give a range of values: each particle picks
//! its own place in every range (its seed, 0 to 1) at birth.
class Interpolator {
public:
  struct SEntry {
    float X;
    float YMin;
    float YMax;
  };

  void addEntry(float x, float y) { addEntry(x, y, y); }
  void addEntry(float x, float yMin, float yMax);
  void clearGraph() { _entries.clear(); }

  const std::vector<SEntry>& getGraph() const { return _entries; }
  bool isEmpty() const { return _entries.empty(); }
  //! Whether any entry holds a range (particles then need a seed).
  bool hasRanges() const { return _ranged; }

  //! The value at a life ratio for a particle with this seed; the first and last
  //! entries hold before and after the graph. Call only on a non-empty graph.
  float interpolate(float ratio, float seed) const {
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

  //! interpolate for n particles at once (the same values); the graph may be empty
  //! only when n is 0.
  void interpolateAll(const float* ratios, const float* seeds, float* out, unsigned n) const;

private:
  std::vector<SEntry> _entries;
  bool _ranged = false;
};

} // namespace SPK

#endif
