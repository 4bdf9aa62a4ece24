#ifndef IVROMEL_CORVANE_TEXT_LOCALE_H
#define IVROMEL_CORVANE_TEXT_LOCALE_H

namespace cvn {

//! Makes the C library's character conversions (LC_CTYPE: the multibyte and
//! wide text the 3D library converts typed and pasted text with) UTF-8: the
//! user's locale when it is a UTF-8 one, otherwise "C.UTF-8". Numbers, dates
//! and messages keep the "C" locale. Without any UTF-8 locale a Warning says
//! that text beyond ASCII cannot be typed or pasted, and false is returned.
//! Call it at start-up, before the device is created.
bool useUtf8Locale();

} // namespace cvn

#endif
