#include "levels/CWalkyrieCraft.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "entities/IWalkyrie.h"

#include <IAnimatedMeshSceneNode.h>

#include <vector>

namespace {

//! Every mode of the craft, jet first; the engine's craft knows only its start mode.
const std::vector<EWalkyrieMode> AllModes = {EWM_MODE_0, EWM_MODE_1, EWM_MODE_2};

} // namespace

void CWalkyrieCraft::step() {
  _craft->updateDescription();
  _craft->blendLimits();
}

ICombatCraft::SHandling CWalkyrieCraft::handling() const {
  SHandling handling;
  handling.Sideways = _craft->getRate(0);
  handling.Ahead = _craft->getRate(1);
  handling.Roll = _craft->getRate(4);
  irr::f32 limit = 0.f;
  _craft->getLimits(limit, handling.BankLimit);
  handling.Radius = _craft->range;
  handling.Transforming = _craft->isTransforming();
  return handling;
}

bool CWalkyrieCraft::changeMode(int direction) {
  if (direction > 0) {
    cvn::Logger::log(cvn::Notice) << "Mode up";
    return _craft->nextMode();
  }
  cvn::Logger::log(cvn::Notice) << "Mode down";
  return _craft->previousMode();
}

void CWalkyrieCraft::reset() {
  _craft->useModes(AllModes, EWM_MODE_0);
  if (irr::scene::IAnimatedMeshSceneNode* node = _craft->getNode()) {
    // A transformation the last level started (back to the engine's mode) would otherwise play
    // on and end in its mode.
    node->setAnimationEndCallback(nullptr);
    node->setAnimationSpeed(0.f);
    const irr::s32 jet = _craft->frameForMode(EWM_MODE_0);
    node->setFrameLoop(jet, jet);
    node->setCurrentFrame(static_cast<irr::f32>(jet));
    // No transformation going on, the node kept.
    _craft->setNode(node);
  }
  _craft->updateDescription();
  _craft->blendLimits();
}

irr::u32 CWalkyrieCraft::mode() const { return static_cast<irr::u32>(_craft->targetMode()); }
