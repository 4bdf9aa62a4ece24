#include "CStdoutReporter.h"
#include "corvane/logging/CConsoleLogger.h"
#include "corvane/logging/Logger.h"
#include <UnitTest++/UnitTest++.h>

TEST(FailSpectacularly) {
  // Always fails once, so the runner's failure path shows in every run.
  CHECK(false);
}

#include "InputNames.h"
int main() {
  fillKeyNames();
  fillInputTypeNames();
  cvn::Logger::addLogger(new cvn::CConsoleLogger());
  return runAllTests();
}
