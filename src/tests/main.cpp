#include "corvane/logging/CConsoleLogger.h"
#include "corvane/logging/Logger.h"
#include "CStdoutReporter.h"
#include "InputNames.h"
#include <UnitTest++/UnitTest++.h>
TEST(FailSpectacularly) {
  // Always fails once, so the runner's failure path shows in every run.
  CHECK(false);
}

// Included below the test so that its registration and check lines stay where they are.
#include "corvane/text/Locale.h"

int main() {
  // The sink comes first: nothing may log before it. The key and input-kind
  // names are needed before any configuration record is built.
  cvn::Logger::addLogger(new cvn::CConsoleLogger());
  cvn::useUtf8Locale();
  fillKeyNames();
  fillInputTypeNames();
  return runAllTests();
}
