#ifndef IVROMEL_ENTITIES_CSTATICBATTERY_H
#define IVROMEL_ENTITIES_CSTATICBATTERY_H

#include "entities/IStaticBattery.h"

//! A turret: it stays where it is put and may aim at a target.
class CStaticBattery : public IStaticBattery {
public:
  EBatteryType getType() const override { return Static; }
  bool update(const irr::u32& elapsedMs) override;
  void hide() override;

  //! The values of IStaticBattery::init, without a mesh.
  void init(const irr::f32& radius, const irr::s32& life, const irr::s32& damage, const irr::s32& scoreValue);
};

#endif
