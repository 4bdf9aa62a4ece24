#ifndef IVROMEL_STATES_IGAMESTATE_H
#define IVROMEL_STATES_IGAMESTATE_H

#include "states/IBasicGameState.h"
#include "states/ILoadable.h"

#include <IEventReceiver.h>

#include <map>
#include <ostream>
#include <string>
#include <variant>

namespace irr {
namespace gui {
class IGUIElement;
class IGUIEnvironment;
} // namespace gui
namespace scene {
class ICameraSceneNode;
class ISceneManager;
class ISceneNode;
} // namespace scene
namespace video {
class ITexture;
}
} // namespace irr

//! A screen of the game: receives events, updates and draws while on top of the
//! state stack, and keeps a registry of the pointer members that it loads, so
//! that it can tell whether it is loaded and release what it loaded.
class IGameState : public irr::IEventReceiver, public IBasicGameState, public ILoadable<irr::scene::ISceneManager*> {
public:
  //! The address of a pointer member, by kind. The order of the kinds is the registry order.
  typedef std::variant<irr::gui::IGUIElement**, irr::scene::ISceneNode**, irr::scene::ICameraSceneNode**,
                       irr::scene::ISceneManager**>
      TElementSlot;

  //! Orders slots by kind, then by address.
  struct SSlotOrder {
    bool operator()(const TElementSlot& a, const TElementSlot& b) const;
  };
  typedef std::map<TElementSlot, const char*, SSlotOrder> TElementMap;

  IGameState(const std::string& name, const bool& showCursor, const bool& drawGUI, const bool& draw3D,
             const bool& cloneSceneManager, const bool& fifthFlag);
  //! Releases the scene manager if unloading did not; nothing else.
  ~IGameState() override;

  bool OnEvent(const irr::SEvent& event) override = 0;
  //! Stores the scene manager (releasing one still held); concrete states call
  //! this first, then build their scene and GUI.
  bool load(irr::scene::ISceneManager* sceneManager) override;
  //! Releases every registered element: GUI elements are removed, scene nodes,
  //! cameras and scene managers lose the one reference the registry holds.
  void unload() override;

  //! Whether every registered slot holds an element; warns once per empty slot.
  bool isLoaded();

  irr::scene::ISceneManager* getSceneManager() const { return _sceneManager; }
  irr::gui::IGUIElement* getMainTab() const { return _mainTab; }
  irr::gui::IGUIEnvironment* getGUIEnvironment() const;
  //! Whether element is the main element, a registered GUI element, or inside one of them.
  bool holdsGUIElement(irr::gui::IGUIElement* element) const;

  //! Writes the state's own lines of the debug panel (F2), each ended by a
  //! newline; none by default.
  virtual void appendDebugLines(std::wostream& out) const;

  //! Draws the scene into a render-target texture and writes that texture to "Test.png".
  void renderToTexture(irr::video::ITexture* target);

protected:
  //! A slot occurs at most once; registering it again changes nothing.
  void registerElement(const TElementSlot& slot, const char* name);

  TElementMap _elements;
  irr::scene::ISceneManager* _sceneManager;
  irr::gui::IGUIElement* _mainTab;
};

#endif
