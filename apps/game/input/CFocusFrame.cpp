/*
 * Draws an outline around the element that is its parent, which frame() changes and draw() asks
 * for its place and its focus each time, so that no target is stored apart from Parent.
 */
#include "game/input/CFocusFrame.h"

#include "game/screens/CGameOptionsState.h"

#include <IGUIEnvironment.h>
#include <IVideoDriver.h>

CFocusFrame::CFocusFrame(irr::gui::IGUIEnvironment* gui)
    : IGUIElement(irr::gui::EGUIET_ELEMENT, gui, nullptr, -1, irr::core::recti(0, 0, 0, 0)) {
  setTabStop(false);
  setSubElement(true);
}

void CFocusFrame::frame(irr::gui::IGUIElement* element) {
  if (Parent == element)
    return;
  // The old parent's reference may be the last one; this one keeps the frame alive until the new
  // parent takes its own.
  grab();
  remove();
  if (element)
    element->addChild(this);
  drop();
}

void CFocusFrame::draw() {
  if (!Parent || !IsVisible || Environment->getFocus() != Parent)
    return;
  // Around the element, not clipped to it: two lines just outside its edges.
  irr::video::IVideoDriver* driver = Environment->getVideoDriver();
  const irr::core::recti at = Parent->getAbsolutePosition();
  // The lower right corner already lies one pixel outside: an element from 10 to 50 gets outlines
  // 9 to 50 and 8 to 51.
  for (irr::s32 i = 1; i <= 2; ++i)
    driver->draw2DRectangleOutline(irr::core::recti(at.UpperLeftCorner - irr::core::position2di(i, i),
                                                    at.LowerRightCorner + irr::core::position2di(i - 1, i - 1)),
                                   CGameOptionsState::FocusColour);
}

bool CFocusFrame::isPointInside(const irr::core::position2di&) const { return false; }
