#ifndef IVROMEL_PLATFORM_PASTEGUARD_H
#define IVROMEL_PLATFORM_PASTEGUARD_H

namespace irr {
class IrrlichtDevice;
struct SEvent;
} // namespace irr

namespace irr {

//! Whether event pastes (Control + V) into the edit box that has the focus
//! text that the C library cannot convert to wide text in the current locale
//! (bytes that are not UTF-8 under a UTF-8 locale, anything beyond ASCII
//! under "C"). The library's edit box would then write before its buffer.
//! Such a paste is logged at Warning; the caller drops the event.
bool isUnconvertiblePaste(IrrlichtDevice* device, const SEvent& event);

} // namespace irr

#endif
