#include "corvane/text/WideText.h"

#include <utf8.h>

#include <iterator>

namespace cvn {

std::string toUtf8(const std::wstring& text) {
  std::string out;
  utf8::utf32to8(text.begin(), text.end(), std::back_inserter(out));
  return out;
}

std::string toUtf8(const wchar_t* text) { return text ? toUtf8(std::wstring(text)) : std::string(); }

std::wstring toWide(const std::string& utf8Text) {
  std::wstring out;
  utf8::utf8to32(utf8Text.begin(), utf8Text.end(), std::back_inserter(out));
  return out;
}

std::wstring toWideReplacing(const std::string& text) {
  if (utf8::is_valid(text.begin(), text.end()))
    return toWide(text);
  std::string valid;
  utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
  return toWide(valid);
}

} // namespace cvn
