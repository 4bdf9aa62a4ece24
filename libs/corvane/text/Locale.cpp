/*
 * Tries the environment's locale, then three fixed names, and after each switch asks the C library
 * which encoding it really took.
 */
#include "corvane/text/Locale.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>

namespace cvn {

namespace {

bool convertsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && std::strcmp(codeset, "UTF-8") == 0;
}

} // namespace

bool useUtf8Locale() {
  if (std::setlocale(LC_CTYPE, "") && convertsUtf8())
    return true;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
    if (std::setlocale(LC_CTYPE, name) && convertsUtf8())
      return true;
  // The environment's locale may have been set and then rejected for its encoding; without this
  // reset it would stay active.
  std::setlocale(LC_CTYPE, "C");
  Logger::log(Warning) << "No UTF-8 locale found: text beyond ASCII cannot be typed or pasted";
  return false;
}

} // namespace cvn
