#ifndef IVROMEL_ENTITIES_SSCORE_H
#define IVROMEL_ENTITIES_SSCORE_H

#include "entities/IStaticBattery.h"

#include <irrTypes.h>

//! Destroyed batteries and the points they were worth.
struct SScore {
  irr::s32 kills = 0;
  irr::s32 points = 0;

  //! Adds the battery's score value to the points (truncated) and counts one kill.
  void add(const IStaticBattery& battery) {
    points = static_cast<irr::s32>(static_cast<irr::f32>(points) + battery.getScoreValue());
    kills += 1;
  }
};

#endif
