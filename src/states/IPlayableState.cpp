/*
 * Runs the part of a level that playable screens share: it draws the scene into a texture, puts
 * that texture on the screen through the post-processor, and handles the pause and debug keys. The
 * player's craft is borrowed from the engine, while the fleet, the adopted batteries, the
 * explosions and the render target belong to the level. Loading builds the fleet and the target;
 * unloading and destruction both hand the craft back first, then free what the level owns, and
 * only then let the base release the scene manager.
 */
#include "states/IPlayableState.h"

#include "CEnemyFleet.h"
#include "CGameEngine.h"
#include "corvane/data/CheckedLoad.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "effects/CParticleManager.h"
#include "effects/CPostProcessor.h"
#include "entities/CWalkyrieYF19.h"
#include "entities/IStaticBattery.h"
#include "particles/ObjectRegistry.h"
#include "states/CIngamePauseState.h"

#include <IAnimatedMeshSceneNode.h>
#include <ISceneManager.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

const char* const RenderTargetName = "rtt scene";
//! The scene is drawn this much narrower than the screen.
const irr::u32 RenderTargetMargin = 100;
const char* const LifeBarImage = "images/hud/lifebar.png";
const char* const LifePictogramImage = "images/hud/lifePictogram.png";
const char* const LifeBarVertexShader = "shaders/motion_blur.vert";
const char* const LifeBarPixelShader = "shaders/lifebar.glsl.frag";
const irr::f32 ExplosionScale = 4.f;
const irr::video::SColor Transparent(0, 0, 0, 0);

} // namespace

const char* const IPlayableState::LifeBarMaterialName = "life bar";

// Of the flags, only the 3D one makes the base register a slot, the scene manager's, so the base
// unload drops it and sets it to null.
IPlayableState::IPlayableState(const std::string& name)
    : IGameState(name, false, false, true, false, true), _player(), _rtt(nullptr), _lifeBar(nullptr),
      _lifePictogram(nullptr), _lifeBarMaterial(-1), _fleet(nullptr), _score() {
  // An engine whose craft mesh failed to load has no craft to hand over.
  if (CWalkyrieYF19* craft = _engine->getWalkyrie())
    _player.setWalkyrie(craft);
}

IPlayableState::~IPlayableState() {
  // While the scene is still there (the base releases it afterwards).
  giveCraftBack();
  releaseLevel();
}

bool IPlayableState::load(irr::scene::ISceneManager* sceneManager) {
  if (!IGameState::load(sceneManager))
    return false;
  // Loading again without an unload in between would otherwise overwrite the old fleet and render
  // target pointers and leak both.
  releaseLevel();
  _fleet = new CEnemyFleet(this);

  irr::video::IVideoDriver* driver = getVideoDriver();
  const irr::core::dimension2du screen = driver->getScreenSize();
  // A 1280 by 720 screen gives a 1180 by 720 target. The width is unsigned, so the screen must be
  // wider than the margin or the subtraction wraps around.
  _rtt = driver->addRenderTargetTexture(irr::core::dimension2du(screen.Width - RenderTargetMargin, screen.Height),
                                        RenderTargetName, irr::video::ECF_UNKNOWN);
  _lifeBar = cvn::checkedTexture(driver, LifeBarImage);
  _lifePictogram = cvn::checkedTexture(driver, LifePictogramImage);
  _lifeBarMaterial = lifeBarMaterial(driver);
  return true;
}

// The driver keeps its material renderers across levels, so the name is searched first and the
// shader is built only once. A failed build returns a negative number and stays unnamed, so the
// next load tries again.
irr::s32 IPlayableState::lifeBarMaterial(irr::video::IVideoDriver* driver) const {
  for (irr::u32 i = 0; i < driver->getMaterialRendererCount(); ++i) {
    const char* name = driver->getMaterialRendererName(i);
    if (name && std::strcmp(name, LifeBarMaterialName) == 0)
      return static_cast<irr::s32>(i);
  }
  CPostProcessor* postProcessor = getPostProcessor();
  const irr::s32 material = cvn::checkedShaderMaterial(
      driver->getGPUProgrammingServices(), LifeBarVertexShader, "main", postProcessor->getVertexShaderType(),
      LifeBarPixelShader, "main", postProcessor->getPixelShaderType(), nullptr, irr::video::EMT_SOLID, 0);
  if (material >= 0)
    driver->setMaterialRendererName(material, LifeBarMaterialName);
  return material;
}

void IPlayableState::unload() {
  // Must precede the base unload, which clears the scene manager; without one this call returns
  // early and the craft would go down with the scene.
  giveCraftBack();
  // The batteries' nodes go with the scene: none may stay in the pool.
  releaseLevel();
  IGameState::unload();
}

void IPlayableState::draw() {
  irr::video::IVideoDriver* driver = getVideoDriver();
  driver->setRenderTarget(_rtt, true, true, Transparent);
  _sceneManager->drawAll();
  // Null switches back to the screen. The life bar is drawn after the full-screen pass, so it lies
  // on top and the post-processing does not touch it.
  driver->setRenderTarget(nullptr, true, true, Transparent);
  getPostProcessor()->drawFullScreen(_rtt);
  driver->draw2DImage(_lifeBar, irr::core::position2di(0, 0));
}

void IPlayableState::appendDebugLines(std::wostream& out) const {
  // There is no fleet before loading or after unloading.
  if (_fleet)
    out << L"Batteries, enemy fleet: " << std::distance(_fleet->getBatteries().begin(), _fleet->getBatteries().end())
        << L"\n";
}

IGameState* IPlayableState::createPauseState() { return new CIngamePauseState(); }

