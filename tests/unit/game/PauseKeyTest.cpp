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
  // The pause key is set through a free function and not through the fixture, so it outlives a
  // test. It is unbound here, before the base takes the level down, or a K bound by one test would
  // still pause in the next.
  void TearDown() override {
    setGamePauseKey(CBindDescriptor());
    test::GameLevelTest::TearDown();
  }
  // Only the top state counts. The cast gives null for a state of another type, and for no state
  // at all, so both read as not paused.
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
  // One pair of sounds for each round trip: the first two come from K, the last two from Escape.
  // Equal pairs show that both keys take the same way in and out of the pause.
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

// Reads small settings texts for slot 0, then for slot 1, and last writes changed settings out and
// reads them back.
TEST_F(PauseKeyTest, TheSettingsFileKeepsThePauseKeyAndTheTwoVolumes) {
  registerGameDriverNames();
  struct SCase {
    std::string Text;
    // The binding expected after reading: slot 0's in the first table, slot 1's in the second.
    CBindDescriptor Pause;
    // Empty means that no warning at all may be given; otherwise this must be the only one.
    std::string Warning;
  };
  // Left open on purpose: each case adds its input attributes and closes the element.
  const std::string pause = "<bind action=\"Pause\" slot=\"0\" ";
  // A missing entry gives the default P, while "Unknown" is a chosen lack of a key and gives no
  // warning. An unreadable key falls back to the default, but a key that Shoot already holds
  // leaves the pause unbound. The last case has no Pause entry: Shoot slot 1 takes P, so it is the
  // default that gives way.
  const SCase cases[] = {
      {fileWith(""), CBindDescriptor(L"p"), ""},
      {fileWith(pause + "input=\"Key\" key=\"k\"/>"), CBindDescriptor(L"k"), ""},
      {fileWith(pause + "input=\"Unknown\"/>"), CBindDescriptor(), ""},
      {fileWith(pause + "input=\"Key\" key=\"nokey\"/>"), CBindDescriptor(L"p"),
       "f: bind Pause slot 0: unknown key name \"nokey\"; using the default \"Key p\""},
      {fileWith("<bind action=\"Pause\" slot=\"2\" input=\"Key\" key=\"k\"/>"), CBindDescriptor(L"p"),
       "f: bind Pause slot \"2\": the pause input has slots 0 and 1 only; ignored"},
      {fileWith(pause + "input=\"Key\" key=\"q\"/>"), CBindDescriptor(),
       "f: bind Pause slot 0: \"Key q\" is bound to Shoot slot 0; left unbound"},
      {fileWith("<bind action=\"Shoot\" slot=\"1\" input=\"Key\" key=\"p\"/>"), CBindDescriptor(),
       "f: bind Pause slot 0: \"Key p\" is bound to Shoot slot 1; left unbound"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // The second argument is the name that the warnings begin with, hence the "f: " in the
    // expected texts.
    const SSettingsReading read = settingsReading(c.Text, "f");
    EXPECT_EQ(read.Settings.Pause, c.Pause);
    if (c.Warning.empty())
      EXPECT_THAT(read.Warnings, IsEmpty());
    else
      EXPECT_THAT(read.Warnings, ElementsAre(c.Warning));
  }

  // The second slot: the pad's Start by default, any input but slot 0's.
  CBindDescriptor start, ninth;
  start.setJoystickButton(7);
  ninth.setJoystickButton(9);
  const std::string padPause = "<bind action=\"Pause\" slot=\"1\" ";
  // The same rules for slot 1, with one more: it may not repeat slot 0. None of these texts has an
  // entry for slot 0, so "p" clashes with slot 0's default. Button 99 lies outside 0 to 31 and
  // falls back to button 7.
  const SCase padCases[] = {
      {fileWith(""), start, ""},
      {fileWith(padPause + "input=\"JoyButton\" button=\"9\"/>"), ninth, ""},
      {fileWith(padPause + "input=\"Key\" key=\"k\"/>"), CBindDescriptor(L"k"), ""},
      {fileWith(padPause + "input=\"JoyButton\" button=\"99\"/>"), start,
       "f: bind Pause slot 1: button \"99\" is not a whole number from 0 to 31; using the default \"JoyButton 7\""},
      {fileWith(padPause + "input=\"Key\" key=\"p\"/>"), CBindDescriptor(),
       "f: bind Pause slot 1: \"Key p\" is slot 0's; left unbound"},
      {fileWith(padPause + "input=\"JoyButton\" button=\"0\"/>"), CBindDescriptor(),
       "f: bind Pause slot 1: \"JoyButton 0\" is bound to Shoot slot 1; left unbound"},
  };
  for (const SCase& c : padCases) {
    SCOPED_TRACE(c.Text);
    const SSettingsReading read = settingsReading(c.Text, "f");
    EXPECT_EQ(read.Settings.PadPause, c.Pause);
    // Whatever is wrong with slot 1, slot 0 keeps its default.
    EXPECT_EQ(read.Settings.Pause, CBindDescriptor(L"p"));
    if (c.Warning.empty())
      EXPECT_THAT(read.Warnings, IsEmpty());
    else
      EXPECT_THAT(read.Warnings, ElementsAre(c.Warning));
  }

  SGameSettings settings = defaultSettings();
  EXPECT_EQ(settings.Pause, CBindDescriptor(L"p"));
  EXPECT_EQ(settings.PadPause, start);
  settings.Pause = CBindDescriptor(L"k");
  settings.PadPause = ninth;
  settings.MusicVolume = 40;
  // Zero is the lowest volume allowed, and it has to come back as 0, not be taken for a missing
  // value.
  settings.EffectsVolume = 0;
  const std::string text = settingsToXml(settings);
  EXPECT_THAT(text, HasSubstr("<bind action=\"Pause\" slot=\"0\" input=\"Key\" key=\"k\" />"));
  EXPECT_THAT(text, HasSubstr("<bind action=\"Pause\" slot=\"1\" input=\"JoyButton\" button=\"9\" />"));
  const SSettingsReading again = settingsReading(text, "f");
  EXPECT_THAT(again.Warnings, IsEmpty());
  EXPECT_EQ(again.Settings, settings);
  EXPECT_THAT(settingsReading(fileWith("", "<sound music=\"loud\"/>"), "f").Warnings,
              ElementsAre(HasSubstr("sound music \"loud\": expected a whole number from 0 to 100; using 100")));
}

} // namespace
