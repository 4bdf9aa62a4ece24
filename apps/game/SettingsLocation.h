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

#endif
