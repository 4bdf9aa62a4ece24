/*
 * Builds a new game from a folder of Lua level files. The files are listed, sorted by name and
 * loaded in turn through the engine's Lua interpreter, then handed over together in one CGameRun
 * shared with the first CLevelState. The chosen folder and the text of the last failure live in
 * function-local statics, so they outlast each call.
 */
#include "game/GameRun.h"

#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "game/level/CGameRun.h"
#include "game/level/CLevelState.h"
#include "levels/LevelLoader.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

const char* const LevelFolder = "levels";

namespace {

std::string& levelError() {
  static std::string error;
  return error;
}

std::string& levelFolder() {
  static std::string folder = LevelFolder;
  return folder;
}

//! The level files of the folder, by name.
std::vector<std::string> levelFiles(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  // A folder that cannot be opened ends the loop at once and gives an empty list, which the caller
  // reports as no level.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path& path = it->path();
    if (path.extension() == ".lua" && it->is_regular_file(error))
      files.push_back(path.generic_string());
  }
  // Directory iteration has no set order, so the sort fixes the order of play; it compares
  // characters, so 10.lua comes before 2.lua.
  std::sort(files.begin(), files.end());
  return files;
}

} // namespace

void setLevelFolder(const std::string& folder) { levelFolder() = folder; }

const std::string& getLevelFolder() { return levelFolder(); }

const std::string& lastLevelError() { return levelError(); }

IGameState* createFirstLevel(const SGameRunHooks& hooks) { return createFirstLevel(hooks, levelFolder()); }

IGameState* createFirstLevel(const SGameRunHooks& hooks, const std::string& folder) {
  levelError().clear();
  const std::vector<std::string> files = levelFiles(folder);
  if (files.empty()) {
    levelError() = "No level to play: no level file in " + folder;
    cvn::Logger::log(cvn::Error) << levelError();
    return nullptr;
  }
  std::vector<SLevel> levels;
  cvn::CLuaVM& interpreter = CGameEngine::getInstance().getInterpreter();
  for (const std::string& file : files) {
    SLevel level;
    std::string error;
    // One unusable file refuses the whole game, even when the files before it loaded.
    if (!loadLevel(interpreter, file, level, error)) {
      levelError() = "Level file not loaded: " + error;
      cvn::Logger::log(cvn::Error) << levelError();
      return nullptr;
    }
    cvn::Logger::log(cvn::Notice) << "Level file " << file << " read: \"" << level.Name << "\", " << level.Waves.size()
                                  << " waves";
    levels.push_back(level);
  }
  return new CLevelState(std::make_shared<CGameRun>(std::move(levels), hooks), 0, hooks.Difficulty);
}
