/*
 * Holds the mode table shared by all craft and derives a craft's current handling from it. Each
 * update mixes the rows of the current and the target mode by the animation's progress; the limits
 * are mixed separately, on request.
 */
#include "entities/IWalkyrie.h"

#include <irrTypes.h>

SModeDescription IWalkyrie::_modeTable[IWalkyrie::ModeTableSize];

IWalkyrie::IWalkyrie() { initModeTable(); }

irr::s32 IWalkyrie::frameForMode(const EWalkyrieMode& mode) { return _modeTable[modeIndex(mode)].getKeyFrame(); }

// When idle the progress is 1, so the description equals the target mode's row.
bool IWalkyrie::updateDescription() {
  const SModeDescription& from = _modeTable[modeIndex(currentMode())];
  const SModeDescription& to = _modeTable[modeIndex(targetMode())];
  blend(getTransformationProgress(), from, to);
  return isTransforming();
}

// Halfway from row 0 to row 1 the limit is 0 * 0.5 + 40 * 0.5 = 20, and so is the bank limit.
void IWalkyrie::blendLimits() {
  const SModeDescription& from = _modeTable[modeIndex(currentMode())];
  const SModeDescription& to = _modeTable[modeIndex(targetMode())];
  const irr::f32 t = getTransformationProgress();
  limit = from.limit * (1.f - t) + to.limit * t;
  bankLimit = from.bankLimit * (1.f - t) + to.bankLimit * t;
}

void IWalkyrie::clearLimits() {
  limit = 0.f;
  bankLimit = 0.f;
}

// Key frames must differ between modes, since playToFrame refuses to play to the frame it is on.
void IWalkyrie::initModeTable() {
  _modeTable[0]
      .setKeyFrame(3, 5.f)
      .setRates(0.4f, 2.0f, 0.4f, 0.9f, 2.0f, 0.2f)
      .setRange(3.f)
      .setLimits(0.f, 40.f)
      .setCameraOffset(20.f, -50.f);
  _modeTable[1]
      .setKeyFrame(12, 5.f)
      .setRates(0.5f, 1.5f, 0.2f, 1.0f, 0.3f, 0.2f)
      .setRange(3.f)
      .setLimits(40.f, 0.f)
      .setCameraOffset(10.f, -30.f);
  _modeTable[2]
      .setKeyFrame(18, 5.f)
      .setRates(0.6f, 1.2f, 0.0f, 1.2f, 0.3f, 0.8f)
      .setRange(3.f)
      .setLimits(80.f, 0.f)
      .setCameraOffset(20.f, -20.f);
}
