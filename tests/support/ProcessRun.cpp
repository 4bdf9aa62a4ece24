/*
 * Runs shell commands for tests and cuts console output into log records.
 */
#include "support/ProcessRun.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace test {

SProcessResult runCommand(const std::string& command) {
  SProcessResult result;
  const std::string line = command + " 2>&1";
  FILE* pipe = ::popen(line.c_str(), "r");
  if (!pipe)
    return result;
  std::array<char, 4096> buffer;
  size_t count = 0;
  // The pipe is read to its end before pclose, since a child with much output would block on a
  // full pipe.
  while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.Output.append(buffer.data(), count);
  const int status = ::pclose(pipe);
  if (status != -1) {
    // A normal exit with 3 gives 3, and an end by signal 9 gives 137. If popen or pclose fails,
    // the status stays -1.
    if (WIFEXITED(status))
      result.ExitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
      result.ExitStatus = 128 + WTERMSIG(status);
  }
  return result;
}

std::vector<std::string> consoleRecords(const std::string& output) {
  std::vector<std::string> records;
  const std::string separator = "\r\n";
  // Text before the first separator is dropped: "x\r\nA\r\nB" gives "A" and "B".
  size_t start = output.find(separator);
  while (start != std::string::npos) {
    start += separator.size();
    const size_t next = output.find(separator, start);
    records.push_back(output.substr(start, next == std::string::npos ? std::string::npos : next - start));
    start = next;
  }
  return records;
}

} // namespace test
