#ifndef IVROMEL_TESTS_SUPPORT_ENGINEPROBE_H
#define IVROMEL_TESTS_SUPPORT_ENGINEPROBE_H

// A started engine and a state that records what reaches it, for tests that
// drive the engine's frames and input as a user would.

#include "CGameEngine.h"
#include "states/IGameState.h"
#include "support/EngineFixtures.h"
#include "support/StateInput.h"

#include <IGUITabControl.h>

#include <string>
#include <vector>

namespace test {

//! A state that keeps every event it is offered and counts its frames. Its
//! draw fills DrawnRect with DrawnColour; its GUI is one tab over the screen.
class CProbeState : public IGameState {
public:
  explicit CProbeState(const std::string& name = "Probe") : IGameState(name, true, true, false, false, true) {}

  bool OnEvent(const irr::SEvent& event) override {
    Events.push_back(event);
    return Consume;
  }
  void update(const irr::u32& elapsed) override {
    ++Updates;
    LastElapsed = elapsed;
  }
  void draw() override {
    ++Draws;
    getEngine()->getVideoDriver()->draw2DRectangle(DrawnColour, DrawnRect);
  }
  bool load(irr::scene::ISceneManager* sceneManager) override {
    IGameState::load(sceneManager);
    _mainTab = sceneManager->getGUIEnvironment()->addTab(irr::core::recti(0, 0, 800, 600));
    return true;
  }

  //! The key events offered, as (key, pressed) pairs.
  std::vector<std::pair<irr::EKEY_CODE, bool>> keys() const {
    std::vector<std::pair<irr::EKEY_CODE, bool>> out;
    for (const irr::SEvent& e : Events)
      if (e.EventType == irr::EET_KEY_INPUT_EVENT)
        out.emplace_back(e.KeyInput.Key, e.KeyInput.PressedDown);
    return out;
  }
  //! The GUI events offered, by type.
  std::vector<irr::gui::EGUI_EVENT_TYPE> guiEvents() const {
    std::vector<irr::gui::EGUI_EVENT_TYPE> out;
    for (const irr::SEvent& e : Events)
      if (e.EventType == irr::EET_GUI_EVENT)
        out.push_back(e.GUIEvent.EventType);
    return out;
  }

  std::vector<irr::SEvent> Events;
  bool Consume = false;
  int Updates = 0;
  int Draws = 0;
  irr::u32 LastElapsed = 0;
  irr::video::SColor DrawnColour{255, 230, 120, 20};
  irr::core::recti DrawnRect{100, 100, 400, 300};
};

//! The centre of an element on the screen.
inline irr::core::position2di centreOf(irr::gui::IGUIElement* element) {
  return element->getAbsolutePosition().getCenter();
}

//! The first child of that GUI type, depth first, or null.
inline irr::gui::IGUIElement* findChild(irr::gui::IGUIElement* parent, irr::gui::EGUI_ELEMENT_TYPE type) {
  for (irr::gui::IGUIElement* child : parent->getChildren()) {
    if (child->getType() == type)
      return child;
    if (irr::gui::IGUIElement* found = findChild(child, type))
      return found;
  }
  return nullptr;
}

//! The first button showing that caption, depth first, or null.
inline irr::gui::IGUIElement* findButton(irr::gui::IGUIElement* parent, const wchar_t* caption) {
  for (irr::gui::IGUIElement* child : parent->getChildren()) {
    if (child->getType() == irr::gui::EGUIET_BUTTON && irr::core::stringw(caption) == child->getText())
      return child;
    if (irr::gui::IGUIElement* found = findButton(child, caption))
      return found;
  }
  return nullptr;
}

//! One frame as the main loop runs it.
inline void runFrame(CGameEngine& engine) {
  engine.getDevice()->run();
  engine.processPending();
  engine.update();
  engine.draw();
}

} // namespace test

#endif
