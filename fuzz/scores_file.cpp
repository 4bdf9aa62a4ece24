// The high-score file ("scores.xml") as a damaged disk or a hand edit may
// leave it: whatever it holds reads as a table of at most ten valid games, and
// that table writes and reads back as itself without a Warning.
#include "game/ScoresFile.h"
#include "support/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::silenceLog();
  const SScoresReading read = scoresFromXml(std::string(reinterpret_cast<const char*>(data), size), "scores.xml");
  if (read.Table.entries().size() > CHighScoreTable::Capacity)
    std::abort();
  const SScoresReading back = scoresFromXml(scoresToXml(read.Table), "scores.xml");
  if (!(back.Table == read.Table) || !back.Warnings.empty())
    std::abort();
  return 0;
}
