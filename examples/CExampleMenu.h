#ifndef TURRET_YARD_CEXAMPLEMENU_H
#define TURRET_YARD_CEXAMPLEMENU_H

#include "states/CMenuState.h"

//! The engine's main menu, whose "Play" starts the turret yard.
class CExampleMenu : public CMenuState {
public:
  bool OnEvent(const irr::SEvent& event) override;
};

#endif
