#ifndef IVROMEL_GAME_LEVEL_CPLAYERFLEET_H
#define IVROMEL_GAME_LEVEL_CPLAYERFLEET_H

#include "IFleet.h"

//! The player's side: the player and the bullets and missiles it fired. The level resolves
//! every collision itself, so the fleet's own hooks do nothing.
class CPlayerFleet : public IFleet {
public:
  explicit CPlayerFleet(IPlayableState* state) : IFleet(state) {}

  void control() override {}
  void onCollision(IStaticBattery*, IStaticBattery*) override {}
};

#endif
