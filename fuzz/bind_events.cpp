// Input events as the device delivers them, through the engine's path for
// bindings: joystick masks turned into button notifications, descriptors made
// from events, the options screen's capture, and the cached state of a bound
// key. The capture must hand over the first input it took.
#include "events/CBindDescriptor.h"
#include "events/CBindGenerator.h"
#include "events/SCachedState.h"
#include "InputNames.h"
#include "platform/CJoystickButtons.h"
#include "platform/KeyState.h"
#include "support/FuzzSupport.h"

#include <IEventReceiver.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

//! Reads inputs from the fuzzer's bytes: eight bytes make one event.
irr::SEvent eventFrom(const std::uint8_t* b) {
  irr::SEvent event;
  std::memset(&event, 0, sizeof event);
  switch (b[0] % 4) {
  case 0:
    event.EventType = irr::EET_KEY_INPUT_EVENT;
    event.KeyInput.Key = static_cast<irr::EKEY_CODE>(b[1]);
    event.KeyInput.PressedDown = b[2] & 1;
    event.KeyInput.Shift = b[2] & 2;
    event.KeyInput.Control = b[2] & 4;
    event.KeyInput.Char = static_cast<wchar_t>(b[3] | b[4] << 8);
    break;
  case 1:
    event.EventType = irr::EET_JOYSTICK_INPUT_EVENT;
    event.JoystickEvent.Joystick = b[1] % 4;
    std::memcpy(&event.JoystickEvent.ButtonStates, b + 2, 4);
    break;
  case 2:
    event.EventType = irr::EET_MOUSE_INPUT_EVENT;
    event.MouseInput.Event = static_cast<irr::EMOUSE_INPUT_EVENT>(b[1] % irr::EMIE_COUNT);
    event.MouseInput.X = b[2] * 4;
    event.MouseInput.Y = b[3] * 3;
    event.MouseInput.ButtonStates = b[4];
    break;
  default:
    event.EventType = irr::EET_USER_EVENT;
    std::memcpy(&event.UserEvent.UserData1, b + 1, 4);
    break;
  }
  return event;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::silenceLog();
  static const bool filled = [] {
    fillKeyNames();
    fillInputTypeNames();
    return true;
  }();
  (void)filled;

  irr::clearKeyStates();
  CJoystickButtons joystickButtons;
  std::unique_ptr<CBindGenerator> capture(new CBindGenerator());
  CBindDescriptor firstCaptured;
  const CBindDescriptor bound(L"up");
  SCachedState state;
  irr::u32 now = 1000;

  for (std::size_t at = 0; at + 8 <= size; at += 8) {
    const irr::SEvent event = eventFrom(data + at);
    irr::feedKeyState(event);
    std::vector<irr::SEvent> offered;
    joystickButtons.process(event, offered);
    offered.push_back(event);
    for (const irr::SEvent& e : offered) {
      CBindDescriptor made;
      bool down = false;
      if (descriptorFromEvent(e, made, down)) {
        std::wstring shown;
        made.toString(shown);
        if (firstCaptured.isUnknown())
          firstCaptured = made;
      }
      capture->processEvent(now, e);
    }
    now += data[at + 7];

    bool held = false;
    if (bound.poll(held))
      state.update(now, bound, held);

    CBindDescriptor result;
    if (capture->takeResult(now, result)) {
      if (!(result == firstCaptured))
        std::abort();
      capture.reset(new CBindGenerator());
      firstCaptured.setUnknown();
    }
  }
  return 0;
}
