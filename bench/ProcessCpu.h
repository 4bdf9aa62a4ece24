#ifndef IVROMEL_BENCH_PROCESSCPU_H
#define IVROMEL_BENCH_PROCESSCPU_H

#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

//! User plus system CPU seconds of a process so far, every thread counted; 0
//! once the process is gone.
inline double cpuSeconds(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string::size_type name = text.rfind(')');
  if (name == std::string::npos || name + 2 > text.size())
    return 0;
  // Fields after the command name, which is in parentheses: utime and stime are the 12th and 13th.
  std::istringstream rest(text.substr(name + 2));
  std::string field;
  double user = 0, system = 0;
  for (int i = 1; i <= 13 && rest >> field; ++i) {
    if (i == 12)
      user = std::stod(field);
    if (i == 13)
      system = std::stod(field);
  }
  return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

#endif
