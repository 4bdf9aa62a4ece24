#ifndef IVROMEL_AUDIO_OPENAL_CSOUNDBANK_H
#define IVROMEL_AUDIO_OPENAL_CSOUNDBANK_H

#include <al.h>

#include <string>
#include <unordered_map>

namespace audio {

//! The effects' sample buffers by sound name: each file is decoded once, on
//! first use, and kept. A sound that cannot be loaded is reported once at
//! Warning with its path and stays unplayable (no second attempt, no second report).
class CSoundBank {
public:
  CSoundBank() = default;
  //! Deletes the buffers; no source may still be playing one.
  ~CSoundBank();
  CSoundBank(const CSoundBank&) = delete;
  CSoundBank& operator=(const CSoundBank&) = delete;

  //! The buffer of a sound, loaded now if it is new; 0 when it cannot be played.
  ALuint buffer(const std::string& name);
  //! Deletes every buffer and forgets every sound, failed ones included.
  void clear();
  size_t size() const { return _buffers.size(); }

private:
  ALuint load(const std::string& name);

  std::unordered_map<std::string, ALuint> _buffers;
};

} // namespace audio

#endif
