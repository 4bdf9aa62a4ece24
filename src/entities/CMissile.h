#ifndef IVROMEL_ENTITIES_CMISSILE_H
#define IVROMEL_ENTITIES_CMISSILE_H

#include "entities/IStaticBattery.h"

#include <string>

//! A missile: flies _direction per update, whatever the elapsed time. With a
//! target it turns towards the target by at most the turn rate per update.
class CMissile : public IStaticBattery {
public:
  CMissile() : _direction(0.f, 0.f, 0.f) {}

  EBatteryType getType() const override { return Missile; }
  //! Homes on the target or flies straight, then checks the arena.
  bool update(const irr::u32& elapsedMs) override;
  void kill() override;

  //! Of what a fleet passes, keeps only the initial direction. Returns true.
  bool init(const std::string& meshPath, IFleet* fleet, const irr::f32& speed, const irr::core::vector3df& direction);

  void setDirection(const irr::core::vector3df& direction) { _direction = direction; }
  const irr::core::vector3df& getDirection() const { return _direction; }

protected:
  //! Turns _direction towards the target's current position by at most the turn rate.
  void steerTowardsTarget();

  //! Displacement per update.
  irr::core::vector3df _direction;
};

#endif
