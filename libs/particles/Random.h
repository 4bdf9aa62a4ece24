#ifndef IVROMEL_PARTICLES_RANDOM_H
#define IVROMEL_PARTICLES_RANDOM_H

namespace SPK {

//! State of the engine's random generator; assign it to seed.
extern unsigned int randomSeed;

//! A uniform value in [0, 1).
inline float random01() {
  randomSeed = randomSeed * 1664525u + 1013904223u;
  return static_cast<float>(randomSeed >> 8) * (1.0f / 16777216.0f);
}

//! A uniform value between min and max.
inline float random(float min, float max) { return min + (max - min) * random01(); }

} // namespace SPK

#endif
