// Run by StdoutReporterTest.cpp, which matches their line numbers. Kept in
// a file of their own: both test libraries define TEST.
#include <UnitTest++/UnitTest++.h>

#include <stdexcept>

SUITE(ReporterProbe) {

  TEST(ThrowsStandardException) { throw std::runtime_error("Could not create device"); }

  TEST(ThrowsSomethingElse) { throw 42; }

  TEST(FailsAnEqualityCheck) { CHECK_EQUAL(true, false); }

  TEST(Passes) { CHECK(true); }

} // SUITE(ReporterProbe)
