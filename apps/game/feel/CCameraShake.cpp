/*
 * Computes a trembling offset whose size falls linearly to zero, with no randomness: kick refills
 * the time left, update spends it.
 */
#include "game/feel/CCameraShake.h"

#include <algorithm>
#include <cmath>

void CCameraShake::kick(irr::f32 amplitude) {
  // Written this way round, the test turns away NaN too.
  if (!(amplitude > 0.f))
    return;
  // A kick during a shake keeps the phase, as resetting it would make the camera jump.
  if (!isShaking())
    _timeMs = 0;
  // Must come before _leftMs is refilled: a shake of 1.0 with 150 ms left counts as 0.5, so a kick
  // of 0.8 gives 1.3.
  _amplitude = std::min(MaxAmplitude, this->amplitude() + amplitude);
  _leftMs = DurationMs;
}

void CCameraShake::update(irr::u32 elapsedMs) {
  const irr::u32 step = std::min(_leftMs, elapsedMs);
  _leftMs -= step;
  _timeMs += step;
}

irr::f32 CCameraShake::amplitude() const {
  const irr::f32 t = static_cast<irr::f32>(_leftMs) / static_cast<irr::f32>(DurationMs);
  return _amplitude * t;
}

irr::core::vector3df CCameraShake::offset() const {
  if (!isShaking())
    return irr::core::vector3df();
  // Two sines a side, at frequencies that do not line up, so that it does not read as a swing.
  const irr::f32 s = static_cast<irr::f32>(_timeMs) / 1000.f, a = amplitude();
  const irr::f32 x =
      0.6f * std::sin(2.f * 3.14159265f * 23.f * s) + 0.4f * std::sin(2.f * 3.14159265f * 37.f * s + 1.3f);
  const irr::f32 y =
      0.6f * std::sin(2.f * 3.14159265f * 29.f * s + 0.7f) + 0.4f * std::sin(2.f * 3.14159265f * 41.f * s);
  return irr::core::vector3df(a * x, 0.7f * a * y, 0.f);
}
