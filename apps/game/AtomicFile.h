#ifndef IVROMEL_GAME_ATOMICFILE_H
#define IVROMEL_GAME_ATOMICFILE_H

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

//! Replaces file with contents so that a crash or a full disk leaves either the
//! old file or the new one, whole: the contents go to a temporary file in the
//! same folder ("NAME.tmp-XXXXXX", locked while it is written), which is flushed
//! to the disk and renamed over file. A symbolic link is written through: its
//! target is replaced and the link kept. Creates the folder when missing. On
//! failure returns false with the reason in error, and file is as it was.
bool writeFileAtomically(const std::filesystem::path& file, const std::string& contents, std::string& error);

//! Makes the folder file goes in, when missing; false with the reason in error.
bool makeFolderOf(const std::filesystem::path& file, std::string& error);

//! The file a write to file replaces: file itself, or the end of its chain of
//! symbolic links. Empty when the chain does not end (a loop).
std::filesystem::path writtenPath(const std::filesystem::path& file);

//! What reading a whole file gave.
struct SFileText {
  enum EState {
    Missing,    //!< no file (silently nothing)
    Read,       //!< Text holds it
    Unreadable, //!< Problem says why (may be empty)
    TooLarge,   //!< Size is above the limit
  } State = Missing;
  std::string Text;
  std::string Problem;
  std::uintmax_t Size = 0;
};

//! Reads file whole, unless it is above maxSize bytes.
SFileText readFileText(const std::filesystem::path& file, std::uintmax_t maxSize);

//! Why a read that was neither Read nor Missing gave nothing ("cannot be read
//! (...)", "N bytes is too large for a KIND"); empty for those two.
std::string unreadableProblem(const SFileText& read, const std::string& kind);

//! Keeps file as it is now beside it, as "NAME.damaged-YYYY-MM-DDTHH-MM-SS"
//! (when, local time), never replacing a file: "-2", "-3" and on follow the
//! date when the name is taken. A copy with the same bytes already there is
//! the one returned, and none is made (made tells which). Empty with error when
//! no copy could be made.
std::filesystem::path keepAside(const std::filesystem::path& file, std::time_t when, std::string& error,
                                bool* made = nullptr);

//! Keeps a copy of a file of the user's that could not be read whole (see keepAside),
//! when it is a file; says so, or why not, in a Warning added to warnings
//! (onlyNew: not when that copy was kept before). Returns the copy (empty when none).
std::filesystem::path keepDamagedAside(const std::filesystem::path& file, std::time_t now,
                                       std::vector<std::string>& warnings, bool onlyNew = false);

//! When this run of the program started (as the clock of file times reads).
std::filesystem::file_time_type runStart();

//! Removes the temporary files writeFileAtomically leaves when it is cut short
//! ("NAME.tmp-XXXXXX" beside file, or beside the target of its link) that were
//! last written before startedBefore and that no writer holds any more.
//! Returns those removed.
std::vector<std::filesystem::path> removeStaleTemporaries(const std::filesystem::path& file,
                                                          std::filesystem::file_time_type startedBefore);

#endif
