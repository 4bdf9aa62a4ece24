/*
 * Stores one mode's handling values and mixes two sets linearly. The setters return the object
 * itself so that a table row can be filled in one chained statement.
 */
#include "entities/SModeDescription.h"

#include <irrTypes.h>

void SModeDescription::getLimits(irr::f32& outLimit, irr::f32& outBankLimit) const {
  outLimit = limit;
  outBankLimit = bankLimit;
}

// t is not clamped: 0 gives from, 1 gives to. A rate going from 2.0 to 1.5 is 1.95 at t = 0.1.
void SModeDescription::blend(const irr::f32& t, const SModeDescription& from, const SModeDescription& to) {
  const irr::f32 s = 1.f - t;
  for (irr::u32 i = 0; i < RateCount; ++i)
    rates[i] = from.rates[i] * s + to.rates[i] * t;
  range = from.range * s + to.range * t;
  cameraOffset = from.cameraOffset * s + to.cameraOffset * t;
}

SModeDescription& SModeDescription::setKeyFrame(const irr::s32& frame, const irr::f32& aux) {
  keyFrame = frame;
  auxValue = aux;
  return *this;
}

// The position of an argument is its index in getRate, so changing the order changes which
// handling step CPlayer::move reads.
SModeDescription& SModeDescription::setRates(const irr::f32& r0, const irr::f32& r1, const irr::f32& r2,
                                             const irr::f32& r3, const irr::f32& r4, const irr::f32& r5) {
  rates[0] = r0;
  rates[1] = r1;
  rates[2] = r2;
  rates[3] = r3;
  rates[4] = r4;
  rates[5] = r5;
  return *this;
}

SModeDescription& SModeDescription::setRange(const irr::f32& r) {
  range = r;
  return *this;
}

// The bank limit should not be negative: CPlayer::move uses it and its negation as the two ends of
// the roll.
SModeDescription& SModeDescription::setLimits(const irr::f32& newLimit, const irr::f32& newBankLimit) {
  limit = newLimit;
  bankLimit = newBankLimit;
  return *this;
}

SModeDescription& SModeDescription::setCameraOffset(const irr::f32& y, const irr::f32& z) {
  cameraOffset.set(0.f, y, z);
  return *this;
}
