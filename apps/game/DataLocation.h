#ifndef IVROMEL_GAME_DATALOCATION_H
#define IVROMEL_GAME_DATALOCATION_H

#include <filesystem>
#include <string>
#include <vector>

//! The files without which the game cannot start, relative to its data folder.
extern const char* const RequiredDataFiles[];

//! Whether folder is a data folder of the game: a folder holding every one of
//! RequiredDataFiles. False, with a sentence that names the folder, otherwise.
bool checkDataFolder(const std::filesystem::path& folder, std::string& problem);

//! Where the game looks for its data, the first that holds it winning: the
//! folder of --data (option), else the one IVROMEL_DATA_DIR names (environment),
//! both taken as they are and never passed over; else the installed data
//! beside the program (<program folder>/../share/ivromel), the build's data
//! folder beside its bin/ (<program folder>/../data) and the working folder.
//! program is the program's own file (/proc/self/exe), empty when unknown.
//! Relative paths are taken from working.
std::vector<std::filesystem::path> dataFolderCandidates(const std::filesystem::path& option, const char* environment,
                                                        const std::filesystem::path& program,
                                                        const std::filesystem::path& working);

//! The first candidate that checkDataFolder accepts. An explicit folder
//! (option or environment) that does not is an error that names it; otherwise
//! the error names every folder looked in.
bool findDataFolder(const std::filesystem::path& option, const char* environment, const std::filesystem::path& program,
                    const std::filesystem::path& working, std::filesystem::path& folder, std::string& problem);

//! The running program's own file, read from /proc/self/exe; empty when unknown.
std::filesystem::path programFile();

#endif
