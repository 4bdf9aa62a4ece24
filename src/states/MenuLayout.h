#ifndef IVROMEL_STATES_MENULAYOUT_H
#define IVROMEL_STATES_MENULAYOUT_H

#include <rect.h>

#include <initializer_list>

//! Where a menu's first button stands and how big every button is.
inline const irr::core::recti DefaultButtonRect(0, 0, 180, 32);

//! The offset from one menu button to the next: a column that leans right.
inline const irr::core::vector2di ButtonStep(5, 42);

namespace irr::gui {
class IGUIElement;
class IGUIEnvironment;
} // namespace irr::gui

//! One button of a menu's column.
struct SMenuButton {
  irr::s32 Id;
  const wchar_t* Caption;
  const wchar_t* ToolTip;
};

//! Adds the buttons to parent in this order, the first at DefaultButtonRect
//! and each next one ButtonStep further. Returns the last one's rectangle
//! (DefaultButtonRect when there are none).
irr::core::recti addButtonColumn(irr::gui::IGUIEnvironment* gui, irr::gui::IGUIElement* parent,
                                 std::initializer_list<SMenuButton> buttons);

//! The middle 60 % of the screen in each direction, as a proportional rectangle.
inline const irr::core::rectf CentralScreenRect(0.2f, 0.2f, 0.8f, 0.8f);

//! Where the options panel stands: the same middle of the screen.
inline const irr::core::rectf& OptionsPanelRect = CentralScreenRect;

#endif
