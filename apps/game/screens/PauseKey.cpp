#include "game/screens/PauseKey.h"

namespace {

CBindDescriptor& pauseKey() {
  static CBindDescriptor key;
  return key;
}

} // namespace

const CBindDescriptor& gamePauseKey() { return pauseKey(); }

void setGamePauseKey(const CBindDescriptor& key) { pauseKey() = key; }

bool pressesPauseKey(const irr::SEvent& event) {
  if (pauseKey().isUnknown())
    return false;
  CBindDescriptor desc;
  bool down = false;
  return descriptorFromEvent(event, desc, down) && down && desc == pauseKey();
}
