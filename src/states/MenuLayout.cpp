/*
 * Lays out a menu's buttons by moving one rectangle from button to button.
 */
#include "states/MenuLayout.h"

#include <IGUIEnvironment.h>

irr::core::recti addButtonColumn(irr::gui::IGUIEnvironment* gui, irr::gui::IGUIElement* parent,
                                 std::initializer_list<SMenuButton> buttons) {
  irr::core::recti rect = DefaultButtonRect;
  bool first = true;
  for (const SMenuButton& button : buttons) {
    // Stepping before each later button leaves rect on the last one: three buttons end at (10,
    // 84).
    if (!first)
      rect += ButtonStep;
    first = false;
    gui->addButton(rect, parent, button.Id, button.Caption, button.ToolTip);
  }
  return rect;
}
