/*
 * Converts between a comma-separated list of attack words and a bit mask, with one table serving
 * both directions.
 */
#include "Attacks.h"

#include <sstream>

namespace monkey {

namespace {

const struct {
  const char* Name;
  unsigned Flag;
} Names[] = {{"input", AttackInput},
             {"data", AttackData},
             {"resize", AttackResize},
             {"console", AttackConsole},
             {"levels", AttackLevels}};

} // namespace

bool parseAttacks(const std::string& text, unsigned& attacks) {
  // Collected here first, so the caller's attacks stay untouched when a word is unknown.
  unsigned result = 0;
  std::istringstream in(text);
  std::string word;
  while (std::getline(in, word, ',')) {
    if (word == "all") {
      result |= AttackAll;
      continue;
    }
    bool known = false;
    for (const auto& entry : Names)
      if (word == entry.Name) {
        result |= entry.Flag;
        known = true;
      }
    if (!known)
      return false;
  }
  // Empty text yields no words and ends up here, so it fails too.
  if (!result)
    return false;
  attacks = result;
  return true;
}

// Words come in table order, whatever order was parsed: 5 gives "input,resize".
std::string attackNames(unsigned attacks) {
  std::string names;
  for (const auto& entry : Names)
    if (attacks & entry.Flag)
      names += (names.empty() ? "" : ",") + std::string(entry.Name);
  return names;
}

} // namespace monkey
