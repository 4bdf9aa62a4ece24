#ifndef IVROMEL_STATES_MENULAYOUT_H
#define IVROMEL_STATES_MENULAYOUT_H

#include <rect.h>

//! Where a menu's first button stands and how big every button is.
inline const irr::core::recti DefaultButtonRect(0, 0, 180, 32);

//! The offset from one menu button to the next: a column that leans right.
inline const irr::core::vector2di ButtonStep(5, 42);

//! The middle 60 % of the screen in each direction, as a proportional rectangle.
inline const irr::core::rectf CentralScreenRect(0.2f, 0.2f, 0.8f, 0.8f);

//! Where the options panel stands: the same middle of the screen.
inline const irr::core::rectf& OptionsPanelRect = CentralScreenRect;

#endif
