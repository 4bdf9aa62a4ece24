/*
 * Holds the device, the sound manager and the settings, and ties the state stack to them.
 * useDevice fills the handles that the cursor, screen-size and screenshot calls use without a
 * test, so it has to come first; caption, volume and log level can be set earlier. loadState gives
 * a state its own scene manager, and onTopChanged points input, cursor and keyboard focus at the
 * state on top. On OpenGL a screenshot is only queued and is written later from the back buffer.
 */
#include "CGameEngine.h"

#include "audio/ISoundManager.h"
#include "corvane/data/CheckedLoad.h"
#include "corvane/logging/Logger.h"
#include "corvane/video/BackBuffer.h"
#include "corvane/video/ImageFiles.h"
#include "script/CScriptConsole.h"
#include "states/COptionsState.h"
#include "states/IGameState.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/text/WideText.h"

#include <ICameraSceneNode.h>
#include <IGUIElement.h>
#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IGUISkin.h>
#include <IrrlichtDevice.h>
#include <ISceneManager.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

//! Screenshots taken by this process; the first file is numbered 1.
unsigned screenshotCount = 0;

//! Writes the picture as baseName + the next number + ".jpg", numbered past
//! this process's last screenshot and past every such file already there, so
//! that no earlier picture is overwritten. A failure is logged at Error.
void writeScreenshot(irr::video::IVideoDriver* driver, irr::video::IImage* image, const std::string& baseName) {
  // Another program may take the next number between looking and writing.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The higher of the two counts wins: with 3 taken here and a file numbered 7 in the folder,
    // the next is 8; if the files were moved away, it is 4.
    screenshotCount = std::max(screenshotCount, cvn::highestNumberedFile(baseName, ".jpg")) + 1;
    const std::string fileName = baseName + std::to_string(screenshotCount) + ".jpg";
    std::string problem;
    switch (cvn::writeNewImageFile(driver, image, fileName, problem)) {
    case cvn::EWriteResult::Written:
      return;
    case cvn::EWriteResult::Exists:
      // The count has already gone up, so the next turn tries a higher number.
      continue;
    case cvn::EWriteResult::Failed:
      cvn::Logger::log(cvn::Error) << "Could not write screenshot [" << fileName << "]: " << problem;
      return;
    }
  }
}

// Logs a node before its children, going down each branch in turn; a null node gives one line and
// ends the descent.
void logSceneGraph(irr::scene::ISceneNode* node) {
  if (!node) {
    cvn::Logger::log(cvn::Notice) << " Scene node == 0 ";
    return;
  }
  cvn::Logger::log(cvn::Notice) << " Scene node: " << node->getName();
  for (irr::scene::ISceneNode* child : node->getChildren())
    logSceneGraph(child);
}

// Climbs the parents until it meets root or runs out of them. An element cut off from the tree
// ends at null, which is not root, so root must not be null.
bool isInGUI(irr::gui::IGUIElement* element, irr::gui::IGUIElement* root) {
  while (element && element != root)
    element = element->getParent();
  return element == root;
}

// Levels without a case of their own all become the device's information level.
irr::ELOG_LEVEL toDeviceLevel(const cvn::ELogLevel& level) {
  switch (level) {
  case cvn::Warning:
    return irr::ELL_WARNING;
  case cvn::Error:
    return irr::ELL_ERROR;
  case cvn::None:
    return irr::ELL_NONE;
  default:
    return irr::ELL_INFORMATION;
  }
}

} // namespace

// Opens nothing: the handles stay null until useDevice, which lets the destructor and the setters
// tell whether there is a device yet.
CGameEngine::CGameEngine()
    : _messageLayer(nullptr), _debugText(nullptr), _config(), _creationParameters(), _camera(nullptr),
      _walkyrie(nullptr), _cachedStates(), _soundManager(nullptr), _postProcessor(nullptr), _running(false),
      _console(nullptr), _driver(nullptr), _sceneManager(nullptr), _gui(nullptr), _device(nullptr), _elapsed(0),
      _lastTime(0) {
  _creationParameters.DriverType = irr::video::EDT_OPENGL;
}

CGameEngine::~CGameEngine() {
  // The states' GUI and scenes live in the device: release them first. A
  // state's unload may still ask the sound manager for silence.
  releaseStates();
  delete _soundManager;
  // The device goes last; this gives back the reference that useDevice took over.
  if (_device)
    _device->drop();
}

void CGameEngine::useDevice(irr::IrrlichtDevice* device) {
  _device = device;
  // These three are borrowed from the device without a reference of their own, so they are valid
  // only as long as it is.
  _driver = device->getVideoDriver();
  _sceneManager = device->getSceneManager();
  _gui = device->getGUIEnvironment();
}

void CGameEngine::useSoundManager(audio::ISoundManager* soundManager) {
  // Without this test, handing in the current manager would delete it and then keep the dead
  // pointer.
  if (soundManager == _soundManager)
    return;
  delete _soundManager;
  _soundManager = soundManager;
  // A new manager knows nothing of the stored volume, so it is told at once; a null one is skipped
  // there.
  applyVolume();
}

