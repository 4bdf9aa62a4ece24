#ifndef IVROMEL_TOOLS_MONKEY_DATADAMAGE_H
#define IVROMEL_TOOLS_MONKEY_DATADAMAGE_H

#include "Random.h"

#include <filesystem>
#include <string>
#include <vector>

namespace monkey {

//! How a file is damaged.
enum class EDamage { Cut, Flip, Insert, Garbage, Empty, Directory };
const EDamage Damages[] = {EDamage::Cut,     EDamage::Flip,  EDamage::Insert,
                           EDamage::Garbage, EDamage::Empty, EDamage::Directory};

//! Damages one file in place: cuts it short, flips a few of its bytes,
//! inserts bytes, replaces it with random bytes, empties it, or puts an empty
//! folder of the same name in its place. Returns what was done, in words,
//! or an empty string when the file could not be changed.
std::string damageFile(const std::filesystem::path& file, EDamage kind, CRandom& random);

//! The files below root that a run may damage, relative to it, in one
//! order on every machine. Without knownCases it leaves out the files whose
//! damage is already known to stop the game (the HUD's sprite sheet and the
//! sounds), so that a run finds what is not known yet.
std::vector<std::string> damageCandidates(const std::filesystem::path& root, bool knownCases);

} // namespace monkey

#endif
