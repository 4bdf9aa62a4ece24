#ifndef IVROMEL_AUDIO_OPENAL_CSOUNDBANK_H
#define IVROMEL_AUDIO_OPENAL_CSOUNDBANK_H

#include <al.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace audio {

//! The effects' sample buffers by sound name: each file is decoded once, on
//! first use or ahead of it on a worker thread, and kept. A sound that cannot
//! be loaded is reported once at Warning with its path and stays unplayable (no
//! second attempt, no second report). Buffers are made and reports written on
//! the caller's thread only.
class CSoundBank {
public:
  CSoundBank() = default;
  //! Deletes the buffers; no source may still be playing one.
  ~CSoundBank();
  CSoundBank(const CSoundBank&) = delete;
  CSoundBank& operator=(const CSoundBank&) = delete;

  //! The buffer of a sound, loaded now if it is new (or waited for, when the
  //! worker is decoding it); 0 when it cannot be played.
  ALuint buffer(const std::string& name);
  //! Has the worker decode a sound that is not loaded yet, in the order asked.
  void prefetch(const std::string& name);
  //! Makes the buffers (and reports) of what the worker has decoded so far.
  void collect();
  //! Deletes every buffer and forgets every sound, failed ones included; what
  //! the worker had not decoded yet is dropped.
  void clear();
  size_t size() const { return _buffers.size(); }

private:
  struct SDecoded {
    bool Ok = false;
    std::string Reason;
    int Channels = 0;
    long Rate = 0;
    std::vector<int16_t> Samples;
  };
  static SDecoded decode(const std::string& name);
  ALuint upload(const std::string& name, const SDecoded& decoded);
  void work();
  void stopWorker();

  std::unordered_map<std::string, ALuint> _buffers;

  std::mutex _mutex;
  std::condition_variable _changed;
  std::deque<std::string> _queued;
  std::string _decoding;
  std::unordered_map<std::string, SDecoded> _decoded;
  bool _stopping = false;
  std::thread _worker;
};

} // namespace audio

#endif
