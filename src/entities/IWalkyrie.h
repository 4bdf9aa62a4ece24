#ifndef IVROMEL_ENTITIES_IWALKYRIE_H
#define IVROMEL_ENTITIES_IWALKYRIE_H

#include "entities/EWalkyrieMode.h"
#include "entities/IMultiModeTransformer.h"
#include "entities/SModeDescription.h"

#include <irrTypes.h>

//! The transforming craft. Its own description is its handling blended between the
//! current and the target mode while it transforms.
class IWalkyrie : public IMultiModeTransformer<EWalkyrieMode>, public SModeDescription {
public:
  static constexpr irr::u32 ModeTableSize = 6;

  //! Fills the mode table (idempotent) so that every craft reads the filled table.
  IWalkyrie();
  ~IWalkyrie() override = default;

  //! The key frame of the mode's row in the mode table.
  irr::s32 frameForMode(const EWalkyrieMode& mode) override;
  //! The mode's row in the mode table.
  virtual irr::s32 modeIndex(const EWalkyrieMode& mode) = 0;

  //! Blends the description from the current towards the target mode by the
  //! transformation progress. Returns whether the craft is transforming.
  bool updateDescription();
  //! Blends limit and bank limit as updateDescription blends the rates, which it leaves at 0:
  //! a game's level calls it after each updateDescription so that the craft banks up to its
  //! mode's limit.
  void blendLimits();
  //! Limit and bank limit back to 0, where updateDescription leaves them.
  void clearLimits();

  //! Fills rows 0 to 2 of the mode table; rows 3 to 5 stay all zero. Running it again
  //! changes nothing.
  static void initModeTable();

  static SModeDescription _modeTable[ModeTableSize];
};

#endif
