#ifndef IVROMEL_CORVANE_DATA_DATAFILES_H
#define IVROMEL_CORVANE_DATA_DATAFILES_H

#include "corvane/data/DataChecks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cvn {

//! The largest data file that is read.
constexpr std::size_t MaxDataFileSize = 256u * 1024 * 1024;

//! Reads a whole regular file of at most MaxDataFileSize bytes. False with
//! what went wrong ("is missing", "is not a regular file", ...) otherwise.
bool readDataFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& problem);

//! Reads path and checks it as a file of that kind, then checks the files it
//! names (a font's textures; a mesh's textures where they exist) by their
//! extensions. Anything wrong is logged at Error as "Data file [path] ..."
//! and gives false. On success bytes hold the file.
bool loadCheckedData(const std::string& path, EDataKind kind, std::vector<std::uint8_t>& bytes);

//! The files that exist among those the library tries for the names a data
//! file gives (as named, then beside the data file; for a mesh, also by its
//! bare name there), in that order.
std::vector<std::string> referencedFiles(const std::string& path, EDataKind kind,
                                         const std::vector<std::string>& references);

//! loadCheckedData for the kind of the file's extension (see dataKindOf); a
//! file of another kind is refused. For files the engine does not hand to
//! the 3D library itself (level scripts, ...): check, then load.
bool checkDataFile(const std::string& path);

} // namespace cvn

#endif
