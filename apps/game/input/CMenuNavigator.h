#ifndef IVROMEL_GAME_INPUT_CMENUNAVIGATOR_H
#define IVROMEL_GAME_INPUT_CMENUNAVIGATOR_H

#include "game/input/CGamepadKeys.h"

#include <IEventReceiver.h>

#include <set>
#include <vector>

class CFocusFrame;
class CGameEngine;

namespace irr {
namespace gui {
class IGUIComboBox;
class IGUIElement;
class IGUIEnvironment;
} // namespace gui
} // namespace irr

//! The keyboard and the gamepad on every screen that has buttons, without code of the screen's
//! own: it stands in the game's chain of receivers and hands on what it does not use. On a
//! screen (the message box, if one is open, else everything shown but the console) it walks
//! the visible, enabled buttons, check boxes and lists: the arrow keys move the focus to the
//! nearest one that way (on a list, Left and Right choose), Tab and Shift-Tab through them in
//! tab order, Enter and Space press the one framed (a check box turns, a list takes its next
//! choice). The options screen keeps its own keys (Up and Down are its Shift-Tab and Tab there);
//! a box being typed in and a level being played keep theirs. The gamepad is turned into those
//! keys (see CGamepadKeys), and into nothing while the options wait for an input to bind.
class CMenuNavigator : public irr::IEventReceiver {
public:
  //! Events it does not take go to next.
  CMenuNavigator(CGameEngine& engine, irr::IEventReceiver& next);
  ~CMenuNavigator() override;
  CMenuNavigator(const CMenuNavigator&) = delete;
  CMenuNavigator& operator=(const CMenuNavigator&) = delete;

  bool OnEvent(const irr::SEvent& event) override;

  //! The elements the keys walk on the screen now, in tab order.
  std::vector<irr::gui::IGUIElement*> walkable() const;

private:
  //! Whether the key was taken.
  bool takeKey(const irr::SEvent::SKeyInput& key);
  void sendKey(irr::EKEY_CODE code);
  void focus(irr::gui::IGUIElement* element);
  void press(irr::gui::IGUIElement* element);
  //! The list's choice step places on (not round), told as the list tells a choice.
  void choose(irr::gui::IGUIComboBox* list, int step);
  bool inLevel() const;
  bool optionsWaitForInput() const;

  CGameEngine& _engine;
  irr::IEventReceiver& _next;
  CGamepadKeys _gamepad;
  CFocusFrame* _frame = nullptr;
  //! The environment the frame was made in.
  irr::gui::IGUIEnvironment* _frameGui = nullptr;
  //! The keys whose press was taken here and whose release has not come.
  std::set<irr::EKEY_CODE> _taken;
};

#endif
