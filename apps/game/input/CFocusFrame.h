#ifndef IVROMEL_GAME_INPUT_CFOCUSFRAME_H
#define IVROMEL_GAME_INPUT_CFOCUSFRAME_H

#include <IGUIElement.h>

//! The frame around the element that has the keyboard focus: a child of that element, so that
//! whatever draws the element (a screen draws its own panel) draws the frame over it. It draws
//! only while its element has the focus, and is never the element under the mouse.
class CFocusFrame : public irr::gui::IGUIElement {
public:
  explicit CFocusFrame(irr::gui::IGUIEnvironment* gui);

  //! Moves the frame onto element (out of the one it was on).
  void frame(irr::gui::IGUIElement* element);
  //! The element framed, or null.
  irr::gui::IGUIElement* framed() const { return Parent; }

  void draw() override;
  bool isPointInside(const irr::core::position2di& point) const override;
};

#endif
