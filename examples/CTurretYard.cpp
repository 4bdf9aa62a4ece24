/*
 * Plays a level file on fixed combat ticks and shows the result through the engine's scene.
 * Loading builds the scene, the view and the flow; each update turns elapsed time into whole
 * ticks, shows each tick's events, then moves the craft, camera and view to the combat's state.
 * The combat is the source of positions, and the scene nodes only follow it. Until a flow exists,
 * updates do nothing and drawing falls to the base state.
 */
#include "CTurretYard.h"

#include "CGameEngine.h"
#include "corvane/data/CheckedLoad.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "effects/CPostProcessor.h"
#include "entities/IWalkyrie.h"
#include "levels/EnemyKinds.h"
#include "levels/LevelLoader.h"
#include "levels/PilotInput.h"

#include <ICameraSceneNode.h>
#include <IGUIEnvironment.h>
#include <ILightSceneNode.h>
#include <IMeshSceneNode.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

#include <algorithm>
#include <cmath>
#include <string>

CTurretYard::CTurretYard(std::string levelFile) : IPlayableState("Turret yard"), _levelFile(std::move(levelFile)) {}

bool CTurretYard::load(irr::scene::ISceneManager* scene) {
  if (!IPlayableState::load(scene) || !_player.getWalkyrie())
    return false;
  std::string error;
  // A failed load returns before the flow is made, the null that update() and draw() test for.
  if (!loadLevel(_engine->getInterpreter(), _levelFile, _level, error)) {
    cvn::Logger::log(cvn::Error) << "Level file not loaded: " << error;
    return false;
  }
  irr::video::IVideoDriver* driver = getVideoDriver();
  scene->getRootSceneNode()->addChild(_player.getWalkyrieNode());
  _camera = scene->addCameraSceneNode();
  auto sky = [driver](const char* face) {
    return driver->getTexture((std::string("images/skies/day/irrlicht2_") + face + ".jpg").c_str());
  };
  scene->addSkyBoxSceneNode(sky("up"), sky("dn"), sky("lf"), sky("rt"), sky("ft"), sky("bk"));
  // 40 by 40 tiles of 20 units make a flat square 800 units wide, with the texture repeated once
  // per tile.
  irr::scene::IAnimatedMesh* sea =
      scene->addHillPlaneMesh("sea", {20.f, 20.f}, {40, 40}, nullptr, 0.f, {0.f, 0.f}, {40.f, 40.f});
  irr::scene::ISceneNode* water = scene->addMeshSceneNode(sea->getMesh(0), nullptr, -1, {0.f, -12.f, 0.f});
  water->setMaterialTexture(0, driver->getTexture("images/sea.png"));
  water->setMaterialFlag(irr::video::EMF_LIGHTING, false);
  scene->setAmbientLight(irr::video::SColorf(0.6f, 0.6f, 0.6f));
  scene->addLightSceneNode(nullptr, {0.f, 200.f, -300.f}, irr::video::SColorf(1.f, 1.f, 1.f), 1000.f);

  // The kit: the enemies' and projectiles' scene from the kind table, the engine's craft flown by
  // the combat, the level's flow over it.
  _view = std::make_unique<CCombatView>(scene);
  _craft = std::make_unique<CWalkyrieCraft>(_player.getWalkyrie());
  // The flow takes a bare pointer to the craft, so the craft has to be made first.
  _flow = std::make_unique<CLevelFlow>(_level, 1, true, 3, 0, 0, EDifficulty::Normal, _craft.get());
  _flow->start();

  irr::gui::IGUIFont* font = cvn::checkedFont(getGUIEnvironment(), "images/hud.xml");
  _hud.setup(driver, font ? font : getGUIEnvironment()->getBuiltInFont(), _lifeBar, _lifePictogram, _lifeBarMaterial);
  return true;
}

// The view was built on the scene, so it goes before the base class unloads.
void CTurretYard::unload() {
  _view.reset();
  IPlayableState::unload();
}

