#ifndef CORVANE_TEXT_WIDETEXT_H
#define CORVANE_TEXT_WIDETEXT_H

#include <string>

namespace cvn {

//! GUI text is wide (one code point per wchar_t here); log text is UTF-8.
std::string toUtf8(const std::wstring& text);
//! A null text converts to the empty string.
std::string toUtf8(const wchar_t* text);
std::wstring toWide(const std::string& utf8Text);
//! As toWide for text from outside (a file, a path): bytes that are not UTF-8
//! become replacement characters instead of an exception.
std::wstring toWideReplacing(const std::string& text);

} // namespace cvn

#endif
