// The player's own pause key in a level, beside Escape, and in the settings file.
#include "game/screens/PauseKey.h"
#include "game/GameStartup.h"
#include "game/SettingsFile.h"
#include "GameLevelFixture.h"
#include "states/CIngamePauseState.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class PauseKeyTest : public test::GameLevelTest {
protected:
  void TearDown() override {
    setGamePauseKey(CBindDescriptor());
    test::GameLevelTest::TearDown();
  }
  bool paused() { return dynamic_cast<CIngamePauseState*>(_engine->getTopState()) != nullptr; }
};

TEST_F(PauseKeyTest, ThePauseKeyPausesAndResumesAsEscapeDoes) {
  _levels.write("1.lua", test::turretLevel("One", {{0.f, 100.f}}, "life = 10, score = 1, interval = 60, range = 1"));
  setGamePauseKey(CBindDescriptor(L"k"));
  ASSERT_NE(play(), nullptr);
  tap(irr::KEY_KEY_K, L'k');
  ASSERT_TRUE(paused());
  tap(irr::KEY_KEY_K, L'k');
  EXPECT_EQ(_engine->getTopState(), _level);
  // Escape stays a way out, whatever the pause key.
  tap(irr::KEY_ESCAPE, 0);
  ASSERT_TRUE(paused());
  tap(irr::KEY_ESCAPE, 0);
  EXPECT_EQ(_engine->getTopState(), _level);
  EXPECT_THAT(sounds("pause"), ElementsAre("pause 1", "pause 0", "pause 1", "pause 0"));

  // Unbound, the key is only a key.
  setGamePauseKey(CBindDescriptor());
  tap(irr::KEY_KEY_K, L'k');
  EXPECT_EQ(_engine->getTopState(), _level);
}

//! A settings file whose bindings hold the given entries.
std::string fileWith(const std::string& binds, const std::string& sound = "") {
  return "<ivromel><bindings>" + binds + "</bindings>" + sound + "</ivromel>";
}

TEST_F(PauseKeyTest, TheSettingsFileKeepsThePauseKeyAndTheTwoVolumes) {
  registerGameDriverNames();
  struct SCase {
    std::string Text;
    CBindDescriptor Pause;
    std::string Warning;
  };
  const std::string pause = "<bind action=\"Pause\" slot=\"0\" ";
  const SCase cases[] = {
      {fileWith(""), CBindDescriptor(L"p"), ""},
      {fileWith(pause + "input=\"Key\" key=\"k\"/>"), CBindDescriptor(L"k"), ""},
      {fileWith(pause + "input=\"Unknown\"/>"), CBindDescriptor(), ""},
      {fileWith(pause + "input=\"Key\" key=\"nokey\"/>"), CBindDescriptor(L"p"),
       "f: bind Pause slot 0: unknown key name \"nokey\"; using the default \"Key p\""},
      {fileWith("<bind action=\"Pause\" slot=\"1\" input=\"Key\" key=\"k\"/>"), CBindDescriptor(L"p"),
       "f: bind Pause slot 0: the pause key has slot 0 only; using the default \"Key p\""},
      {fileWith(pause + "input=\"Key\" key=\"q\"/>"), CBindDescriptor(),
       "f: bind Pause slot 0: \"Key q\" is bound to Shoot slot 0; left unbound"},
      {fileWith("<bind action=\"Shoot\" slot=\"1\" input=\"Key\" key=\"p\"/>"), CBindDescriptor(),
       "f: bind Pause slot 0: \"Key p\" is bound to Shoot slot 1; left unbound"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const SSettingsReading read = settingsReading(c.Text, "f");
    EXPECT_EQ(read.Settings.Pause, c.Pause);
    if (c.Warning.empty())
      EXPECT_THAT(read.Warnings, IsEmpty());
    else
      EXPECT_THAT(read.Warnings, ElementsAre(c.Warning));
  }

  SGameSettings settings = defaultSettings();
  EXPECT_EQ(settings.Pause, CBindDescriptor(L"p"));
  settings.Pause = CBindDescriptor(L"k");
  settings.MusicVolume = 40;
  settings.EffectsVolume = 0;
  const std::string text = settingsToXml(settings);
  EXPECT_THAT(text, HasSubstr("<bind action=\"Pause\" slot=\"0\" input=\"Key\" key=\"k\" />"));
  const SSettingsReading again = settingsReading(text, "f");
  EXPECT_THAT(again.Warnings, IsEmpty());
  EXPECT_EQ(again.Settings, settings);
  EXPECT_THAT(settingsReading(fileWith("", "<sound music=\"loud\"/>"), "f").Warnings,
              ElementsAre(HasSubstr("sound music \"loud\": expected a whole number from 0 to 100; using 100")));
}

} // namespace