bool CTurretYard::OnEvent(const irr::SEvent& event) { return handleCommonKeys(event); }

void CTurretYard::update(const irr::u32& elapsedMs) {
  if (!_flow || _flow->outcome() != ELevelOutcome::None)
    return;
  gatherPilotPresses(*_engine, _pressed);
  // Whole running time in microseconds: ticks are never subtracted from it.
  _pendingUs += static_cast<irr::u64>(simulationStep(elapsedMs)) * 1000;
  const CCombat& combat = _flow->combat();
  // Each tick's due time comes from its number, so rounding does not build up. At 60 ticks a
  // second, say, tick 1 is due at 16666: a first step of 16 ms runs none, a second (32000) runs
  // one. A long frame runs several.
  while (static_cast<irr::u64>(combat.getTicks() + 1) * 1000000 / CCombat::TicksPerSecond <= _pendingUs) {
    const SPilotInput input = pilotInputFor(*_engine, _pressed);
    const ELevelOutcome outcome = _flow->tick(input);
    // Inside the loop, as a frame may run several ticks and each has its own events.
    showEvents();
    if (outcome != ELevelOutcome::None) {
      cvn::Logger::log(cvn::Notice) << (outcome == ELevelOutcome::Won ? "The yard is cleared: " : "The yard won: ")
                                    << _flow->points() << " points";
      _engine->popState();
      return;
    }
  }

  const SCombatPlayer& player = combat.player();
  for (const SEnemy& enemy : combat.enemies())
    if (!_inSights && player.InPlay &&
        std::fabs(behaviour::turnTowards(enemy.Position, enemy.Yaw, player.Position)) < 1.f) {
      _inSights = true;
      cvn::Logger::log(cvn::Notice) << "The turret has the player in its sights";
    }

  // The craft and the camera follow the combat, from behind and above.
  irr::scene::IAnimatedMeshSceneNode* craft = _player.getWalkyrieNode();
  craft->setPosition(player.Position);
  craft->setRotation({0.f, 0.f, player.Bank});
  _camera->setPosition(player.Position + _player.getWalkyrie()->cameraOffset);
  _camera->setTarget(player.Position + irr::core::vector3df(0.f, 0.f, 60.f));
  // Irrlicht otherwise refreshes the absolute position when the scene is drawn, and the view would
  // get the previous frame's.
  _camera->updateAbsolutePosition();
  _view->sync(combat, _camera->getAbsolutePosition());
}

void CTurretYard::showEvents() {
  for (const SCombatEvent& event : _flow->combat().events())
    switch (event.Type) {
    case ECombatEvent::EnemyDestroyed:
    case ECombatEvent::ProjectileDestroyed:
      spawnExplosion(event.Position);
      break;
    case ECombatEvent::PlayerLost:
      spawnExplosion(event.Position);
      _player.getWalkyrieNode()->setVisible(false);
      break;
    default:
      break;
    }
  // Read after the combat's events, so a loss and a respawn in one tick leave the craft visible.
  for (EFlowEvent event : _flow->flowEvents())
    if (event == EFlowEvent::Respawned)
      _player.getWalkyrieNode()->setVisible(true);
}

void CTurretYard::draw() {
  if (!_flow)
    return IPlayableState::draw();
  // The scene through the engine's post-processing, then the kit's HUD over it.
  irr::video::IVideoDriver* driver = getVideoDriver();
  driver->setRenderTarget(_rtt, true, true, irr::video::SColor(0, 0, 0, 0));
  _sceneManager->drawAll();
  // Back to the screen; the HUD drawn last stays out of the post-processing.
  driver->setRenderTarget(nullptr, true, true, irr::video::SColor(0, 0, 0, 0));
  getPostProcessor()->drawFullScreen(_rtt);
  const SHudValues values = hudValuesOf(*_flow);
  _hud.draw(values);
}
