#ifndef IVROMEL_TESTS_SUPPORT_PROCESSRUN_H
#define IVROMEL_TESTS_SUPPORT_PROCESSRUN_H

#include <string>
#include <vector>

namespace test {

//! What a child process left behind: its exit status (128 + signal number when
//! a signal ended it) and everything it wrote to standard output and error.
struct SProcessResult {
  int ExitStatus = -1;
  std::string Output;
};

//! Runs a shell command line in the current working directory and waits for it.
SProcessResult runCommand(const std::string& command);

//! Splits console log output into its records: the text after each
//! "\r\n" + level prefix, prefix and tab included ("Warning:\tElement ...").
std::vector<std::string> consoleRecords(const std::string& output);

} // namespace test

#endif
