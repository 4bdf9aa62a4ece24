#ifndef IVROMEL_GAME_ATOMICFILE_H
#define IVROMEL_GAME_ATOMICFILE_H

#include <filesystem>
#include <string>

//! Replaces file with contents so that a crash or a full disk leaves either the
//! old file or the new one, whole: the contents go to a temporary file in the
//! same folder, which is flushed to the disk and renamed over file. Creates the
//! folder when missing. On failure returns false with the reason in error, and
//! file is as it was.
bool writeFileAtomically(const std::filesystem::path& file, const std::string& contents, std::string& error);

#endif
