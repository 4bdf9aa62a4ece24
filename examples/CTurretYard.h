#ifndef TURRET_YARD_CTURRETYARD_H
#define TURRET_YARD_CTURRETYARD_H

#include "states/IPlayableState.h"

class CStaticBattery;

//! The level: the engine's craft over the sea, and one turret that keeps turning
//! towards it. Escape pauses, as in every level.
class CTurretYard : public IPlayableState {
public:
  CTurretYard();

  bool load(irr::scene::ISceneManager* sceneManager) override;
  bool OnEvent(const irr::SEvent& event) override;
  void update(const irr::u32& elapsedMs) override;

private:
  irr::scene::ICameraSceneNode* _camera = nullptr;
  CStaticBattery* _turret = nullptr;
  bool _inSights = false;
};

#endif
