#include "corvane/logging/CConsoleLogger.h"
#include "corvane/logging/Logger.h"
#include "CStdoutReporter.h"
#include "InputNames.h"
#include <UnitTest++/UnitTest++.h>
TEST(FailSpectacularly) {
  // Always fails once, so the runner's failure path shows in every run.
  CHECK(false);
}

int main() {
  // The sink comes first: nothing may log before it. The key and input-kind
  // names are needed before any configuration record is built.
  cvn::Logger::addLogger(new cvn::CConsoleLogger());
  fillKeyNames();
  fillInputTypeNames();
  return runAllTests();
}
