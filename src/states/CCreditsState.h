#ifndef IVROMEL_STATES_CCREDITSSTATE_H
#define IVROMEL_STATES_CCREDITSSTATE_H

#include "states/IGameState.h"

#include <IGUIEditBox.h>
#include <ISceneManager.h>

//! The staff list in a box centred over the main menu; any key press leaves it.
class CCreditsState : public IGameState {
public:
  CCreditsState();

  bool OnEvent(const irr::SEvent& event) override;
  bool load(irr::scene::ISceneManager* sceneManager) override;
  void unload() override;
  void draw() override;
  void update(const irr::u32& elapsedMs) override;
  void onResume() override;
  void onPause() override;

  //! The text of the credits box, the same for every credits state.
  static const wchar_t* const Text;

protected:
  irr::gui::IGUIEditBox* _creditsBox;
  //! Set by the first key press: a second press before the pop is applied
  //! would pop the menu below as well.
  bool _leaving;
};

#endif
