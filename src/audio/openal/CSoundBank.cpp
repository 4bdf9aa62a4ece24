#include "audio/openal/CSoundBank.h"

#include "audio/openal/COggFile.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"

#include <exception>
#include <vector>

namespace audio {

CSoundBank::~CSoundBank() { clear(); }

void CSoundBank::clear() {
  for (const auto& entry : _buffers)
    if (entry.second)
      alDeleteBuffers(1, &entry.second);
  _buffers.clear();
}

ALuint CSoundBank::buffer(const std::string& name) {
  const auto found = _buffers.find(name);
  if (found != _buffers.end())
    return found->second;
  const ALuint loaded = load(name);
  _buffers.emplace(name, loaded);
  return loaded;
}

ALuint CSoundBank::load(const std::string& name) {
  std::string reason;
  COggFile file;
  std::vector<int16_t> samples;
  bool decoded = false;
  try {
    decoded = file.open(name, reason) && file.readAll(samples, reason);
  } catch (const std::exception& e) {
    // Out of memory, most likely: the game goes on without this sound.
    reason = std::string("could not be decoded: ") + e.what();
  }
  if (!decoded) {
    cvn::Logger::log(cvn::Warning) << "Could not load the sound [" << name << "]: " << reason;
    return 0;
  }
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, file.channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(int16_t)), static_cast<ALsizei>(file.rate()));
  if (alGetError() != AL_NO_ERROR) {
    if (buffer)
      alDeleteBuffers(1, &buffer);
    cvn::Logger::log(cvn::Warning) << "Could not load the sound [" << name << "]: the audio device refused its "
                                   << file.rate() << " Hz samples";
    return 0;
  }
  return buffer;
}

} // namespace audio