// Returns true only for Escape; the debug keys report false even when they act, so the caller
// still sees them as unhandled. With debug keys disabled, M stops at the second test and the
// player lives.
bool IPlayableState::handleCommonKeys(const irr::SEvent& event) {
  if (event.EventType != irr::EET_KEY_INPUT_EVENT || !event.KeyInput.PressedDown)
    return false;
  if (event.KeyInput.Key != irr::KEY_ESCAPE && !_engine->areDebugKeysEnabled())
    return false;
  switch (event.KeyInput.Key) {
  case irr::KEY_ESCAPE:
    cvn::Logger::log(cvn::Notice) << "push pause menu";
    _engine->pushState(createPauseState());
    return true;
  case irr::KEY_KEY_B:
    cvn::Logger::log(cvn::Notice) << "TODO: activer shader";
    return false;
  case irr::KEY_KEY_M:
    cvn::Logger::log(cvn::Notice) << "Mort du joueur";
    _player.kill();
    return false;
  case irr::KEY_KEY_R:
    cvn::Logger::log(cvn::Notice) << "Reloading level...";
    return false;
  case irr::KEY_F2:
    cvn::Logger::log(cvn::Notice) << "Switch freeflight camera";
    return false;
  default:
    return false;
  }
}

irr::scene::IAnimatedMeshSceneNode* IPlayableState::createBatteryNode() {
  // The final true makes Irrlicht create the node although the mesh is null; without it the call
  // would return null.
  return _sceneManager->addAnimatedMeshSceneNode(nullptr, nullptr, -1, irr::core::vector3df(0.f, 0.f, 0.f),
                                                 irr::core::vector3df(0.f, 0.f, 0.f),
                                                 irr::core::vector3df(1.f, 1.f, 1.f), true);
}

// Needs a craft: the player has none when the engine had none to give.
void IPlayableState::respawnPlayer() {
  _player.getWalkyrie()->playModeAnimation(EWM_MODE_0);
  _player.respawn();
}

irr::scene::IAnimatedMesh* IPlayableState::loadMesh(const std::string& path) {
  irr::scene::IAnimatedMesh* mesh = cvn::checkedMesh(_sceneManager, path);
  if (!mesh)
    cvn::Logger::log(cvn::Warning) << "could not load mesh [" << path << "]";
  return mesh;
}

void IPlayableState::spawnExplosion(const irr::core::vector3df& position) {
  CParticleManager* particles = CGameEngine::getParticleManager();
  // Destroyable: a burnt-out explosion leaves the scene instead of piling up in it.
  SPK::IRR::IRRSystem* explosion = particles ? particles->createExplosion(true) : nullptr;
  if (!explosion) {
    cvn::Logger::log(cvn::Warning) << "Explosion not created";
    return;
  }
  explosion->setPosition(position);
  explosion->setParent(_sceneManager->getRootSceneNode());
  explosion->setScale(irr::core::vector3df(ExplosionScale, ExplosionScale, ExplosionScale));

  const SPK::ObjectRegistry& registry = SPK::ObjectRegistry::get();
  // Ids of explosions that are gone are dropped here so the list stays short: with 4 and 7 stored
  // and 4 burnt out, adding 9 leaves 7 and 9.
  _explosions.erase(std::remove_if(_explosions.begin(), _explosions.end(),
                                   [&registry](SPK::SPK_ID id) { return registry.findObject(id) == nullptr; }),
                    _explosions.end());
  // The id is kept, not the pointer, because the explosion can destroy itself and leave a pointer
  // dangling.
  _explosions.push_back(explosion->getSPKID());
}

irr::video::IVideoDriver* IPlayableState::getVideoDriver() const { return _engine->getVideoDriver(); }

CPostProcessor* IPlayableState::getPostProcessor() const { return _engine->getPostProcessor(); }

// Takes ownership: a battery still listed when the level is released is deleted, so it must be
// adopted only once.
void IPlayableState::adoptBattery(IStaticBattery* battery) { _ownedBatteries.push_back(battery); }

// Time beyond the limit is discarded, not carried over: a frame twice as long as the limit
// advances the game by one limit, so it slows down instead of leaping.
irr::u32 IPlayableState::simulationStep(const irr::u32& elapsedMs) { return std::min(elapsedMs, MaxSimulationStepMs); }

// Moves the craft's node under the root of the engine's own scene. A node that is not in this
// state's scene is left alone, which makes a repeated call harmless.
void IPlayableState::giveCraftBack() {
  if (!_player.getWalkyrie() || !_sceneManager)
    return;
  irr::scene::IAnimatedMeshSceneNode* craft = _player.getWalkyrieNode();
  irr::scene::ISceneManager* home = _engine->getSceneManager();
  if (craft && home && craft->getSceneManager() == _sceneManager)
    home->getRootSceneNode()->addChild(craft);
}

// Can be called repeatedly, as on destruction after an unload, since every pointer and list is
// emptied once released.
void IPlayableState::releaseLevel() {
  IFleet::forgetDeadBatteries(_ownedBatteries);
  delete _fleet;
  _fleet = nullptr;
  for (IStaticBattery* battery : _ownedBatteries)
    delete battery;
  _ownedBatteries.clear();

  SPK::ObjectRegistry& registry = SPK::ObjectRegistry::get();
  for (SPK::SPK_ID id : _explosions)
    if (registry.findObject(id))
      registry.destroyObject(id);
  _explosions.clear();

  if (_rtt) {
    if (irr::video::IVideoDriver* driver = getVideoDriver())
      driver->removeTexture(_rtt);
    _rtt = nullptr;
  }
}
