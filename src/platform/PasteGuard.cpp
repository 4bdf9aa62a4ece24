/*
 * Recognises one key press, by cheap tests of the event and the focus first, so that the clipboard
 * is read only for a real paste into an edit box.
 */
#include "platform/PasteGuard.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"

#include <IGUIElement.h>
#include <IGUIEnvironment.h>
#include <IOSOperator.h>
#include <IrrlichtDevice.h>

#include <cstdlib>

namespace irr {

bool isUnconvertiblePaste(IrrlichtDevice* device, const SEvent& event) {
  if (event.EventType != EET_KEY_INPUT_EVENT || !event.KeyInput.PressedDown || !event.KeyInput.Control ||
      event.KeyInput.Key != KEY_KEY_V || !device)
    return false;
  gui::IGUIElement* focus = device->getGUIEnvironment()->getFocus();
  IOSOperator* system = device->getOSOperator();
  if (!focus || focus->getType() != gui::EGUIET_EDIT_BOX || !system)
    return false;
  const c8* text = system->getTextFromClipboard();
  // With a null destination mbstowcs only measures the text; it answers -1, cast to size_t, when
  // it meets a sequence the locale cannot convert.
  if (!text || std::mbstowcs(nullptr, text, 0) != static_cast<std::size_t>(-1))
    return false;
  cvn::Logger::log(cvn::Warning) << "Dropped a paste: the clipboard holds text that cannot be converted";
  return true;
}

} // namespace irr
