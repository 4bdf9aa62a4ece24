#ifndef IVROMEL_STATES_CINGAMEPAUSESTATE_H
#define IVROMEL_STATES_CINGAMEPAUSESTATE_H

#include "states/IGameState.h"

#include <ISceneManager.h>

//! The pause menu over a level: back to the game, options, abort to a new main
//! menu, quit. Escape also goes back to the game.
class CIngamePauseState : public IGameState {
public:
  CIngamePauseState();
  ~CIngamePauseState() override;

  //! The tab with the four buttons.
  bool load(irr::scene::ISceneManager* sceneManager) override;
  void unload() override;
  //! Turns Escape and the buttons into requests; never takes an event.
  bool OnEvent(const irr::SEvent& event) override;
  //! Draws the tab only.
  void draw() override;
  void update(const irr::u32&) override {}
  void onResume() override {}
  void onPause() override {}
};

#endif
