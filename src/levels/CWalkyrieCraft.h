#ifndef IVROMEL_LEVELS_CWALKYRIECRAFT_H
#define IVROMEL_LEVELS_CWALKYRIECRAFT_H

#include "levels/CCombat.h"

class IWalkyrie;

//! The engine's transforming craft as the combat flies it: its handling is its blended mode's,
//! and it changes mode on the mode keys. The craft is the engine's; this only borrows it.
class CWalkyrieCraft : public ICombatCraft {
public:
  explicit CWalkyrieCraft(IWalkyrie* craft) : _craft(craft) {}

  //! The description follows the transformation, the limits with it.
  void step() override;
  SHandling handling() const override;
  bool changeMode(int direction) override;
  //! Every mode, the jet current and shown at its key frame, whatever the craft was doing: no
  //! transformation goes on and none ends later.
  void reset() override;
  //! The mode it is in or changing to: the game's modes are the jet, the walker and the robot.
  irr::u32 mode() const override;

private:
  IWalkyrie* _craft;
};

#endif
