#ifndef IVROMEL_CORVANE_TEXT_WIDETEXT_H
#define IVROMEL_CORVANE_TEXT_WIDETEXT_H

#include <string>

namespace cvn {

// GUI text is wide (one code point per wchar_t here); log text is UTF-8.
// Neither conversion throws: text that cannot be converted (a wide character
// that is no code point, bytes that are not UTF-8) is dropped whole, with a
// Warning, and the result is empty. Event handlers convert what users type
// and paste, and must never let a conversion error out.

std::string toUtf8(const std::wstring& text);
//! A null text converts to the empty string.
std::string toUtf8(const wchar_t* text);
std::wstring toWide(const std::string& utf8Text);
//! Whether the bytes are UTF-8 text (and so convert without loss).
bool isUtf8(const std::string& text);
//! As toWide for text from outside (a file, a path): bytes that are not UTF-8
//! become replacement characters instead of dropping the text.
std::wstring toWideReplacing(const std::string& text);

} // namespace cvn

#endif
