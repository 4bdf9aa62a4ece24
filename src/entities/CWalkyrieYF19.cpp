/*
 * Turns a mode into its table row, with EWM_MODE_0 handled by the default.
 */
#include "entities/CWalkyrieYF19.h"

#include <irrTypes.h>

irr::s32 CWalkyrieYF19::modeIndex(const EWalkyrieMode& mode) {
  switch (mode) {
  case EWM_MODE_1:
    return 1;
  case EWM_MODE_2:
    return 2;
  default:
    return 0;
  }
}
