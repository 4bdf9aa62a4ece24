// The monkey's attacks: what it writes must be what it says it is, or a run
// that finds nothing proves nothing.
#include "DataDamage.h"
#include "LevelWriter.h"
#include "LuaWriter.h"

#include "corvane/lua/CLuaVM.h"
#include "levels/LevelLoader.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <utf8.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads in binary mode so that the bytes compare exactly. A file that cannot be opened reads as an
// empty string.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// Generates 400 levels and loads them all through one interpreter. A valid level must load; a
// broken one may be refused or taken, and one that is taken counts in neither total.
TEST(MonkeyLevelWriter, TheGamesLoaderAcceptsTheFilesWrittenValidAndMostWrittenBroken) {
  // The interpreter leaves its state open; the test closes it.
  const std::unique_ptr<lua_State, void (*)(lua_State*)> state(cvn::CLuaVM::createState(), &lua_close);
  cvn::CLuaVM vm(state.get());
  unsigned valid = 0, refused = 0;
  for (std::uint64_t seed = 1; seed <= 400; ++seed) {
    // A new generator for each seed makes a level depend on its seed alone, so the one named in a
    // failure can be written again by itself.
    monkey::CRandom random(seed);
    const monkey::SLevelText level = monkey::randomLevel(random, false);
    SLevel loaded;
    std::string error;
    const bool ok = loadLevelText(vm, level.Text, "levels/00_monkey.lua", loaded, error);
    if (level.Valid) {
      EXPECT_TRUE(ok) << "seed " << seed << ": " << error << "\n" << level.Text;
      ++valid;
    } else if (!ok) {
      // Searching backwards from position 0 can match there and nowhere else, so this asks whether
      // the error starts with the file's name.
      EXPECT_EQ(error.rfind("levels/00_monkey.lua", 0), 0u) << error;
      ++refused;
    }
  }
  // Both kinds come often enough to try each of the loader's checks. (What
  // the loader takes although it is broken is for the monkey's runs to find.)
  EXPECT_GT(valid, 120u);
  // Together the two minimums ask for more than 240 of the 400 levels, which leaves room for
  // broken ones that load.
  EXPECT_GT(refused, 120u);
}

// Each text comes from a generator of its own, because a shared one would have moved on after the
// first text.
TEST(MonkeyLevelWriter, TheSameSeedWritesTheSameFile) {
  monkey::CRandom first(99), second(99);
  EXPECT_EQ(monkey::randomLevel(first, false).Text, monkey::randomLevel(second, false).Text);
  monkey::CRandom third(99), fourth(99);
  EXPECT_EQ(monkey::randomLua(third, false), monkey::randomLua(fourth, false));
}

// The two directions differ in strength: without the flag none of these pieces may turn up in 2000
// lines, while with it a single piece in a single line is enough.
TEST(MonkeyLuaWriter, TheKnownHangsComeOnlyWhenAskedFor) {
  const char* const hangs[] = {"while true do", "__gc", "xpcall", "sethook", "string.dump", "50000"};
  bool seen = false;
  for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
    monkey::CRandom plain(seed), known(seed);
    const std::string line = monkey::randomLua(plain, false);
    for (const char* hang : hangs)
      EXPECT_EQ(line.find(hang), std::string::npos) << line;
    const std::string withKnown = monkey::randomLua(known, true);
    for (const char* hang : hangs)
      seen = seen || withKnown.find(hang) != std::string::npos;
  }
  EXPECT_TRUE(seen);
}

TEST(MonkeyLuaWriter, TextHoldsValidAndInvalidUtf8AndControlCharacters) {
  unsigned valid = 0, invalid = 0, control = 0;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    monkey::CRandom random(seed);
    const std::string text = monkey::randomUtf8(random, 40);
    EXPECT_LE(text.size(), 40u + 5u); // the last piece may pass the length by one sequence
    (utf8::is_valid(text.begin(), text.end()) ? valid : invalid) += 1;
    // Bytes are read as unsigned. With a signed char the bytes of longer UTF-8 sequences, 0x80 and
    // up, would be negative and count as control characters.
    for (unsigned char c : text)
      control += c < 0x20;
  }
  EXPECT_GT(valid, 10u);
  EXPECT_GT(invalid, 10u);
  EXPECT_GT(control, 10u);
}

TEST(MonkeyDataDamage, EachKindDamagesTheFileAsItSays) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("monkey-damage-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string original(1000, 'a');
  // For each kind of damage, a part of the description it must return and a check of the file
  // itself, so that a report cannot claim damage that was not done. A cut file must be shorter and
  // also a beginning of the original; a flipped one keeps its size and differs in content.
  const struct {
    monkey::EDamage Kind;
    const char* Said;
    bool (*Check)(const fs::path& file, const std::string& before);
  } cases[] = {
      {monkey::EDamage::Cut, "cut to",
       [](const fs::path& f, const std::string& b) {
         return fs::file_size(f) < b.size() && b.rfind(readAll(f), 0) == 0;
       }},
      {monkey::EDamage::Flip, "flipped",
       [](const fs::path& f, const std::string& b) { return fs::file_size(f) == b.size() && readAll(f) != b; }},
      {monkey::EDamage::Insert, "inserted",
       [](const fs::path& f, const std::string& b) { return fs::file_size(f) > b.size(); }},
      {monkey::EDamage::Garbage, "random bytes",
       [](const fs::path& f, const std::string& b) { return readAll(f) != b; }},
      {monkey::EDamage::Empty, "emptied", [](const fs::path& f, const std::string&) { return fs::file_size(f) == 0; }},
      {monkey::EDamage::Directory, "directory",
       [](const fs::path& f, const std::string&) { return fs::is_directory(f); }},
  };
  for (const auto& c : cases) {
    const fs::path file = folder / "file.bin";
    // Clears whatever the last case left under this name, even a directory, which could not be
    // opened for writing.
    fs::remove_all(file);
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before it is damaged.
    std::ofstream(file, std::ios::binary) << original;
    // The seed follows from the kind, so a case does the same damage on each run.
    monkey::CRandom random(static_cast<std::uint64_t>(c.Kind) + 5);
    const std::string said = monkey::damageFile(file, c.Kind, random);
    EXPECT_NE(said.find(c.Said), std::string::npos) << said;
    EXPECT_TRUE(c.Check(file, original)) << said;
  }
  // A folder is no file to damage.
  monkey::CRandom random(1);
  EXPECT_EQ(monkey::damageFile(folder, monkey::EDamage::Flip, random), "");
  fs::remove_all(folder);
}

TEST(MonkeyDataDamage, TheCandidatesLeaveOutTheKnownCasesUnlessAskedFor) {
  const fs::path folder = fs::temp_directory_path() / ("monkey-candidates-" + std::to_string(::getpid()));
  for (const char* file : {"images/hud.xml", "images/sea.png", "sounds/shot.ogg", "levels/01.lua"}) {
    fs::create_directories((folder / file).parent_path());
    std::ofstream(folder / file) << "x";
  }
  // Without the flag the xml and ogg files are left out. Paths come back relative to the folder,
  // and the comparison also fixes their order.
  EXPECT_EQ(monkey::damageCandidates(folder, false), (std::vector<std::string>{"images/sea.png", "levels/01.lua"}));
  EXPECT_EQ(monkey::damageCandidates(folder, true).size(), 4u);
  fs::remove_all(folder);
}
