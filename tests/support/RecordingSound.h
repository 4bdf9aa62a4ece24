#ifndef IVROMEL_TESTS_SUPPORT_RECORDINGSOUND_H
#define IVROMEL_TESTS_SUPPORT_RECORDINGSOUND_H

#include "audio/ISoundManager.h"

#include <string>
#include <vector>

namespace test {

//! A sound manager that notes what it is asked in a journal ("music NAME",
//! "effect NAME", "effect NAME at X Y Z", "stopAll", "stopMusic", "pause 1",
//! "delete"), counts its updates and listener moves, keeps the last listener
//! and the master volume it was given.
class CRecordingSound : public audio::ISoundManager {
public:
  explicit CRecordingSound(std::vector<std::string>* journal) : _journal(journal) {}
  ~CRecordingSound() override { note("delete"); }

  bool isReady() override { return true; }
  void update() override { ++Updates; }
  void stopAll() override { note("stopAll"); }
  void playEffect(const std::string& name) override { note("effect " + name); }
  void playEffect(const std::string& name, const irr::core::vector3df& at) override {
    note("effect " + name + " at " + std::to_string(at.X) + " " + std::to_string(at.Y) + " " + std::to_string(at.Z));
  }
  void playMusic(const std::string& name) override { note("music " + name); }
  void pauseMusic(bool paused) override { note(std::string("pause ") + (paused ? "1" : "0")); }
  void stopMusic() override { note("stopMusic"); }
  void setListener(const irr::core::vector3df& position, const irr::core::vector3df& forward,
                   const irr::core::vector3df& up) override {
    ++ListenerMoves;
    ListenerPosition = position;
    ListenerForward = forward;
    ListenerUp = up;
  }
  void setMasterVolume(float volume) override { MasterVolume = volume; }
  float getMasterVolume() const override { return MasterVolume; }

  int Updates = 0;
  int ListenerMoves = 0;
  irr::core::vector3df ListenerPosition, ListenerForward, ListenerUp;
  float MasterVolume = 1.f;

private:
  void note(const std::string& what) {
    if (_journal)
      _journal->push_back(what);
  }
  std::vector<std::string>* _journal;
};

} // namespace test

#endif
