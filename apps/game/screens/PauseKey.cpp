/*
 * Keeps the two pause inputs in function-local statics, created on first use, and matches events
 * against them; the getters return references, so a caller sees what the setters store later.
 */
#include "game/screens/PauseKey.h"

namespace {

CBindDescriptor& pauseKey() {
  static CBindDescriptor key;
  return key;
}

CBindDescriptor& padButton() {
  static CBindDescriptor button;
  return button;
}

} // namespace

const CBindDescriptor& gamePauseKey() { return pauseKey(); }

void setGamePauseKey(const CBindDescriptor& key) { pauseKey() = key; }

const CBindDescriptor& gamePausePadButton() { return padButton(); }

void setGamePausePadButton(const CBindDescriptor& button) { padButton() = button; }

bool pressesPauseKey(const irr::SEvent& event) {
  if (pauseKey().isUnknown() && padButton().isUnknown())
    return false;
  CBindDescriptor desc;
  bool down = false;
  // Releases don't count, and an unknown descriptor is refused before it could equal an unset
  // slot.
  return descriptorFromEvent(event, desc, down) && down && !desc.isUnknown() &&
         (desc == pauseKey() || desc == padButton());
}
