#ifndef IVROMEL_CENEMYFLEET_H
#define IVROMEL_CENEMYFLEET_H

#include "IFleet.h"

//! The enemy side's fleet: no behaviour of its own, collisions change nothing.
class CEnemyFleet : public IFleet {
public:
  explicit CEnemyFleet(IPlayableState* state) : IFleet(state) {}

  void control() override {}
  void onCollision(IStaticBattery*, IStaticBattery*) override {}
};

#endif
