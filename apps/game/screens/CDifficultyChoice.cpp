#include "game/screens/CDifficultyChoice.h"

#include "corvane/text/WideText.h"
#include "GuiIds.h"

#include <IGUIEnvironment.h>

#include <algorithm>

namespace {

const EDifficulty Difficulties[] = {EDifficulty::Easy, EDifficulty::Normal, EDifficulty::Hard};
const wchar_t* const Tips[] = {L"Weaker enemies that fire less", L"The levels as they are written",
                               L"Tougher enemies that fire more and hit harder"};
const irr::s32 CaptionHeight = 18, ButtonHeight = 26, Gap = 15, Overhang = 40;

//! The menu's element of that id on the tab, or a place of the stock menu's when there is none.
irr::core::recti placeOf(irr::gui::IGUIElement* menuTab, irr::s32 id, const irr::core::recti& otherwise) {
  irr::gui::IGUIElement* element = menuTab->getElementFromId(id);
  return element ? element->getRelativePosition() : otherwise;
}

//! Under the craft's row and its caption, from the middle of its first button to the middle of
//! its last, a little wider: Down from the craft's row comes to the buttons and Up from them goes
//! back, while Left and Right along the craft's row stay on it.
//! On a screen too short for that, right of "Play" instead.
irr::core::recti placeIn(irr::gui::IGUIElement* menuTab) {
  const irr::core::recti left = placeOf(menuTab, NGuiId::MenuYF19, irr::core::recti(120, 218, 300, 248));
  const irr::core::recti right = placeOf(menuTab, NGuiId::MenuYF21, irr::core::recti(330, 218, 510, 248));
  const irr::core::recti caption = placeOf(menuTab, NGuiId::MenuCraftCaption, left);
  const irr::s32 top = std::max(left.LowerRightCorner.Y, caption.LowerRightCorner.Y) + 4;
  const irr::s32 height = CaptionHeight + 2 + ButtonHeight;
  if (menuTab->getAbsolutePosition().UpperLeftCorner.Y + top + height <=
      menuTab->getAbsoluteClippingRect().LowerRightCorner.Y)
    return irr::core::recti(left.getCenter().X - Overhang, top, right.getCenter().X + Overhang, top + height);
  const irr::core::recti play = placeOf(menuTab, NGuiId::MenuPlay, irr::core::recti(0, 0, 180, 30));
  const irr::s32 from = play.LowerRightCorner.X + 2 * Overhang;
  return irr::core::recti(from, play.UpperLeftCorner.Y, from + right.getCenter().X - left.getCenter().X + 2 * Overhang,
                          play.UpperLeftCorner.Y + height);
}

} // namespace

CDifficultyChoice::CDifficultyChoice(irr::gui::IGUIEnvironment* gui, irr::gui::IGUIElement* menuTab, EDifficulty chosen,
                                     TChoose choose)
    : IGUIElement(irr::gui::EGUIET_ELEMENT, gui, menuTab, -1, placeIn(menuTab)), _choose(std::move(choose)),
      _shown(chosen), _caption(nullptr), _buttons{} {
  // After the menu's own buttons in tab order, and its buttons after it.
  setTabOrder(-1);
  const irr::s32 width = RelativeRect.getWidth();
  _caption = gui->addStaticText(L"", irr::core::recti(0, 0, width, CaptionHeight), false, false, this, Caption, false);
  _caption->setTextAlignment(irr::gui::EGUIA_UPPERLEFT, irr::gui::EGUIA_CENTER);
  _caption->setOverrideColor(irr::video::SColor(255, 255, 255, 255));
  const irr::s32 buttonWidth = (width - 2 * Gap) / 3, top = CaptionHeight + 2;
  for (int i = 0; i < 3; ++i) {
    const irr::s32 x = i * (buttonWidth + Gap);
    _buttons[i] = gui->addButton(irr::core::recti(x, top, x + buttonWidth, top + ButtonHeight), this,
                                 idOf(Difficulties[i]), cvn::toWide(nameOf(Difficulties[i])).c_str(), Tips[i]);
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
  _caption->setText((L"Difficulty of the next game: " + cvn::toWide(nameOf(chosen))).c_str());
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
