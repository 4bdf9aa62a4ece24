#ifndef IVROMEL_GAME_SCREENS_CDIFFICULTYCHOICE_H
#define IVROMEL_GAME_SCREENS_CDIFFICULTYCHOICE_H

#include "levels/Difficulty.h"

#include <IGUIButton.h>
#include <IGUIElement.h>
#include <IGUIStaticText.h>

#include <functional>

//! The main menu's choice of difficulty: a caption ("Difficulty of the next game: Normal")
//! over a row of three push buttons, "Easy", "Normal" and "Hard", the chosen one pressed. Ordinary buttons with ids
//! of their own, in tab order after the menu's, so that keys and pads move through them as
//! through the menu's. A click on one of them is taken here (the menu does not see it) and
//! told to the choose function; the other events go on up to the menu.
class CDifficultyChoice : public irr::gui::IGUIElement {
public:
  enum EId : irr::s32 { Easy = 80, Normal = 81, Hard = 82, Caption = 83 };

  typedef std::function<void(EDifficulty)> TChoose;

  //! On menuTab under its craft row and the row's caption; shows chosen.
  CDifficultyChoice(irr::gui::IGUIEnvironment* gui, irr::gui::IGUIElement* menuTab, EDifficulty chosen, TChoose choose);

  bool OnEvent(const irr::SEvent& event) override;

  //! Presses the button of the difficulty and names it in the caption.
  void show(EDifficulty chosen);
  EDifficulty shown() const { return _shown; }

  static irr::s32 idOf(EDifficulty difficulty);

private:
  TChoose _choose;
  EDifficulty _shown;
  irr::gui::IGUIStaticText* _caption;
  irr::gui::IGUIButton* _buttons[3];
};

#endif
