#include "CTurretYard.h"

#include "CEnemyFleet.h"
#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "entities/CStaticBattery.h"
#include "entities/IWalkyrie.h"
#include "events/NPlayerInput.h"

#include <ICameraSceneNode.h>
#include <IMeshSceneNode.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

#include <cmath>
#include <string>

CTurretYard::CTurretYard() : IPlayableState("Turret yard") {}

bool CTurretYard::load(irr::scene::ISceneManager* scene) {
  if (!IPlayableState::load(scene) || !_player.getWalkyrie())
    return false;
  irr::video::IVideoDriver* driver = getVideoDriver();
  scene->getRootSceneNode()->addChild(_player.getWalkyrieNode());
  _camera = scene->addCameraSceneNode();

  auto sky = [driver](const char* face) {
    return driver->getTexture((std::string("images/skies/day/irrlicht2_") + face + ".jpg").c_str());
  };
  scene->addSkyBoxSceneNode(sky("up"), sky("dn"), sky("lf"), sky("rt"), sky("ft"), sky("bk"));
  irr::scene::IAnimatedMesh* sea =
      scene->addHillPlaneMesh("sea", {20.f, 20.f}, {40, 40}, nullptr, 0.f, {0.f, 0.f}, {40.f, 40.f});
  irr::scene::ISceneNode* water = scene->addMeshSceneNode(sea->getMesh(0), nullptr, -1, {0.f, -12.f, 0.f});
  water->setMaterialTexture(0, driver->getTexture("images/sea.png"));
  water->setMaterialFlag(irr::video::EMF_LIGHTING, false);

  // One turret ahead and to the right, facing away at first.
  _turret = _fleet->addStaticBattery();
  _turret->IStaticBattery::init(loadMesh("models/turret.b3d"), 2.5f, 10, 1, 100);
  _turret->getNode()->setMaterialFlag(irr::video::EMF_LIGHTING, false);
  _turret->setPosition({10.f, 0.f, 25.f});
  _turret->setTarget(&_player);
  return true;
}

bool CTurretYard::OnEvent(const irr::SEvent& event) { return handleCommonKeys(event); }

void CTurretYard::update(const irr::u32& elapsedMs) {
  const irr::u32 step = simulationStep(elapsedMs);
  _player.update(step);
  _player.move(_engine->getCachedState(NPlayerInput::Left), _engine->getCachedState(NPlayerInput::Right),
               _engine->getCachedState(NPlayerInput::Forward), _engine->getCachedState(NPlayerInput::Backward));
  _fleet->updateBatteries(step);
  _turret->aimAtTarget();
  if (!_inSights && std::abs(_turret->getRotationTo(_player.getPlayerPosition()).Y) < 1.f) {
    _inSights = true;
    cvn::Logger::log(cvn::Notice) << "The turret has the player in its sights";
  }

  // The camera follows the craft from behind and above.
  const irr::core::vector3df& craft = _player.getPlayerPosition();
  _camera->setPosition(craft + _player.getWalkyrie()->cameraOffset);
  _camera->setTarget(craft);
}
