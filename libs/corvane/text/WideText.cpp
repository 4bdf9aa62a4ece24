/*
 * Converts between wide text and UTF-8 with the utf8 library. Towards UTF-8 a bad code point is
 * caught as an exception; towards wide text the bytes are checked beforehand.
 */
#include "corvane/text/WideText.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"

#include <utf8.h>

#include <cstdio>
#include <iterator>

namespace cvn {

std::string toUtf8(const std::wstring& text) {
  std::string out;
  try {
    utf8::utf32to8(text.begin(), text.end(), std::back_inserter(out));
  } catch (const utf8::invalid_code_point& e) {
    char value[16];
    std::snprintf(value, sizeof value, "0x%X", static_cast<unsigned>(e.code_point()));
    Logger::log(Warning) << "Dropped text that cannot be converted to UTF-8: it holds " << value
                         << ", which is no character";
    // The characters before the bad one are already appended: clearing them keeps half a text from
    // getting out.
    out.clear();
  }
  return out;
}

std::string toUtf8(const wchar_t* text) { return text ? toUtf8(std::wstring(text)) : std::string(); }

bool isUtf8(const std::string& text) { return utf8::find_invalid(text.begin(), text.end()) == text.end(); }

std::wstring toWide(const std::string& utf8Text) {
  std::wstring out;
  // For "ab" followed by a byte FF the iterator stops at offset 2, which the warning reports.
  const std::string::const_iterator invalid = utf8::find_invalid(utf8Text.begin(), utf8Text.end());
  if (invalid != utf8Text.end()) {
    Logger::log(Warning) << "Dropped text that is not UTF-8 (at byte " << (invalid - utf8Text.begin()) << ")";
    return out;
  }
  utf8::utf8to32(utf8Text.begin(), utf8Text.end(), std::back_inserter(out));
  return out;
}

// One bad byte makes toWide drop the whole text, so bad sequences are replaced before it is
// called.
std::wstring toWideReplacing(const std::string& text) {
  if (utf8::is_valid(text.begin(), text.end()))
    return toWide(text);
  std::string valid;
  utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
  return toWide(valid);
}

} // namespace cvn
