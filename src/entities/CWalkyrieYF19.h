#ifndef IVROMEL_ENTITIES_CWALKYRIEYF19_H
#define IVROMEL_ENTITIES_CWALKYRIEYF19_H

#include "entities/IWalkyrie.h"

//! The player's craft: modes 0, 1 and 2 use table rows 0, 1 and 2.
class CWalkyrieYF19 : public IWalkyrie {
public:
  //! Any value outside the three modes uses row 0.
  irr::s32 modeIndex(const EWalkyrieMode& mode) override;
};

#endif
