#ifndef IVROMEL_ENTITIES_SMODEDESCRIPTION_H
#define IVROMEL_ENTITIES_SMODEDESCRIPTION_H

#include "entities/IMode.h"

#include <vector3d.h>

//! The handling values of one craft mode. Default-constructed, every field is 0.
struct SModeDescription : public IMode {
  static constexpr irr::u32 RateCount = 6;

  irr::core::vector3df cameraOffset{0.f, 0.f, 0.f};
  //! Handling steps: 0 sideways, 1 forward/backward, 4 roll.
  irr::f32 rates[RateCount] = {0.f, 0.f, 0.f, 0.f, 0.f, 0.f};
  irr::f32 limit = 0.f;
  //! Maximum roll in degrees.
  irr::f32 bankLimit = 0.f;
  //! Collision range.
  irr::f32 range = 0.f;
  irr::s32 keyFrame = 0;
  irr::f32 auxValue = 0.f;

  irr::s32 getKeyFrame() const override { return keyFrame; }
  irr::f32 getRate(const irr::u32& i) const { return rates[i]; }
  void getLimits(irr::f32& outLimit, irr::f32& outBankLimit) const;

  //! Rates, range and camera offset become from * (1 - t) + to * t; the other fields stay.
  void blend(const irr::f32& t, const SModeDescription& from, const SModeDescription& to);

  SModeDescription& setKeyFrame(const irr::s32& frame, const irr::f32& aux);
  SModeDescription& setRates(const irr::f32& r0, const irr::f32& r1, const irr::f32& r2, const irr::f32& r3,
                             const irr::f32& r4, const irr::f32& r5);
  SModeDescription& setRange(const irr::f32& r);
  SModeDescription& setLimits(const irr::f32& newLimit, const irr::f32& newBankLimit);
  //! The camera's x is always 0.
  SModeDescription& setCameraOffset(const irr::f32& y, const irr::f32& z);
};

#endif
