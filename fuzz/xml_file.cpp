// Any XML file the engine reads (settings, levels): the well-formedness check.
#include "corvane/data/DataChecks.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::silenceLog();
  cvn::checkXml(data, size);
  return 0;
}
