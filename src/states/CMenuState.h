#ifndef IVROMEL_STATES_CMENUSTATE_H
#define IVROMEL_STATES_CMENUSTATE_H

#include "effects/CSpriteList.h"
#include "states/IGameState.h"

#include <irrlicht.h>

#include <string>

//! The main menu: a column of buttons on a tab over a skybox seen from a
//! camera circling the origin, and the version text in the bottom-right corner.
class CMenuState : public IGameState {
public:
  CMenuState();
  ~CMenuState() override;

  bool OnEvent(const irr::SEvent& event) override;
  //! Builds the GUI, the circling camera and the skybox, and asks for the menu
  //! music; always succeeds.
  bool load(irr::scene::ISceneManager* sceneManager) override;
  //! Removes the tab and silences the sound; the scene stays in the scene manager.
  void unload() override;
  void onResume() override;
  void onPause() override;
  //! Advances the sprites and drops those that have finished.
  void update(const irr::u32& elapsedMs) override;
  void draw() override;

  //! "v" + version + build date + "\nLuabind version: " + luabind's version number.
  static std::wstring versionText();

protected:
  //! Through the engine's sound manager, which the silent driver ignores.
  void playEffect(const char* name);

  irr::gui::IGUITab* _tab;
  irr::scene::ISceneNode* _skybox;
  irr::gui::IGUIStaticText* _versionText;
  //! 2D sprites drawn over the menu; the list deletes each one that has finished.
  CSpriteList _sprites;
};

#endif
