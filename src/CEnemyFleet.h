#ifndef IVROMEL_CENEMYFLEET_H
#define IVROMEL_CENEMYFLEET_H

#include "IFleet.h"

//! A fleet with no behaviour of its own, whose collisions change nothing: the
//! enemy side of every playable state, and any side whose level resolves its
//! collisions itself.
class CEnemyFleet : public IFleet {
public:
  explicit CEnemyFleet(IPlayableState* state) : IFleet(state) {}

  void control() override {}
  void onCollision(IStaticBattery*, IStaticBattery*) override {}
};

#endif
