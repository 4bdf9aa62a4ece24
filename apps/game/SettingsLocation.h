#ifndef IVROMEL_GAME_SETTINGSLOCATION_H
#define IVROMEL_GAME_SETTINGSLOCATION_H

#include <filesystem>

//! Where the game keeps its settings: $XDG_CONFIG_HOME/ivromel/config.xml, or
//! ~/.config/ivromel/config.xml when that variable is unset, empty or not an
//! absolute path.
std::filesystem::path defaultSettingsFile();

//! Where the game keeps its high scores: $XDG_DATA_HOME/ivromel/scores.xml, or
//! ~/.local/share/ivromel/scores.xml when that variable is unset, empty or not
//! an absolute path.
std::filesystem::path defaultScoresFile();

//! Where the game puts its screenshots: $XDG_PICTURES_DIR/ivromel, or
//! ~/Pictures/ivromel when that variable is unset, empty or not absolute.
std::filesystem::path defaultScreenshotFolder();

//! Where the game keeps its log files: $XDG_STATE_HOME/ivromel, or
//! ~/.local/state/ivromel when that variable is unset, empty or not absolute.
std::filesystem::path defaultLogFolder();

#endif
