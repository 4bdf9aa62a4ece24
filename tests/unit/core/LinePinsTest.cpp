// A few assertions report a fixed line number through a #line directive. Each
// such pin covers the one line after it, and the directive after that line
// must give the file its true numbering back, or every later compiler message
// and debugger position in the file is off.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct SDirective {
  int At;     // the directive's own line in the file
  int Number; // the number it gives the next line
};

std::vector<SDirective> lineDirectives(const fs::path& file) {
  static const std::regex directive(R"(^\s*#\s*line\s+(\d+)\b.*)");
  std::vector<SDirective> found;
  std::ifstream in(file);
  std::string text;
  std::smatch match;
  for (int at = 1; std::getline(in, text); ++at)
    if (std::regex_match(text, match, directive))
      found.push_back({at, std::stoi(match[1])});
  return found;
}

//! The pinned numbers of a file, with a failure for every directive that leaves
//! the numbering wrong past the line it pins.
std::set<int> checkedPins(const fs::path& file, const std::string& name) {
  const std::vector<SDirective> directives = lineDirectives(file);
  std::set<int> pins;
  for (std::size_t i = 0; i < directives.size(); ++i) {
    const SDirective& d = directives[i];
    if (d.Number == d.At + 1)
      continue; // the true numbering
    pins.insert(d.Number);
    const bool restored =
        i + 1 < directives.size() && directives[i + 1].At == d.At + 2 && directives[i + 1].Number == d.At + 3;
    EXPECT_TRUE(restored) << name << ":" << d.At << ": #line " << d.Number
                          << " must be followed, after the pinned line, by #line " << d.At + 3;
    if (restored)
      ++i;
  }
  return pins;
}

TEST(LinePinsTest, EveryPinnedLineIsFollowedByTheTrueNumbering) {
  const fs::path root(IVROMEL_SOURCE_DIR);
  std::map<std::string, std::set<int>> pinned;
  for (const char* top : {"src", "libs", "apps"})
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
        continue;
      const std::string name = entry.path().lexically_relative(root).generic_string();
      const std::set<int> pins = checkedPins(entry.path(), name);
      if (!pins.empty())
        pinned[name] = pins;
    }
  // The numbers the assertions report, which the death tests match.
  const std::map<std::string, std::set<int>> expected = {
      {"libs/corvane/logging/Logger.cpp", {52, 160}},
      {"src/states/IGameState.cpp", {76, 95}},
      {"src/states/IStateManager.cpp", {76, 202}},
  };
  EXPECT_EQ(pinned, expected);
}

} // namespace
