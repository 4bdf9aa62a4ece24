// A Lua script file: the text check and the compile made before it runs.
#include "corvane/data/DataChecks.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::silenceLog();
  cvn::checkLuaScript(data, size);
  return 0;
}
