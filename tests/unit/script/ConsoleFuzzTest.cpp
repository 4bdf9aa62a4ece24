/*
 * Feeds the fuzzer's entry point with each corpus seed and then with 3000 lines derived from the
 * seeds, inside a normal test run. Afterwards it looks at the engine reached through
 * CGameEngine::getInstance(): the Lua stack must be empty and the console must still evaluate a
 * line. The generator's fixed start value repeats the same choices as long as the corpus is listed
 * in the same order.
 */
#include "CGameEngine.h"
#include "corvane/lua/CLuaVM.h"
#include "gui/IGUIConsole.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <IGUIListBox.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

typedef std::vector<std::uint8_t> TBytes;

std::vector<TBytes> seeds() {
  std::vector<TBytes> found;
  for (const auto& entry : std::filesystem::directory_iterator(IVROMEL_FUZZ_CORPUS)) {
    std::ifstream file(entry.path(), std::ios::binary);
    found.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  return found;
}

//! A seed with a few bytes changed, cut or spliced from another seed.
TBytes mutated(const std::vector<TBytes>& corpus, std::mt19937& random) {
  TBytes line = corpus[random() % corpus.size()];
  switch (random() % 4) {
  case 0:
    for (int i = 0; i < 3 && !line.empty(); ++i)
      line[random() % line.size()] = static_cast<std::uint8_t>(random());
    break;
  case 1:
    // The + 1 lets the full length come up and keeps the modulus above zero for an empty seed.
    line.resize(random() % (line.size() + 1));
    break;
  case 2: {
    const TBytes& other = corpus[random() % corpus.size()];
    // Appends the tail of another seed from a random offset. An empty one gets offset 0, because a
    // modulus of 0 is undefined.
    line.insert(line.end(), other.begin() + (other.empty() ? 0 : random() % other.size()), other.end());
    break;
  }
  default:
    line.resize(random() % 40);
    for (std::uint8_t& byte : line)
      byte = static_cast<std::uint8_t>(random());
  }
  return line;
}

class ConsoleFuzzTest : public test::LoggedTest {};

TEST_F(ConsoleFuzzTest, SeedsAndRandomLinesRunWithoutAFault) {
  const std::vector<TBytes> corpus = seeds();
  // This also protects mutated(), which takes a modulus by the corpus size.
  ASSERT_GE(corpus.size(), 10u);
  for (const TBytes& seed : corpus)
    LLVMFuzzerTestOneInput(seed.data(), seed.size());
  std::mt19937 random(12);
  for (int i = 0; i < 3000; ++i) {
    const TBytes line = mutated(corpus, random);
    LLVMFuzzerTestOneInput(line.data(), line.size());
  }
  CGameEngine& engine = CGameEngine::getInstance();
  lua_State* state = engine.getInterpreter().getState();
  EXPECT_EQ(lua_gettop(state), 0);
  // The console still answers.
  const std::uint8_t line[] = "01 + 1";
  // The size leaves out the literal's closing zero byte.
  LLVMFuzzerTestOneInput(line, sizeof line - 1);
  EXPECT_STREQ(
      engine.getConsole()->getOutputList()->getListItem(engine.getConsole()->getOutputList()->getItemCount() - 1),
      L"2");
}

} // namespace
