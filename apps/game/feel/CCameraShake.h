#ifndef IVROMEL_GAME_FEEL_CCAMERASHAKE_H
#define IVROMEL_GAME_FEEL_CCAMERASHAKE_H

#include <irrTypes.h>
#include <vector3d.h>

//! A small shake of the camera: an offset to add to its position (and to the point it looks
//! at) that trembles and dies away over DurationMs. It runs on the time it is given, the same
//! for the same kicks and steps. Kicks add up to MaxAmplitude.
class CCameraShake {
public:
  static constexpr irr::u32 DurationMs = 300;
  //! In world units: the camera sits some 54 units from the craft.
  static constexpr irr::f32 MaxAmplitude = 1.6f;

  //! amplitude in world units, added to what is left of the shake.
  void kick(irr::f32 amplitude);
  void update(irr::u32 elapsedMs);
  //! Where the camera is pushed now; zero once the shake has died away.
  irr::core::vector3df offset() const;
  irr::f32 amplitude() const;
  bool isShaking() const { return _leftMs > 0; }

private:
  irr::f32 _amplitude = 0.f;
  irr::u32 _leftMs = 0;
  //! Since the first kick of this shake: the trembling's phase.
  irr::u32 _timeMs = 0;
};

#endif
