#ifndef IVROMEL_STATES_CMENUSTATE_H
#define IVROMEL_STATES_CMENUSTATE_H

#include "effects/CSpriteList.h"
#include "states/IGameState.h"

#include <IGUIStaticText.h>
#include <IGUITabControl.h>
#include <ISceneManager.h>

#include <functional>
#include <string>

//! What a program puts in the place of the stock menu's "Play", "Scores",
//! "YF-19" and "YF-21". An empty hook leaves its button as the stock menu has it.
struct SMenuHooks {
  //! "Play": the state to push; null leaves the player in the menu.
  std::function<IGameState*()> Play;
  //! "Scores": the state to push; null pushes nothing.
  std::function<IGameState*()> Scores;
  //! "YF-19" and "YF-21": the craft-model entry (0 and 1) chosen for the next game.
  std::function<void(irr::u32 craftModel)> ChooseCraft;
  //! The entry chosen now, which the menu shows; used only beside ChooseCraft.
  std::function<irr::u32()> ChosenCraft;
  //! "Credits": the state to push; null pushes nothing.
  std::function<IGameState*()> Credits;
  //! Called at the end of each menu's load with the menu's tab, which the
  //! menu draws: what a program adds to it is drawn with the menu.
  std::function<void(irr::gui::IGUITab* menuTab)> Loaded;
};

//! The main menu: a column of buttons on a tab over a skybox seen from a
//! camera circling the origin, and the version text in the bottom-right corner.
class CMenuState : public IGameState {
public:
  //! The hooks of every menu of the process, the ones made later by the pause
  //! screen's "Abort game" too; set once by a program. A menu reads them when
  //! it loads (what it shows) and at each click.
  static void setHooks(const SMenuHooks& hooks);
  static const SMenuHooks& getHooks();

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
  //! With a craft hook: the chosen craft's button pressed, and the caption below.
  void showCraftChoice();
  //! A click on a button that a hook takes over; false when no hook takes it.
  bool handleHookedClick(irr::s32 id);

  irr::gui::IGUITab* _tab;
  irr::scene::ISceneNode* _skybox;
  irr::gui::IGUIStaticText* _versionText;
  //! 2D sprites drawn over the menu; the list deletes each one that has finished.
  CSpriteList _sprites;
};

#endif
