// Key names as a settings file or a script gives them: looked up in the key
// table, and every name that is found must show as that key again.
#include "corvane/text/WideText.h"
#include "events/CBindDescriptor.h"
#include "events/EInputType.h"
#include "InputNames.h"
#include "support/FuzzSupport.h"

#include <EDriverTypes.h>
#include <irrTypes.h>
#include <Keycodes.h>

#include <cstring>

namespace {

void checkName(const std::wstring& name) {
  CBindDescriptor descriptor;
  if (!descriptor.setKeyName(name.c_str())) {
    if (!descriptor.isUnknown())
      std::abort();
    return;
  }
  std::wstring shown;
  if (descriptor.getType() != Key || !descriptor.toString(shown) || shown != L"Key " + std::wstring(name.c_str()))
    std::abort();
  CBindDescriptor again(name.c_str());
  if (!(again == descriptor))
    std::abort();
  keyCodeToString(name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::silenceLog();
  static const bool filled = [] {
    fillKeyNames();
    fillInputTypeNames();
    registerDriverName(L"OpenGL", irr::video::EDT_OPENGL);
    return true;
  }();
  (void)filled;

  // The bytes as UTF-8 text, and as wide characters as they are.
  checkName(cvn::toWide(std::string(reinterpret_cast<const char*>(data), size)));
  std::wstring wide(size / sizeof(wchar_t), L'\0');
  std::memcpy(wide.data(), data, wide.size() * sizeof(wchar_t));
  checkName(wide);

  // Any key code shows as a text whose name, when there is one, gives the code back.
  for (std::size_t i = 0; i + 4 <= size && i < 64; i += 4) {
    irr::u32 code;
    std::memcpy(&code, data + i, 4);
    CBindDescriptor descriptor;
    descriptor.setKey(static_cast<irr::EKEY_CODE>(code % irr::KEY_KEY_CODES_COUNT));
    std::wstring shown;
    if (descriptor.toString(shown)) {
      CBindDescriptor named(shown.substr(4).c_str());
      if (!(named == descriptor))
        std::abort();
    }
  }
  return 0;
}
