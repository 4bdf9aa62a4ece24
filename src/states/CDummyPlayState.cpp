/*
 * Runs a level made of the player's craft, a camera and a skybox. load refuses to start without a
 * craft, which is why update can use the craft without a check. Each update passes the engine's
 * cached input states to the player, while OnEvent handles single key presses once the common keys
 * have had their turn.
 */
#include "states/CDummyPlayState.h"

#include "CGameEngine.h"
#include "corvane/data/CheckedLoad.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "entities/IWalkyrie.h"
#include "events/NPlayerInput.h"
#include "states/SkyBox.h"

#include <ISceneManager.h>
#include <IVideoDriver.h>

#include <string>

namespace {

// Spelled "irrSkybox" here, "irrSkyBox" by the main menu.
const char* const SkyboxFolder = "images/irrSkybox/";
const irr::core::vector3df Origin(0.f, 0.f, 0.f);
const irr::core::vector3df CameraStart(0.f, 10.f, 0.f);

} // namespace

CDummyPlayState::CDummyPlayState() : IPlayableState("Dummy play state"), _mainCamera(nullptr) {
  // What is registered is the address of the pointer, since the camera itself does not exist
  // before load.
  registerElement(&_mainCamera, "main camera");
}

CDummyPlayState::~CDummyPlayState() = default;

bool CDummyPlayState::load(irr::scene::ISceneManager* sceneManager) {
  if (!_player.getWalkyrie()) {
    // The scene manager is the state's all the same: it goes with the state.
    IGameState::load(sceneManager);
    cvn::Logger::log(cvn::Error) << "No craft to fly: the level cannot start";
    return false;
  }
  if (!IPlayableState::load(sceneManager))
    return false;
  _mainCamera = sceneManager->addCameraSceneNode(nullptr, CameraStart, Origin, -1, true);
  // Adding the node under this root takes it from any former parent, so the craft is drawn with
  // this scene.
  sceneManager->getRootSceneNode()->addChild(_player.getWalkyrieNode());

  irr::video::IVideoDriver* driver = getVideoDriver();
  // The flag belongs to the driver, not to one texture: it is off only while the skybox is made
  // and goes back on for textures created later.
  driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, false);
  irr::scene::ISceneNode* skybox = addSkyBox(sceneManager, driver, SkyboxFolder);
  driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, true);

  _mainCamera->setName("Camera");
  skybox->setName("Skybox");
  return true;
}

void CDummyPlayState::unload() {}

bool CDummyPlayState::OnEvent(const irr::SEvent& event) {
  if (handleCommonKeys(event))
    return true;
  // Releases stop here, so a key acts when it goes down and not again when it comes up.
  if (event.EventType != irr::EET_KEY_INPUT_EVENT || !event.KeyInput.PressedDown)
    return false;
  switch (event.KeyInput.Key) {
  case irr::KEY_KEY_D:
    cvn::Logger::log(cvn::Notice) << "Starting new dialog !!";
    return true;
  case irr::KEY_KEY_M:
    if (_engine->areDebugKeysEnabled())
      cvn::Logger::log(cvn::Notice) << "Mort du joueur";
    return false;
  default:
    return false;
  }
}

void CDummyPlayState::update(const irr::u32& elapsedMs) {
  _player.update(simulationStep(elapsedMs));
  _player.move(_engine->getCachedState(NPlayerInput::Left), _engine->getCachedState(NPlayerInput::Right),
               _engine->getCachedState(NPlayerInput::Forward), _engine->getCachedState(NPlayerInput::Backward));
  _player.changeMode(_engine->getCachedState(NPlayerInput::ModeUp), _engine->getCachedState(NPlayerInput::ModeDown));
  // Placed last, so that the camera gets the offset as the update, the movement and the mode
  // change have left it.
  _mainCamera->setPosition(_player.getWalkyrie()->cameraOffset);
}
