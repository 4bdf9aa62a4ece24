#ifndef TURRET_YARD_CTURRETYARD_H
#define TURRET_YARD_CTURRETYARD_H

#include "levels/CCombatView.h"
#include "levels/CLevelFlow.h"
#include "levels/CLevelHud.h"
#include "levels/CWalkyrieCraft.h"
#include "levels/SLevel.h"
#include "states/IPlayableState.h"

#include <memory>

//! The level: the waves of a Lua level file (yard.lua) played with the engine's level kit: its
//! loader, its flow and combat on fixed ticks, its view of the enemies and the projectiles, and
//! its HUD. The craft flies over the sea; Escape pauses, as in every level.
class CTurretYard : public IPlayableState {
public:
  //! The level file to play.
  explicit CTurretYard(std::string levelFile);

  bool load(irr::scene::ISceneManager* sceneManager) override;
  void unload() override;
  bool OnEvent(const irr::SEvent& event) override;
  void update(const irr::u32& elapsedMs) override;
  void draw() override;

private:
  //! Explosions for what the last tick destroyed.
  void showEvents();

  std::string _levelFile;
  SLevel _level;
  std::unique_ptr<CWalkyrieCraft> _craft;
  std::unique_ptr<CLevelFlow> _flow;
  std::unique_ptr<CCombatView> _view;
  CLevelHud _hud;
  irr::scene::ICameraSceneNode* _camera = nullptr;
  irr::u64 _pendingUs = 0;
  SPilotInput _pressed;
  bool _inSights = false;
};

#endif
