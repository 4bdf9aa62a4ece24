// A level started with its HUD font damaged on disk: the font is refused by its
// check before the 3D library reads a byte of it, and the level plays with
// its HUD in the GUI's built-in font.
#include "corvane/logging/ELogLevel.h"
#include "GameLevelFixture.h"
#include "support/DamagedFiles.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>

namespace {

using test::EDamage;
using testing::Contains;
using testing::HasSubstr;
using testing::StartsWith;

//! The engine starts on a copy of the data folder whose font the test damages afterwards:
//! the engine's own GUI font stays, the level loads the damaged file anew.
class DamagedHudFontTest : public test::GameLevelTest {
protected:
  void SetUp() override {
    std::filesystem::copy(IVROMEL_DATA_DIR, _scratch.path(), std::filesystem::copy_options::recursive);
    test::GameLevelTest::SetUp();
  }

  test::CScratchFolder _scratch;
};

TEST_F(DamagedHudFontTest, TheLevelPlaysWithTheBuiltInFontAndSaysWhy) {
  struct SCase {
    const char* File;
    EDamage Damage;
    const char* Error;
  };
  const SCase cases[] = {
      {"images/hud.xml", EDamage::Truncated,
       "Data file [images/hud.xml] is damaged: not well-formed XML: Error parsing element attribute"},
      {"images/hud.xml", EDamage::Random, "Data file [images/hud.xml] is damaged: not well-formed XML"},
      {"images/hud.xml", EDamage::HeaderThenGarbage, "Data file [images/hud.xml] is damaged: not well-formed XML"},
      {"images/hud0.png", EDamage::Truncated, "Data file [images/hud.xml] names [images/hud0.png], which is damaged"},
  };
  const std::vector<std::uint8_t> font = test::readBytes("images/hud.xml");
  const std::vector<std::uint8_t> page = test::readBytes("images/hud0.png");
  _levels.write("1.lua", test::turretLevel("Range", {{0.f, 100.f}}));
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.File) + ", " + test::damageName(c.Damage));
    ASSERT_TRUE(test::writeBytes("images/hud.xml", font));
    ASSERT_TRUE(test::writeBytes("images/hud0.png", page));
    // The engine holds the sound font under that name: the level must read the file again.
    _gui->removeFont(_gui->getFont("images/hud.xml"));
    ASSERT_TRUE(test::writeBytes(c.File, test::damaged(test::readBytes(c.File), c.Damage, 120)));
    clearLog();

    ASSERT_NE(play(), nullptr);
    EXPECT_THAT(texts(cvn::Error), Contains(StartsWith(c.Error)));
    EXPECT_THAT(texts(cvn::Warning),
                Contains("The level's HUD is drawn in the built-in font: [images/hud.xml] could not be loaded"));
    for (int i = 0; i < 20; ++i)
      frame();
    EXPECT_EQ(_engine->getTopState(), _level) << "the level goes on";
    EXPECT_EQ(_level->getEnemiesAlive(), 1u);
    _engine->popState();
    _engine->processPending();
  }
}

} // namespace