void CGameEngine::setUserSettings(const SUserSettings& settings) {
  _userSettings = settings;
  applyVolume();
}

void CGameEngine::applyVolume() {
  // The division is made in floats: half of MaxVolume gives 0.5, MaxVolume itself gives 1.
  if (_soundManager)
    _soundManager->setMasterVolume(static_cast<float>(_userSettings.Volume) / SUserSettings::MaxVolume);
}

void CGameEngine::takeScreenshot() {
  if (_screenshotPreparer)
    _screenshotPreparer();
  takeScreenshot(_screenshotBaseName);
}

void CGameEngine::takeScreenshot(const std::wstring& baseName) {
  const std::string base = cvn::toUtf8(baseName);
  if (base.empty() && !baseName.empty())
    return; // not convertible: already reported
  const std::filesystem::path folder = std::filesystem::path(base).parent_path();
  std::error_code error;
  // A bare name such as "screenshot" has no parent folder; nothing is made then and the file lands
  // in the working folder.
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
    std::filesystem::create_directories(folder, error);
    if (error) {
      cvn::Logger::log(cvn::Error) << "Could not make the screenshot folder [" << folder.string()
                                   << "]: " << error.message();
      return;
    }
  }
  // The frame is not finished here, so only the converted base name is kept;
  // writePendingScreenshots takes the picture.
  if (_driver->getDriverType() == irr::video::EDT_OPENGL) {
    _pendingScreenshots.push_back(base);
    return;
  }
  irr::video::IImage* image = _driver->createScreenShot(irr::video::ECF_UNKNOWN, irr::video::ERT_FRAME_BUFFER);
  if (!image) {
    cvn::Logger::log(cvn::Error) << "Could not take a screenshot: the video driver gave no picture";
    return;
  }
  writeScreenshot(_driver, image, base);
  image->drop();
}

void CGameEngine::writePendingScreenshots() {
  if (_pendingScreenshots.empty())
    return;
  irr::video::IImage* image = cvn::captureBackBuffer(_driver);
  if (image) {
    // One capture serves every request of the frame, and each request gets a file number of its
    // own.
    for (const std::string& base : _pendingScreenshots)
      writeScreenshot(_driver, image, base);
    image->drop();
  } else {
    cvn::Logger::log(cvn::Error) << "Could not take a screenshot: the video driver gave no picture";
  }
  // Cleared after a failed capture too, so that a lost request is not tried again on every later
  // frame.
  _pendingScreenshots.clear();
}

void CGameEngine::setWindowCaption(const std::wstring& caption) {
  _windowCaption = caption;
  if (_device)
    _device->setWindowCaption(_windowCaption.c_str());
}

// Tears nothing down, so a state that calls this can still use the engine until the loop sees the
// flag.
void CGameEngine::quit() {
  _running = false;
  cvn::Logger::log(cvn::Warning) << "User asked to leave game";
}

void CGameEngine::setCursorVisible(const bool& visible) { _device->getCursorControl()->setVisible(visible); }

bool CGameEngine::isCursorVisible() { return _device->getCursorControl()->isVisible(); }

int CGameEngine::getKind() { return 7; }

// With no state left there is nothing to run, so the engine stops as if the user had left.
void CGameEngine::onEmptyStack() { quit(); }

// top must not be null. Its tab is shown before the focus is checked, and the focus is taken away
// only if it lies outside top.
void CGameEngine::onTopChanged(IGameState* top) {
  _device->setInputReceivingSceneManager(top->getSceneManager());
  setCursorVisible(top->showsCursor());
  if (top->getMainTab())
    top->getMainTab()->setVisible(true);
  releaseFocusBelow(top);
}

// Focus is dropped in two cases: the element is no longer in the GUI tree, or a state other than
// top holds it. Focus in top, or in an element no state holds, such as the console, is kept.
void CGameEngine::releaseFocusBelow(IGameState* top) {
  irr::gui::IGUIElement* focus = _gui->getFocus();
  if (!focus)
    return;
  // Removed with a state that left the stack.
  bool release = !isInGUI(focus, _gui->getRootGUIElement());
  for (IGameState* state : _states)
    if (state != top && state->holdsGUIElement(focus))
      release = true;
  if (release)
    _gui->removeFocus(focus);
}

// Event routing comes with the engine's event handling.

