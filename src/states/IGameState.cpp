#include "states/IGameState.h"
#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include <cassert>
#include <functional>
#include <irrlicht.h>

namespace {

const void* slotAddress(const IGameState::TElementSlot& slot) {
  return std::visit([](auto address) -> const void* { return address; }, slot);
}

bool isEmpty(const IGameState::TElementSlot& slot) {
  return std::visit([](auto address) { return *address == nullptr; }, slot);
}

//! Drops what a reference-counted slot holds and empties it.
template <class T> bool dropSlot(T** i) {
  if (*i)
    (*i)->drop();
  *i = nullptr;
  return true;
}

//! Releases the element in a slot by its kind; true when released.
struct SRelease {
  bool operator()(irr::gui::IGUIElement** i) const {
    if (*i)
      (*i)->remove();
    *i = nullptr;
    return true;
  }

  bool operator()(irr::scene::ISceneNode** i) const {
    // The two assertions below report their condition texts and line numbers,
    // which tools and tests match: keep both. The line after each gives the
    // file its own numbering back.
#line 76
    assert(i);
#line 43
    return dropSlot(i);
  }

  bool operator()(irr::scene::ICameraSceneNode** i) const {
#line 95
    assert(i);
#line 50
    return dropSlot(i);
  }

  bool operator()(irr::scene::ISceneManager** i) const { return dropSlot(i); }
};

} // namespace

bool IGameState::SSlotOrder::operator()(const TElementSlot& a, const TElementSlot& b) const {
  if (a.index() != b.index())
    return a.index() < b.index();
  return std::less<const void*>()(slotAddress(a), slotAddress(b));
}

IGameState::IGameState(const std::string& name, const bool& showCursor, const bool& drawGUI, const bool& draw3D,
                       const bool& cloneSceneManager, const bool& fifthFlag)
    : IBasicGameState(name, showCursor, drawGUI, draw3D, cloneSceneManager, fifthFlag), _sceneManager(nullptr),
      _mainTab(nullptr) {
  cvn::Logger::log(cvn::Notice) << "Creating GameState:\nName: \"" << name << "\"\nDraw GUI elements: " << drawGUI
                                << "\nShowCursor: " << showCursor << "\"\nDraw 3D : " << draw3D
                                << "\nCloned smgr: " << cloneSceneManager;
  if (drawGUI)
    registerElement(&_mainTab, "Main tab");
  if (draw3D)
    registerElement(&_sceneManager, "Scene mgr");
}

IGameState::~IGameState() {
  // The scene manager the stack gave this state, when unloading did not
  // release it: a state without a 3D scene of its own does not register it,
  // and some states unload without the base.
  if (_sceneManager)
    _sceneManager->drop();
}

void IGameState::registerElement(const TElementSlot& slot, const char* name) { _elements.emplace(slot, name); }

bool IGameState::isLoaded() {
  bool loaded = true;
  for (const TElementMap::value_type& element : _elements)
    if (isEmpty(element.first)) {
      cvn::Logger::log(cvn::Warning) << "Element " << element.second << " not loaded yet";
      loaded = false;
    }
  return loaded;
}

bool IGameState::load(irr::scene::ISceneManager* sceneManager) {
  // A state holds the last scene manager it was given: one that a failed load
  // took, or that unloading left, goes.
  if (_sceneManager && _sceneManager != sceneManager)
    _sceneManager->drop();
  _sceneManager = sceneManager;
  return true;
}

void IGameState::unload() {
  for (const TElementMap::value_type& element : _elements) {
    cvn::Logger::log(cvn::Notice) << "Unloading " << element.second;
    if (!std::visit(SRelease(), element.first))
      cvn::Logger::log(cvn::Error) << "Could not unload";
  }
}

irr::gui::IGUIEnvironment* IGameState::getGUIEnvironment() const { return _engine->getGUIEnvironment(); }

bool IGameState::holdsGUIElement(irr::gui::IGUIElement* element) const {
  const auto holds = [element](irr::gui::IGUIElement* own) {
    return own && (own == element || own->isMyChild(element));
  };
  if (holds(_mainTab))
    return true;
  for (const TElementMap::value_type& entry : _elements)
    if (irr::gui::IGUIElement** const* slot = std::get_if<irr::gui::IGUIElement**>(&entry.first))
      if (holds(**slot))
        return true;
  return false;
}

void IGameState::appendDebugLines(std::wostream&) const {}

void IGameState::renderToTexture(irr::video::ITexture* target) {
  irr::video::IVideoDriver* driver = _sceneManager->getVideoDriver();
  if (!driver->setRenderTarget(target, true, true, irr::video::SColor(0, 255, 255, 255)))
    cvn::Logger::log(cvn::Error) << "Could not set rtt";
  _sceneManager->drawAll();
  irr::video::IImage* image = driver->createImage(target, irr::core::position2di(0, 0), target->getSize());
  if (!image)
    return;
  driver->writeImageToFile(image, "Test.png", 0);
  image->drop();
}
