// A JPEG image as the engine loads one: checked, then, when sound, decoded by
// the 3D library's loader, whose every pixel is then read.
#include "support/ImageTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::loadImage("image.jpg", data, size);
}