bool CGameEngine::loadState(IGameState* previousTop, IGameState* state) {
  // The new scene manager comes from the previous top's, or from the engine's own when the stack
  // was empty.
  irr::scene::ISceneManager* created = nullptr;
  if (previousTop) {
    irr::scene::ISceneManager* previous = previousTop->getSceneManager();
    logSceneGraph(previous->getRootSceneNode());
    created = previous->createNewSceneManager(state->clonesSceneManager());
    irr::scene::ICameraSceneNode* camera = previous->getActiveCamera();
    cvn::Logger::log(cvn::Notice) << "OLD ACTIVE CAMERA " << camera;
    cvn::Logger::log(cvn::Notice) << "NEW ACTIVE CAMERA " << created->getActiveCamera();
    // The new scene starts with the previous top's view, until another camera is made active.
    created->setActiveCamera(camera);
    cvn::Logger::log(cvn::Notice) << "NEW ACTIVE CAMERA after setting old one" << created->getActiveCamera();
  } else {
    created = _sceneManager->createNewSceneManager(state->clonesSceneManager());
  }
  if (state->load(created))
    return true;
  // A state that fails to load is deleted without being unloaded; unless it
  // took the scene manager (its destructor releases it then), nobody would.
  if (state->getSceneManager() != created)
    created->drop();
  return false;
}

void CGameEngine::onCleanup() { cvn::Logger::log(cvn::Notice) << "Clean-up of the engine achieved"; }

irr::core::dimension2du CGameEngine::getScreenSize() const { return _driver->getScreenSize(); }

// A std::map keeps its entries in place, so the returned reference stays valid when other actions
// are added.
SCachedState& CGameEngine::getCachedState(const NPlayerInput::EId& id) { return _cachedStates[id]; }

// On an 800 by 600 screen (0.5, 0.25) gives (400, 150), and (1, 1) gives (800, 600), one past the
// last pixel.
irr::core::position2di CGameEngine::toScreenPosition(const irr::f32& x, const irr::f32& y) const {
  const irr::core::dimension2du screen = getScreenSize();
  return irr::core::position2di(static_cast<irr::s32>(x * screen.Width), static_cast<irr::s32>(y * screen.Height));
}

irr::core::recti CGameEngine::toScreenRect(const irr::f32& x1, const irr::f32& y1, const irr::f32& x2,
                                           const irr::f32& y2) const {
  return irr::core::recti(toScreenPosition(x1, y1), toScreenPosition(x2, y2));
}

// The sizes are made signed before subtracting: a box 800 wide on a screen 640 wide gives -80,
// where unsigned values would wrap round.
irr::core::position2di CGameEngine::getCenteredPosition(const irr::core::dimension2du& size) const {
  const irr::core::dimension2du screen = getScreenSize();
  return irr::core::position2di((static_cast<irr::s32>(screen.Width) - static_cast<irr::s32>(size.Width)) / 2,
                                (static_cast<irr::s32>(screen.Height) - static_cast<irr::s32>(size.Height)) / 2);
}

bool CGameEngine::saveConfig(const SEngineConfig& config) {
  cvn::Logger::log(cvn::Notice) << "Config saved";
  // The record is replaced before the handler runs, so a handler that asks the engine for its
  // config gets the new one.
  _config = config;
  if (_configSaved)
    _configSaved(_config, _userSettings);
  return true;
}

void CGameEngine::openOptions() {
  // Stays null when the stack is empty or the driver gives no render target, so an options screen
  // has to cope with no picture.
  irr::video::ITexture* capture = nullptr;
  if (IGameState* top = getTopState()) {
    capture = _driver->addRenderTargetTexture(getScreenSize(), top->getName().c_str(), irr::video::ECF_UNKNOWN);
    // Drivers without render targets give none: the options then show no picture.
    if (capture)
      top->renderToTexture(capture);
    else
      cvn::Logger::log(cvn::Warning) << "Could not capture state [" << top->getName() << "] for the options";
  }
  // The picture is taken before this push, while the captured state is still on top.
  pushState(_optionsFactory ? _optionsFactory(_config, capture) : new COptionState(_config, capture));
}

void CGameEngine::setLogLevel(const cvn::ELogLevel& level) {
  // The log's own threshold changes even without a device; the device's logger follows only when
  // one is open.
  cvn::Logger::threshold() = level;
  if (_device)
    _device->getLogger()->setLogLevel(toDeviceLevel(level));
}

bool CGameEngine::loadFont(const std::string& path) {
  irr::gui::IGUIFont* font = cvn::checkedFont(_gui, path);
  irr::gui::IGUISkin* skin = _gui->getSkin();
  if (font) {
    skin->setFont(font);
    return true;
  }
  // The skin's default font is left as it was; only the tool-tip font changes, and false tells the
  // caller the file was not used.
  skin->setFont(_gui->getBuiltInFont(), irr::gui::EGDF_TOOLTIP);
  return false;
}

// Needs an open device, as both the device and the driver are read without a test.
void CGameEngine::printDriverInfo() {
  cvn::Logger::log(cvn::Notice) << "Irrlicht version:\t" << _device->getVersion() << "\n"
                                << "Type:\t" << _device->getType() << "\n"
                                << "OS informations: " << _device->getOSOperator()->getOperatingSystemVersion().c_str()
                                << "Driver info:\t" << _driver->getVendorInfo().c_str() << "\n"
                                << "Mipmap enabled" << _driver->queryFeature(irr::video::EVDF_MIP_MAP)
                                << "Liste des drivers supportes: Not available";
}
