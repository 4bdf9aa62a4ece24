// A sound file as the engine decodes one: opened (headers, channels, rate),
// decoded whole as an effect is, within the length it may have, then streamed
// in looping chunks as a music is.
#include "audio/openal/COggFile.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::silenceLog();
  const std::string path = fuzz::writeScratchFile("sound.ogg", data, size);
  audio::COggFile file;
  std::string reason;
  if (!file.open(path, reason))
    return 0;
  std::vector<int16_t> samples;
  file.readAll(samples, reason);
  if (!file.open(path, reason))
    std::abort();
  std::vector<int16_t> chunk(static_cast<std::size_t>(4096 * file.channels()));
  for (int i = 0; i < 8; ++i)
    if (file.read(chunk.data(), 4096, true, reason) <= 0)
      break;
  return 0;
}
