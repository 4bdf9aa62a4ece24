#ifndef IVROMEL_ENTITIES_CBULLET_H
#define IVROMEL_ENTITIES_CBULLET_H

#include "entities/IStaticBattery.h"

//! A bullet: flies in a straight line, _direction per elapsed millisecond.
class CBullet : public IStaticBattery {
public:
  CBullet() : _direction(0.f, 0.f, 0.f) {}

  EBatteryType getType() const override { return Bullet; }
  //! Moves by _direction times the elapsed time, then checks the arena.
  bool update(const irr::u32& elapsedMs) override;

  void setDirection(const irr::core::vector3df& direction) { _direction = direction; }
  const irr::core::vector3df& getDirection() const { return _direction; }

protected:
  //! Displacement per millisecond.
  irr::core::vector3df _direction;
};

#endif
