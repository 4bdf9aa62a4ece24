#ifndef IVROMEL_TESTS_UNIT_GAME_GAMELEVELFIXTURE_H
#define IVROMEL_TESTS_UNIT_GAME_GAMELEVELFIXTURE_H

#include "game/GameRun.h"
#include "game/level/CLevelState.h"
#include "states/CMenuState.h"
#include "support/EngineFixtures.h"
#include "support/EngineProbe.h"
#include "support/RecordingSound.h"
#include "support/ScratchFolder.h"
#include "support/StateInput.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace test {

//! A folder of level files of the test's own; the data folder stays the working directory, for
//! the meshes and images the levels load.
class CLevelFolder {
public:
  //! Writes a level file, in a folder of the folder when one is named ("sub/name.lua").
  void write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories((_path / name).parent_path());
    std::ofstream(_path / name) << text;
  }
  std::string path() const { return _path.string(); }
  std::string file(const std::string& name) const { return (_path / name).generic_string(); }

private:
  const CScratchFolder _scratch{CScratchFolder::NotWorkingDirectory, "ivromel-levels"};
  const std::filesystem::path& _path = _scratch.path();
};

//! A level file of one wave of turrets ("x, z" pairs), each with the same values.
inline std::string turretLevel(const std::string& name, const std::vector<std::pair<float, float>>& at,
                               const std::string& values = "life = 10, score = 250, interval = 60, range = 300") {
  std::string turrets;
  for (const auto& position : at)
    turrets +=
        "{ x = " + std::to_string(position.first) + ", z = " + std::to_string(position.second) + ", " + values + " }, ";
  return "return { name = '" + name + "', sky = 'day', waves = { { start = 0, turrets = { " + turrets + "} } } }";
}

//! The started null engine with a clock that moves only when the test says, a sound manager
//! that notes what it is asked, and a folder for level files. Games started here end on probe
//! states named "Game over" and "Victory" that note the results they were given.
class GameLevelTest : public StartedNullEngineTest {
protected:
  void SetUp() override {
    StartedNullEngineTest::SetUp();
    _timer = _device->getTimer();
    _timer->stop();
    _sound = new CRecordingSound(&_soundJournal);
    _engine->useSoundManager(_sound);
    _engine->pushState(new CMenuState());
    _engine->processPending();
    clearLog();
  }

  SGameRunHooks hooks() {
    SGameRunHooks hooks;
    hooks.GameOver = [this](const SGameResult& result) {
      _results.push_back(result);
      return new CProbeState("Game over");
    };
    hooks.Victory = [this](const SGameResult& result) {
      _results.push_back(result);
      return new CProbeState("Victory");
    };
    return hooks;
  }

  //! The game started on the folder's levels over the main menu, as its Play does; null when
  //! it did not start.
  CLevelState* play() { return play(_levels.path()); }
  CLevelState* play(const std::string& folder) {
    IGameState* first = createFirstLevel(hooks(), folder);
    if (!first)
      return nullptr;
    _engine->pushState(first);
    frame(0);
    _level = dynamic_cast<CLevelState*>(_engine->getTopState());
    return _level;
  }

  //! One frame of the main loop, ms after the previous one.
  void frame(irr::u32 ms = 16) {
    _timer->setTime(_timer->getTime() + ms);
    runFrame(*_engine);
  }

  //! Frames of ms each until done answers true (true) or after limitMs of them (false).
  bool runUntil(const std::function<bool()>& done, irr::u32 limitMs, irr::u32 ms = 16) {
    for (irr::u32 spent = 0; spent < limitMs; spent += ms) {
      if (done())
        return true;
      frame(ms);
    }
    return done();
  }

  void press(irr::EKEY_CODE key, wchar_t character) { CUserInput(_device).key(key, character, true); }
  void release(irr::EKEY_CODE key, wchar_t character) { CUserInput(_device).key(key, character, false); }
  void tap(irr::EKEY_CODE key, wchar_t character) {
    press(key, character);
    frame();
    release(key, character);
    frame();
  }

  //! Journal entries that begin with prefix.
  std::vector<std::string> sounds(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& entry : _soundJournal)
      if (entry.compare(0, prefix.size(), prefix) == 0)
        found.push_back(entry);
    return found;
  }

  CLevelFolder _levels;
  irr::ITimer* _timer = nullptr;
  CRecordingSound* _sound = nullptr;
  std::vector<std::string> _soundJournal;
  std::vector<SGameResult> _results;
  CLevelState* _level = nullptr;
};

} // namespace test

#endif
