#ifndef IVROMEL_DEBUGFLAGCOUNT_H
#define IVROMEL_DEBUGFLAGCOUNT_H

#include <cstddef>

namespace NDebugFlag {

//! Size of the engine's flag set (DebugFlags.h names the flags); indices from Count on are out of range.
inline constexpr std::size_t Count = 11;

} // namespace NDebugFlag

#endif
