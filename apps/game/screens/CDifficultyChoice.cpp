#include "game/screens/CDifficultyChoice.h"

#include "corvane/text/WideText.h"
#include "GuiIds.h"

#include <IGUIEnvironment.h>

namespace {

const EDifficulty Difficulties[] = {EDifficulty::Easy, EDifficulty::Normal, EDifficulty::Hard};
const wchar_t* const Tips[] = {L"Weaker enemies that fire less", L"The levels as they are written",
                               L"Tougher enemies that fire more and hit harder"};
const irr::s32 Width = 150, CaptionHeight = 24, Gap = 12, LeftOfPlay = 70;

//! Right of the menu's "Play" button, at its height; a fixed place when the menu has none.
irr::core::recti placeIn(irr::gui::IGUIElement* menuTab) {
  irr::core::recti play(0, 0, 180, 30);
  if (irr::gui::IGUIElement* button = menuTab->getElementFromId(NGuiId::MenuPlay))
    play = button->getRelativePosition();
  const irr::s32 left = play.LowerRightCorner.X + LeftOfPlay, top = play.UpperLeftCorner.Y;
  return irr::core::recti(left, top, left + Width, top + CaptionHeight + 3 * (play.getHeight() + Gap));
}

} // namespace

CDifficultyChoice::CDifficultyChoice(irr::gui::IGUIEnvironment* gui, irr::gui::IGUIElement* menuTab, EDifficulty chosen,
                                     TChoose choose)
    : IGUIElement(irr::gui::EGUIET_ELEMENT, gui, menuTab, -1, placeIn(menuTab)), _choose(std::move(choose)),
      _shown(chosen), _caption(nullptr), _buttons{} {
  const irr::s32 buttonHeight = (RelativeRect.getHeight() - CaptionHeight) / 3 - Gap;
  _caption = gui->addStaticText(L"", irr::core::recti(0, 0, Width, CaptionHeight), false, false, this, Caption, false);
  _caption->setTextAlignment(irr::gui::EGUIA_CENTER, irr::gui::EGUIA_CENTER);
  _caption->setOverrideColor(irr::video::SColor(255, 255, 255, 255));
  for (int i = 0; i < 3; ++i) {
    const irr::s32 top = CaptionHeight + Gap / 2 + i * (buttonHeight + Gap);
    _buttons[i] = gui->addButton(irr::core::recti(0, top, Width, top + buttonHeight), this, idOf(Difficulties[i]),
                                 cvn::toWide(nameOf(Difficulties[i])).c_str(), Tips[i]);
    _buttons[i]->setIsPushButton(true);
  }
  show(chosen);
}

irr::s32 CDifficultyChoice::idOf(EDifficulty difficulty) {
  switch (difficulty) {
  case EDifficulty::Easy:
    return Easy;
  case EDifficulty::Hard:
    return Hard;
  case EDifficulty::Normal:
    break;
  }
  return Normal;
}

void CDifficultyChoice::show(EDifficulty chosen) {
  _shown = chosen;
  for (int i = 0; i < 3; ++i)
    _buttons[i]->setPressed(Difficulties[i] == chosen);
  _caption->setText((L"Difficulty: " + cvn::toWide(nameOf(chosen))).c_str());
}

bool CDifficultyChoice::OnEvent(const irr::SEvent& event) {
  if (event.EventType == irr::EET_GUI_EVENT && event.GUIEvent.EventType == irr::gui::EGET_BUTTON_CLICKED)
    for (int i = 0; i < 3; ++i)
      if (event.GUIEvent.Caller == _buttons[i]) {
        // A push button lets go of itself when clicked again: the chosen one stays pressed.
        if (_choose)
          _choose(Difficulties[i]);
        show(Difficulties[i]);
        return true;
      }
  return IGUIElement::OnEvent(event);
}
