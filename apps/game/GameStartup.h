#ifndef IVROMEL_GAME_GAMESTARTUP_H
#define IVROMEL_GAME_GAMESTARTUP_H

#include "game/SettingsFile.h"

#include <filesystem>
#include <memory>

class CGameEngine;
class CSettingsKeeper;

//! Names the video drivers the options screen offers (those the 3D library supports).
void registerGameDriverNames();

//! Opens the engine's next device as settings say, gives the options screen the
//! user settings, and writes them to file on every Save (through the keeper it
//! returns, which the rest of the game program changes them through too).
std::shared_ptr<CSettingsKeeper> useSettings(CGameEngine& engine, const SGameSettings& settings,
                                             const std::filesystem::path& file);

//! init; when the configured driver is not supported, the engine has switched to
//! its software renderer and a second init opens that. Other start-up failures
//! are thrown on. Then vsync, when the user settings ask for it and the driver
//! offers it (a Warning otherwise); vsyncOn, when given, tells whether it is on.
bool startEngine(CGameEngine& engine, const SEngineConfig& config, bool* vsyncOn = nullptr);

#endif
