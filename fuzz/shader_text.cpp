// A shader program file: the text check made before the driver compiles it.
#include "corvane/data/DataChecks.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::silenceLog();
  cvn::checkShaderText(data, size);
  return 0;
}
