#ifndef IVROMEL_TOOLS_MONKEY_RANDOM_H
#define IVROMEL_TOOLS_MONKEY_RANDOM_H

#include <cstdint>
#include <initializer_list>

namespace monkey {

//! A small seeded generator (splitmix64): the same seed gives the same
//! inputs on every machine and with every standard library.
class CRandom {
public:
  explicit CRandom(std::uint64_t seed) : _state(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  //! A number in [0, bound).
  std::uint32_t below(std::uint32_t bound) { return bound ? static_cast<std::uint32_t>(next() % bound) : 0; }
  //! A number in [low, high].
  int between(int low, int high) { return low + static_cast<int>(below(static_cast<std::uint32_t>(high - low + 1))); }
  bool chance(std::uint32_t percent) { return below(100) < percent; }
  template <class T, std::uint32_t N> const T& pick(const T (&items)[N]) { return items[below(N)]; }
  template <class T> T choose(std::initializer_list<T> items) {
    return items.begin()[below(static_cast<std::uint32_t>(items.size()))];
  }

private:
  std::uint64_t _state;
};

//! A generator of its own for each attack, so that one attack's draws
//! never change what another does with the same seed.
inline std::uint64_t streamSeed(std::uint64_t seed, std::uint64_t stream) {
  return seed ^ (0xA0761D6478BD642Full * (stream + 1));
}

} // namespace monkey

#endif
