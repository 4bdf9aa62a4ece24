/*
 * Loads sounds into OpenAL buffers, decoding the files on the calling thread or ahead of need on
 * one worker. A prefetched name goes from the queue to the worker, then to the decoded map, and
 * reaches the buffer map when collect() or buffer() uploads it. The mutex guards the queue, the
 * name in progress, the decoded map and the stop flag. The buffer map has no lock, so the public
 * methods must all be called from one thread.
 */
#include "audio/openal/CSoundBank.h"

#include "audio/openal/COggFile.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <utility>

namespace audio {

CSoundBank::~CSoundBank() { clear(); }

// The worker looks at the flag only between files, so the join can last as long as one decode. The
// flag returns to false after the join, otherwise a worker started by a later prefetch() would
// quit at once.
void CSoundBank::stopWorker() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stopping = true;
    _queued.clear();
  }
  _changed.notify_all();
  if (_worker.joinable())
    _worker.join();
  std::lock_guard<std::mutex> lock(_mutex);
  _stopping = false;
  _decoded.clear();
}

void CSoundBank::clear() {
  stopWorker();
  // A 0 stands for a sound that failed to load and owns no OpenAL buffer.
  for (const auto& entry : _buffers)
    if (entry.second)
      alDeleteBuffers(1, &entry.second);
  _buffers.clear();
}

void CSoundBank::prefetch(const std::string& name) {
  if (_buffers.count(name))
    return;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (name == _decoding || _decoded.count(name) || std::find(_queued.begin(), _queued.end(), name) != _queued.end())
      return;
    _queued.push_back(name);
  }
  if (!_worker.joinable())
    _worker = std::thread(&CSoundBank::work, this);
  _changed.notify_all();
}

void CSoundBank::work() {
  // Decoding ahead must not slow the thread that draws: on a busy machine it
  // waits for spare time (a Linux thread's niceness is its own).
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
  std::unique_lock<std::mutex> lock(_mutex);
  for (;;) {
    _changed.wait(lock, [this] { return _stopping || !_queued.empty(); });
    if (_stopping)
      return;
    const std::string name = _queued.front();
    _queued.pop_front();
    // Set under the same lock as the pop, and cleared under the same lock as the store below, so
    // buffer() cannot find the name missing from all three places and decode it again.
    _decoding = name;
    lock.unlock();
    SDecoded decoded = decode(name);
    lock.lock();
    _decoded.emplace(name, std::move(decoded));
    _decoding.clear();
    _changed.notify_all();
  }
}

void CSoundBank::collect() {
  std::unordered_map<std::string, SDecoded> ready;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_decoded.empty())
      return;
    // Taking the whole map lets the uploads run without the lock, while the worker goes on storing
    // results.
    ready.swap(_decoded);
  }
  for (const auto& entry : ready)
    if (!_buffers.count(entry.first))
      _buffers.emplace(entry.first, upload(entry.first, entry.second));
}

ALuint CSoundBank::buffer(const std::string& name) {
  const auto found = _buffers.find(name);
  if (found != _buffers.end())
    return found->second;
  SDecoded decoded;
  bool fetched = false;
  {
    std::unique_lock<std::mutex> lock(_mutex);
    // Not yet begun by the worker: decoded here instead; begun: waited for.
    const auto queued = std::find(_queued.begin(), _queued.end(), name);
    if (queued != _queued.end())
      _queued.erase(queued);
    _changed.wait(lock, [this, &name] { return _decoding != name; });
    const auto done = _decoded.find(name);
    if (done != _decoded.end()) {
      decoded = std::move(done->second);
      _decoded.erase(done);
      fetched = true;
    }
  }
  if (!fetched)
    decoded = decode(name);
  const ALuint loaded = upload(name, decoded);
  // A failed load is stored too, as 0, which is what prevents a second attempt.
  _buffers.emplace(name, loaded);
  return loaded;
}

CSoundBank::SDecoded CSoundBank::decode(const std::string& name) {
  SDecoded decoded;
  COggFile file;
  try {
    decoded.Ok = file.open(name, decoded.Reason) && file.readAll(decoded.Samples, decoded.Reason);
  } catch (const std::exception& e) {
    // Out of memory, most likely: the game goes on without this sound.
    decoded.Reason = std::string("could not be decoded: ") + e.what();
  }
  decoded.Channels = file.channels();
  decoded.Rate = file.rate();
  return decoded;
}

ALuint CSoundBank::upload(const std::string& name, const SDecoded& decoded) {
  if (!decoded.Ok) {
    cvn::Logger::log(cvn::Warning) << "Could not load the sound [" << name << "]: " << decoded.Reason;
    return 0;
  }
  // Clears any earlier error, so that the check below judges this upload alone.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  // OpenAL wants the size in bytes: 1000 samples of 16 bits make 2000.
  alBufferData(buffer, decoded.Channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, decoded.Samples.data(),
               static_cast<ALsizei>(decoded.Samples.size() * sizeof(int16_t)), static_cast<ALsizei>(decoded.Rate));
  if (alGetError() != AL_NO_ERROR) {
    if (buffer)
      alDeleteBuffers(1, &buffer);
    cvn::Logger::log(cvn::Warning) << "Could not load the sound [" << name << "]: the audio device refused its "
                                   << decoded.Rate << " Hz samples";
    return 0;
  }
  return buffer;
}

} // namespace audio
