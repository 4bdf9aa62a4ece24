// Start-up, device creation and the frame loop of the engine.
#include "CGameEngine.h"

#include "audio/CNullDriver.h"
#include "corvane/data/CheckedLoad.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "corvane/text/WideText.h"
#include "effects/CParticleManager.h"
#include "effects/CPostProcessor.h"
#include "effects/CSpriteManager.h"
#include "entities/CWalkyrieYF19.h"
#include "entities/SCraftModel.h"
#include "gui/IGUIConsole.h"
#include "GuiIds.h"
#include "platform/KeyState.h"
#include "script/CScriptConsole.h"
#include "SEngineConfig.h"
#include "states/IGameState.h"

#include <irrlicht.h>

#include <cctype>
#include <new>
#include <stdexcept>
#include <string>

namespace {

const char* const GuiFont = "images/hud.xml";
const irr::s32 ConsoleHeight = 100;
const irr::s32 DebugPanelWidth = 300;
const irr::video::SColor OverlayBackground(100, 100, 100, 100);

//! The node name of a craft model: its mesh file's name in capitals, "YF19" for
//! "models/animated/yf19.b3d".
std::string craftNodeName(irr::u32 craftModel) {
  std::string name = craftModels[craftModel].MeshPath;
  name = name.substr(name.find_last_of('/') + 1);
  name = name.substr(0, name.find('.'));
  for (char& c : name)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

} // namespace

bool CGameEngine::init(const SEngineConfig& config) {
  _config = config;
  if (!createDevice())
    throw std::runtime_error("Couldn't create irrlicht device");

  // A second start-up replaces what the first one made.
  delete _soundManager;
  _soundManager = audio::createNullDriver();
  if (!_soundManager)
    cvn::Logger::log(cvn::Error) << "problem with audio initialization";

  delete _postProcessor;
  _postProcessor = new CPostProcessor();
  irr::core::stringc report;
  const bool postProcessing = _postProcessor->setup(_driver, report);
  cvn::Logger::log(postProcessing ? cvn::Notice : cvn::Error) << report.c_str();

  _mode = Running;
  _running = true;

  if (!_driver->queryFeature(irr::video::EVDF_TEXTURE_NSQUARE))
    cvn::Logger::log(cvn::Warning) << "Non-squared textures not supported";
  if (!_driver->queryFeature(irr::video::EVDF_TEXTURE_NPOT))
    cvn::Logger::log(cvn::Warning) << "Non-squared textures not supported";

  _mipMaps.update(_driver);
  cvn::Logger::log(cvn::Notice) << "Engine created";
  // The first frame's elapsed time counts from the end of start-up. The device
  // timer only advances when the device runs, which it last did before the
  // console, the managers, the craft and the post-processing were built.
  irr::ITimer* timer = _device->getTimer();
  timer->tick();
  _lastTime = timer->getTime();
  return true;
}

bool CGameEngine::createDevice() {
  cvn::Logger::log(cvn::Notice) << "using video driver [" << videoDriverNames[_creationParameters.DriverType] << "]";
  if (!irr::IrrlichtDevice::isDriverSupported(_creationParameters.DriverType)) {
    _creationParameters.DriverType = irr::video::EDT_BURNINGSVIDEO;
    cvn::Logger::log(cvn::Warning) << "Driver not supported, trying with BURNINGSVIDEO software driver";
    throw std::runtime_error("Driver not supported");
  }
  if (_device)
    dropDevice();

  irr::IrrlichtDevice* device = irr::createDeviceEx(_creationParameters);
  if (!device)
    throw std::runtime_error("Could not create device");
  useDevice(device);
  // Mip-maps made on the CPU (averaged by _mipMaps): on a software rasteriser
  // the driver's own mip-map generation first compiles a shader for it, which
  // costs more than everything else start-up does.
  _driver->disableFeature(irr::video::EVDF_MIP_MAP_AUTO_UPDATE, true);
  irr::clearKeyStates();
  _joystickButtons.clear();

  _device->run();
  _device->setWindowCaption(_windowCaption.c_str());
  cvn::Logger::log(cvn::Notice) << "Device created with driver " << cvn::toUtf8(_driver->getName());
  _device->setEventReceiver(this);
  // Joystick events only arrive once the device looks for joysticks; the
  // bindings take their buttons (CJoystickButtons turns masks into presses).
  irr::core::array<irr::SJoystickInfo> joysticks;
  _device->activateJoysticks(joysticks);

  const irr::core::dimension2du screen = _driver->getScreenSize();
  irr::gui::IGUIElement* root = _gui->getRootGUIElement();
  _console =
      new irr::gui::IGUIConsole(_gui, irr::core::recti(0, 0, screen.Width, ConsoleHeight), root, NGuiId::Console);
  // The GUI tree holds it from now on, and releases it with the device.
  _console->drop();
  _console->setVisible(false);
  _console->setBackgroundColor(OverlayBackground);
  _console->addCommand(L"Test", L"print('Test reussi')");
  // The old console's runner lets go of the interpreter before the new one takes it.
  _scriptConsole.reset();
  _scriptConsole.reset(new CScriptConsole(*_interpreter, _console));

  _debugText = _gui->addStaticText(L"temp", irr::core::recti(0, 0, DebugPanelWidth, screen.Height), false, true,
                                   nullptr, NGuiId::DebugPanel, false);
  _debugText->setVisible(false);
  _debugText->setBackgroundColor(OverlayBackground);

  _camera = _sceneManager->addCameraSceneNodeFPS(_sceneManager->getRootSceneNode(), 100.0f, 0.05f, -1, nullptr, 0,
                                                 false, 0.0f, false, true);

  setSpriteManager(boost::shared_ptr<CSpriteManager>(new CSpriteManager(_device)));
  createParticleManager(_device);

  _messageLayer = _gui->addTab(irr::core::recti(0, 0, 0, 0), nullptr, 0);
  _messageLayer->setVisible(false);
  _messageLayer->setRelativePositionProportional(irr::core::rectf(0, 0, 1, 1));

  createCraft();
  loadFont(GuiFont);
  return true;
}

void CGameEngine::createCraft() {
  // The craft of an earlier device steers a node that is gone with it; the
  // node held the other reference.
  if (_walkyrie)
    _walkyrie->drop();
  _craftModel = 0;
  _walkyrie = buildCraft(0);
  if (!_walkyrie)
    cvn::Logger::log(cvn::Error) << "Could not load the craft mesh [" << craftModels[0].MeshPath
                                 << "], going on without a craft";
}

CWalkyrieYF19* CGameEngine::buildCraft(irr::u32 craftModel) {
  const char* meshPath = craftModels[craftModel].MeshPath;
  irr::scene::IAnimatedMesh* mesh = cvn::checkedMesh(_sceneManager, meshPath);
  if (!mesh)
    return nullptr;
  irr::scene::IAnimatedMeshSceneNode* node = _sceneManager->addAnimatedMeshSceneNode(
      mesh, nullptr, 0, irr::core::vector3df(0, 0, 0), irr::core::vector3df(0, 0, 0), irr::core::vector3df(1, 1, 1));
  node->setName(craftNodeName(craftModel).c_str());
  node->getMaterial(0).setFlag(irr::video::EMF_LIGHTING, false);
  CWalkyrieYF19* craft = new CWalkyrieYF19();
  craft->init(node, EWM_MODE_1);
  return craft;
}

bool CGameEngine::rebuildCraft(irr::u32 craftModel) {
  if (craftModel >= CraftModelCount) {
    cvn::Logger::log(cvn::Warning) << "There is no craft model " << craftModel << ", the craft stays as it is";
    return false;
  }
  if (!_sceneManager)
    return false;
  irr::scene::IAnimatedMeshSceneNode* oldNode = _walkyrie ? _walkyrie->getNode() : nullptr;
  if (oldNode && oldNode->getSceneManager() != _sceneManager) {
    cvn::Logger::log(cvn::Warning) << "The craft is in a level: it is rebuilt only between games";
    return false;
  }
  CWalkyrieYF19* craft = buildCraft(craftModel);
  if (!craft) {
    cvn::Logger::log(cvn::Error) << "Could not load the craft mesh [" << craftModels[craftModel].MeshPath
                                 << "], the craft stays as it is";
    return false;
  }
  cvn::Logger::log(cvn::Notice) << "Craft rebuilt from [" << craftModels[craftModel].MeshPath << "]";
  if (_walkyrie) {
    // After init, so that building it plays no transformation sound, as at start-up.
    craft->setOnTransformationStart(_walkyrie->getOnTransformationStart());
    _walkyrie->setOnTransformationStart(nullptr);
    // The node holds the old craft while its animation-end callback is set.
    oldNode->setAnimationEndCallback(nullptr);
    oldNode->remove();
    _walkyrie->drop();
  }
  _walkyrie = craft;
  _craftModel = craftModel;
  return true;
}

void CGameEngine::dropDevice() {
  if (!_device)
    return;
  releaseClosedMessageBoxes();
  _device->closeDevice();
  _device->run();
  _device->drop();
  _device = nullptr;
  _driver = nullptr;
  _sceneManager = nullptr;
  _gui = nullptr;
}

bool CGameEngine::run(IGameState* firstState) {
  pushState(firstState);
  try {
    processPending();
    for (unsigned frames = 1; _device->run() && _running; ++frames) {
      processPending();
      update();
      draw();
      if (frames == _frameBudget)
        _running = false;
      else
        _frameLimiter.frameDone();
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::runtime_error& e) {
    cvn::Logger::log(cvn::Error) << "Runtime error" << e.what();
    return false;
  } catch (const std::exception& e) {
    cvn::Logger::log(cvn::Error) << e.what();
    return false;
  } catch (...) {
    cvn::Logger::log(cvn::Error) << "Uncatched exception";
    return false;
  }
}

void CGameEngine::update() {
  releaseClosedMessageBoxes();
  const irr::u32 now = _device->getTimer()->getTime();
  _elapsed = now - _lastTime;
  _lastTime = now;
  _config.Bindings.updateStates(now, _cachedStates);
  if (_mode != Running)
    return;
  if (_soundManager)
    _soundManager->update();
  if (IGameState* top = getTopState())
    top->update(_elapsed);
  if (_soundManager)
    _soundManager->update();
}

CParticleManager* CGameEngine::getParticleManager() { return ::getParticleManager(); }

void CGameEngine::draw() {
  // Textures loaded since the last frame (a state's) get their mip-maps first.
  _mipMaps.update(_driver);
  // Opens the frame for the driver's bookkeeping (frame counter, statistics);
  // clearing is left to the render target switch below.
  _driver->beginScene(false, false);
  _driver->setRenderTarget(irr::video::ERT_FRAME_BUFFER, true, true, irr::video::SColor(0, 0, 0, 0));
  if (IGameState* top = getTopState())
    top->draw();
  _driver->setRenderTarget(irr::video::ERT_FRAME_BUFFER, false, false, irr::video::SColor(0, 0, 0, 0));
  _console->draw();
  if (_debugText->isVisible())
    refreshDebugPanel();
  _debugText->draw();
  _messageLayer->draw();
  writePendingScreenshots();
  _driver->endScene();
}
