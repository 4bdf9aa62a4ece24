#include "platform/KeyState.h"

#include <IEventReceiver.h>

#include <bitset>

namespace irr {

namespace {

std::bitset<KEY_KEY_CODES_COUNT>& heldKeys() {
  static std::bitset<KEY_KEY_CODES_COUNT> held;
  return held;
}

bool inTable(EKEY_CODE key) { return static_cast<unsigned>(key) < static_cast<unsigned>(KEY_KEY_CODES_COUNT); }

} // namespace

bool isKeyPressed(EKEY_CODE key) { return inTable(key) && heldKeys().test(key); }

void feedKeyState(const SEvent& event) {
  if (event.EventType != EET_KEY_INPUT_EVENT || !inTable(event.KeyInput.Key))
    return;
  heldKeys().set(event.KeyInput.Key, event.KeyInput.PressedDown);
}

void clearKeyStates() { heldKeys().reset(); }

} // namespace irr
