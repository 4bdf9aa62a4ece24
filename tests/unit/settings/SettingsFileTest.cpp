// The game's settings file: what it holds, how it is written, and what a
// damaged or hand-edited file gives.
#include "game/SettingsFile.h"
#include "corvane/logging/ELogLevel.h"
#include "events/NPlayerInput.h"
#include "game/GameOptions.h"
#include "game/GameStartup.h"
#include "game/input/GamepadButtons.h"
#include "game/SettingsLocation.h"
#include "support/EngineFixtures.h"
#include "support/FileText.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <Keycodes.h>
#include <optional>
#include <SIrrCreationParameters.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using NPlayerInput::TBindId;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using test::readFile;

// The stream is a temporary, so it is flushed and closed when the statement ends, and a read on
// the caller's next line sees the whole text. Binary mode keeps bytes such as \xff and \n as
// given.
void writeFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Only the first occurrence is replaced, so the searched text has to be specific enough to hit the
// intended entry. If it is missing, the test is marked failed but goes on with the text unchanged;
// an ASSERT cannot be used here, since it needs a function that returns void.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
  const std::string::size_type at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos)
    text.replace(at, what.size(), with);
  return text;
}

// Looks the slot up with find(), so asking never adds an entry to the map. The result refers into
// settings and must not outlive it; for a slot without an entry it is a shared,
// default-constructed descriptor.
const CBindDescriptor& bindOf(const SGameSettings& settings, NPlayerInput::EId action, int slot) {
  static const CBindDescriptor none;
  const CBindCollectionPlayer::TBindMap& binds = settings.Config.Bindings.getBinds();
  const CBindCollectionPlayer::TBindMap::const_iterator found = binds.find(TBindId(action, slot));
  return found == binds.end() ? none : found->second;
}

class SettingsFileTest : public test::EngineLoggedTest {
protected:
  void SetUp() override {
    EngineLoggedTest::SetUp();
    // The file stores the driver by name, as in driver="Burning's Video", so the names have to be
    // registered before a test writes or reads settings.
    registerGameDriverNames();
  }

  //! Settings unlike the defaults in every entry, one binding of each kind.
  static SGameSettings unusual() {
    SGameSettings settings = defaultSettings();
    CBindCollectionPlayer& binds = settings.Config.Bindings;
    // Visits slots 0 and 1 of every action. The returned descriptor is not used; the call is made
    // for its effect on the collection.
    for (int action = 0; action < NPlayerInput::ActionCount; ++action)
      for (int slot = 0; slot < 2; ++slot)
        binds.getDescriptor(TBindId(static_cast<NPlayerInput::EId>(action), slot));
    // One descriptor is refilled for each kind of input and bound before the next change. The
    // round trip expects Right to keep its key after desc has become a joystick button, so
    // setBind() has to store a copy.
    CBindDescriptor desc;
    binds.setBind(TBindId(NPlayerInput::Shoot, 0), CBindDescriptor(L"space"));
    desc.setKey(irr::KEY_OEM_1); // a key without a name
    binds.setBind(TBindId(NPlayerInput::Right, 1), desc);
    // 31 is the highest button number the reader accepts, so this also covers the upper end of the
    // range.
    desc.setJoystickButton(31);
    binds.setBind(TBindId(NPlayerInput::Left, 1), desc);
    desc.setJoystickAxis(2, -1);
    binds.setBind(TBindId(NPlayerInput::Forward, 1), desc);
    desc.setJoystickPov(27000);
    binds.setBind(TBindId(NPlayerInput::Backward, 1), desc);
    desc.setMouseWheel(255);
    binds.setBind(TBindId(NPlayerInput::ModeUp, 1), desc);
    desc.setMouseButton(2);
    binds.setBind(TBindId(NPlayerInput::ModeDown, 1), desc);
    // The broken-file cases search the written text for these values, for example volume="37",
    // framerate="144" and mode="1024 x 768 x 24". A value changed here has to be changed there
    // too, or replaced() finds nothing.
    settings.Config.Option2 = true;
    settings.User.Driver = irr::video::EDT_BURNINGSVIDEO;
    settings.User.WindowSize = irr::core::dimension2du(1024, 768);
    settings.User.Bits = 24;
    settings.User.Fullscreen = true;
    settings.User.Vsync = true;
    settings.User.Antialiasing = true;
    settings.User.Volume = 37;
    settings.User.FrameRate = 144;
    settings.Craft = 1;
    settings.Difficulty = EDifficulty::Hard;
    return settings;
  }
};

TEST_F(SettingsFileTest, EveryKindOfBindingAndSettingReadsBackIdentical) {
  test::CScratchFolder folder;
  const SGameSettings settings = unusual();
  std::string error;
  ASSERT_TRUE(writeSettings("config.xml", settings, error)) << error;
  // Drops whatever the write logged, so that the check for an empty log below speaks of the read
  // alone.
  clearLog();
  const SGameSettings back = readSettings("config.xml");
  EXPECT_THAT(texts(), IsEmpty());
  EXPECT_TRUE(back == settings);
  // Checked one by one besides the whole comparison, so that these two do not rest on the equality
  // operator alone.
  EXPECT_EQ(bindOf(back, NPlayerInput::Right, 1).getKey(), irr::KEY_OEM_1);
  EXPECT_EQ(bindOf(back, NPlayerInput::ModeUp, 1).getMouseWheel(), 255);

  // By hand, keys read by their names.
  const std::string text = readFile("config.xml");
  // These fragments pin the file's format, down to attribute order and spacing. Several of them
  // are also the search texts of the broken-file cases, which fail if the format moves.
  EXPECT_THAT(text, HasSubstr(R"(<bind action="Shoot" slot="0" input="Key" key="space" />)"));
  // A key without a name is written as its decimal code in a code attribute, in place of the key
  // attribute used for named keys.
  EXPECT_THAT(text, HasSubstr(R"(<bind action="Right" slot="1" input="Key" code="186" />)"));
  EXPECT_THAT(text, HasSubstr(R"(<bind action="Left" slot="1" input="JoyButton" button="31" />)"));
  EXPECT_THAT(text, HasSubstr(R"(mode="1024 x 768 x 24")"));
  EXPECT_THAT(text, HasSubstr(R"(driver="Burning's Video")"));
  // The craft is held as an index but written by name: index 1 gives YF-21, and index 0 is YF-19.
  EXPECT_THAT(text, HasSubstr(R"(<game craft="YF-21" difficulty="Hard" />)"));
}

TEST_F(SettingsFileTest, WithoutAFileTheDefaultsComeSilently) {
  test::CScratchFolder folder;
  // Neither the folder nor the file exists. That is the normal state on a first start, so it must
  // not log anything, unlike a file that is there but unreadable.
  const SGameSettings settings = readSettings(folder.path() / "nowhere" / "config.xml");
  EXPECT_THAT(texts(), IsEmpty());
  EXPECT_TRUE(settings == defaultSettings());
  // The expected bindings are built here on their own instead of being taken from
  // defaultSettings(): the engine's own defaults, then for each row of the pad's table its button
  // in slot 1.
  SEngineConfig engineDefaults;
  for (const NGamepad::SActionButton& row : NGamepad::ActionButtons)
    engineDefaults.Bindings.setBind({row.Action, 1}, NGamepad::defaultButton(row.Action));
  EXPECT_TRUE(settings.Config == engineDefaults) << "the engine's default keys, the pad's buttons beside them";
  EXPECT_TRUE(settings.User == SUserSettings()) << "the device the engine opens by default";
}

// One way to damage a good file and what must come of it. The test writes Text(good), reads it
// back, compares the logged warnings with Warnings and hands the result to Check.
struct SBrokenCase {
  // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
  // and underscores only.
  const char* Name;
  //! The file's text, made from the text of unusual().
  std::function<std::string(const std::string& good)> Text;
  //! The Warnings, each as a part of its text after the file's name.
  std::vector<std::string> Warnings;
  //! Checks what was read; good is unusual().
  std::function<void(const SGameSettings& read, const SGameSettings& good)> Check;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const SBrokenCase& c, std::ostream* out) { *out << c.Name; }

// Long enough to show that a warning quotes only the first 40 characters of a bad value, followed
// by "..." and the full length of 10000 bytes.
const std::string TenThousand(10000, 'k');

// Warnings are compared by position, so each list has to follow the order in which the reader logs
// them. In HugeNumbers, for instance, the binding comes first, then the graphics mode, the volume
// and the frame rate.
const SBrokenCase brokenCases[] = {
    {"CutShortInTheOptions",
     [](const std::string& good) { return good.substr(0, good.find("<options ") + 20); },
     {"); the entries that are whole are kept, the others take their defaults"},
     [](const SGameSettings& read, const SGameSettings& good) {
       // The text ends 20 characters after the start of <options, and the bindings stand before
       // that point, so all of them survive. The user settings and the craft are lost with the
       // rest and take their defaults.
       EXPECT_TRUE(read.Config.Bindings == good.Config.Bindings) << "every binding before the cut";
       EXPECT_TRUE(read.User == defaultSettings().User);
       EXPECT_EQ(read.Craft, 0u);
     }},
    {"DamagedInTheMiddle",
     [](const std::string& good) { return replaced(good, "<sound ", "<\x01\x02 <<sound "); },
     {"); the entries that are whole are kept, the others take their defaults"},
     [](const SGameSettings& read, const SGameSettings& good) { EXPECT_TRUE(read == good); }},
    {"NotXml",
     [](const std::string&) { return std::string("volume = 37\nshoot = space\n"); },
     {"the whole file: cannot be read as XML (No document element found at byte 26); using the default settings"},
     [](const SGameSettings& read, const SGameSettings&) { EXPECT_TRUE(read == defaultSettings()); }},
    {"AnotherDocument",
     [](const std::string&) { return std::string("<scores><score value=\"12\"/></scores>"); },
     {"the whole file: its first element is \"scores\", not <ivromel>; using the default settings"},
     [](const SGameSettings& read, const SGameSettings&) { EXPECT_TRUE(read == defaultSettings()); }},
    {"UnknownKeyName",
     [](const std::string& good) { return replaced(good, R"(key="space")", R"(key="spacebar")"); },
     {"bind Shoot slot 0: unknown key name \"spacebar\"; using the default \"Key q\""},
     [](const SGameSettings& read, const SGameSettings& good) {
       // The fallback is the action's default key, q, and not the space that unusual() had bound
       // before the name was spoiled.
       EXPECT_EQ(bindOf(read, NPlayerInput::Shoot, 0), CBindDescriptor(L"q"));
       EXPECT_EQ(read.User, good.User);
     }},
    {"DuplicateBinding",
     [](const std::string& good) {
       // Right slot 0 now asks for the key that Left slot 0 holds. One input may serve only one
       // binding, so Left keeps it and Right goes back to its default.
       return replaced(good, R"(action="Right" slot="0" input="Key" key="right")",
                       R"(action="Right" slot="0" input="Key" key="left")");
     },
     {"bind Right slot 0: \"Key left\" is already bound to Left slot 0; using the default \"Key right\""},
     [](const SGameSettings& read, const SGameSettings& good) {
       EXPECT_EQ(bindOf(read, NPlayerInput::Right, 0), CBindDescriptor(L"right"));
       EXPECT_EQ(bindOf(read, NPlayerInput::Left, 0), CBindDescriptor(L"left"));
       EXPECT_EQ(bindOf(read, NPlayerInput::Shoot, 0), bindOf(good, NPlayerInput::Shoot, 0));
     }},
    {"SlotGivenTwice",
     [](const std::string& good) {
       // The extra entry is put just before the closing tag, after the real one for the same slot.
       // The first one wins, so the key x leaves no trace and the result equals the good settings.
       return replaced(good, "</bindings>",
                       "  <bind action=\"Shoot\" slot=\"0\" input=\"Key\" key=\"x\" />\n</bindings>");
     },
     {"bind Shoot slot 0: a second entry for this slot; the first one is used"},
     [](const SGameSettings& read, const SGameSettings& good) { EXPECT_TRUE(read == good); }},
    {"DefaultAlreadyTaken",
     [](const std::string& good) {
       // Shoot's slot 0 is gone from the file and its default, q, went to Left.
       return replaced(replaced(good, R"(<bind action="Shoot" slot="0" input="Key" key="space" />)", ""),
                       R"(input="JoyButton" button="31")", R"(input="Key" key="q")");
     },
     {"bind Shoot slot 0: its default \"Key q\" is bound to Left slot 1 in this file; left unbound"},
     [](const SGameSettings& read, const SGameSettings&) {
       // Falling back to the default here would put q on two actions at once. A binding the file
       // states outright goes before a default, so Left keeps q and Shoot slot 0 is left empty.
       EXPECT_TRUE(bindOf(read, NPlayerInput::Shoot, 0).isUnknown());
       EXPECT_EQ(bindOf(read, NPlayerInput::Left, 1), CBindDescriptor(L"q"));
     }},
    {"HugeNumbers",
     [](const std::string& good) {
       // The values would go wrong if they were narrowed before the range check: the volume has
       // more digits than 64 bits can hold, and 4294967296 is 2 to the power of 32, which cut to
       // 32 bits would become 0, a valid button. The frame rate is just one above its limit of
       // 1000.
       return replaced(replaced(replaced(replaced(good, R"(volume="37")", R"(volume="99999999999999999999999")"),
                                         R"(mode="1024 x 768 x 24")", R"(mode="1024 x 76800000000000 x 24")"),
                                R"(button="31")", R"(button="4294967296")"),
                       R"(framerate="144")", R"(framerate="1001")");
     },
     {"bind Left slot 1: button \"4294967296\" is not a whole number from 0 to 31; left unbound, as by default",
      "graphics mode \"1024 x 76800000000000 x 24\": expected width x height x depth, width 320 to 16384, height "
      "200 to 16384, depth 16, 24 or 32; using 800 x 600 x 16",
      "sound volume \"99999999999999999999999\": expected a whole number from 0 to 100; using 100",
      "graphics framerate \"1001\": expected a whole number from 0 to 1000; using 60"},
     [](const SGameSettings& read, const SGameSettings& good) {
       EXPECT_EQ(read.User.Volume, 100u);
       EXPECT_EQ(read.User.FrameRate, 60u);
       // Width, height and depth form one entry. Only the height is bad, yet the good width 1024
       // and depth 24 are dropped with it, and the whole mode becomes 800 x 600 x 16.
       EXPECT_EQ(read.User.WindowSize, irr::core::dimension2du(800, 600));
       EXPECT_EQ(read.User.Bits, 16);
       EXPECT_TRUE(bindOf(read, NPlayerInput::Left, 1).isUnknown());
       // The driver and vsync come through unchanged although the mode and the frame rate beside
       // them were refused.
       EXPECT_EQ(read.User.Driver, good.User.Driver);
       EXPECT_EQ(read.User.Vsync, good.User.Vsync);
     }},
    {"BindingOfTenThousandCharacters",
     [](const std::string& good) { return replaced(good, R"(key="space")", "key=\"" + TenThousand + "\""); },
     {"bind Shoot slot 0: unknown key name \"" + std::string(40, 'k') +
      "...\" (10000 bytes); using the default \"Key q\""},
     [](const SGameSettings& read, const SGameSettings& good) {
       EXPECT_EQ(bindOf(read, NPlayerInput::Shoot, 0), CBindDescriptor(L"q"));
       EXPECT_EQ(bindOf(read, NPlayerInput::ModeDown, 1), bindOf(good, NPlayerInput::ModeDown, 1));
     }},
    {"UnknownValues",
     [](const std::string& good) {
       // Three values that are well formed as XML but not among the accepted words. For vsync only
       // true and false count, so "yes" gives the default, false, and not the true it replaced.
       return replaced(replaced(replaced(good, R"(driver="Burning's Video")", R"(driver="Direct3D 9")"),
                                R"(vsync="true")", R"(vsync="yes")"),
                       R"(action="Mode up" slot="1" input="Mou Wheel")", R"(action="Mode up" slot="1" input="Wheel")");
     },
     {"bind Mode up slot 1: unknown input kind \"Wheel\" (expected one of Unknown, Key, JoyButton, JoyAxis, JoyPov, "
      "Mou Wheel, Mou Btn); using the default \"JoyButton 3\"",
      "graphics driver \"Direct3D 9\": expected one of Burning's Video, OpenGL, Software; using OpenGL",
      "graphics vsync \"yes\": expected true or false; using false"},
     [](const SGameSettings& read, const SGameSettings& good) {
       EXPECT_EQ(read.User.Driver, irr::video::EDT_OPENGL);
       EXPECT_FALSE(read.User.Vsync);
       // The default of slot 1 is the pad's button for the action, here JoyButton 3, where the
       // keyboard defaults belong to slot 0.
       EXPECT_TRUE(bindOf(read, NPlayerInput::ModeUp, 1) == NGamepad::defaultButton(NPlayerInput::ModeUp));
       EXPECT_EQ(read.User.Fullscreen, good.User.Fullscreen);
     }},
    {"NotUtf8",
     [](const std::string& good) {
       // The bytes \xff and \xfe never occur in UTF-8, and \xc3 starts a two-byte character that
       // is not finished. They must reach the ordinary checks as unknown values, without making
       // the whole file unreadable.
       return replaced(replaced(good, R"(key="space")", "key=\"\xff\xfe\""), R"(driver="Burning's Video")",
                       "driver=\"\xc3\"");
     },
     {"bind Shoot slot 0: unknown key name \"\xff\xfe\"; using the default \"Key q\"",
      "graphics driver \"\xc3\": expected one of"},
     [](const SGameSettings& read, const SGameSettings& good) {
       EXPECT_EQ(bindOf(read, NPlayerInput::Shoot, 0), CBindDescriptor(L"q"));
       EXPECT_EQ(read.User.Driver, irr::video::EDT_OPENGL);
       EXPECT_EQ(read.User.Volume, good.User.Volume);
     }},
    {"UnknownCraftAndDifficulty",
     [](const std::string& good) {
       // YF-23 is simply not in the list of craft, while "hard" differs from an accepted name only
       // in its first letter: names are matched with regard to case.
       return replaced(replaced(good, R"(craft="YF-21")", R"(craft="YF-23")"), R"(difficulty="Hard")",
                       R"(difficulty="hard")");
     },
     {"game craft \"YF-23\": expected one of YF-19, YF-21; using YF-19",
      "game difficulty \"hard\": expected one of Easy, Normal, Hard; using Normal"},
     [](const SGameSettings& read, const SGameSettings& good) {
       EXPECT_EQ(read.Craft, 0u);
       EXPECT_EQ(read.Difficulty, EDifficulty::Normal);
       EXPECT_EQ(read.User, good.User);
     }},
    {"UnknownEntries",
     [](const std::string& good) {
       // One unknown attribute inside a known element and one unknown element of its own. Each is
       // warned about and skipped, and the volume in the same <sound> element is still read.
       return replaced(replaced(good, "<sound ", "<sound pitch=\"3\" "), "</ivromel>", "<scores />\n</ivromel>");
     },
     {"sound pitch: unknown entry; ignored", "<scores>: unknown entry; ignored"},
     [](const SGameSettings& read, const SGameSettings& good) { EXPECT_TRUE(read == good); }},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one that comes through SettingsFileTest.
class BrokenSettingsFileTest : public SettingsFileTest, public ::testing::WithParamInterface<SBrokenCase> {};

TEST_P(BrokenSettingsFileTest, EachBadEntryIsWarnedAboutAndAloneTakesItsDefault) {
  test::CScratchFolder folder;
  const SGameSettings good = unusual();
  // The damage is done to text made by settingsToXml() in memory, so no undamaged file is ever on
  // disk in this test.
  writeFile("config.xml", GetParam().Text(settingsToXml(good)));
  clearLog();
  const SGameSettings read = readSettings("config.xml");

  std::vector<std::string> warnings;
  for (const std::string& warning : texts(cvn::Warning)) {
    // rfind() with position 0 can match only at the very start, so this asks whether the warning
    // begins with the file's name.
    EXPECT_EQ(warning.rfind("config.xml: ", 0), 0u) << "the file first: " << warning;
    warnings.push_back(warning.substr(std::string("config.xml: ").size()));
  }
  // texts() without a level counts every message, so equal counts mean that nothing was logged at
  // another level.
  EXPECT_EQ(texts().size(), texts(cvn::Warning).size()) << "Warnings only";
  // Must stop the test on a mismatch, because the loop below uses the same index for both lists.
  ASSERT_EQ(warnings.size(), GetParam().Warnings.size()) << ::testing::PrintToString(warnings);
  for (std::size_t i = 0; i < warnings.size(); ++i)
    EXPECT_THAT(warnings[i], HasSubstr(GetParam().Warnings[i]));
  GetParam().Check(read, good);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenSettingsFileTest, ::testing::ValuesIn(brokenCases),
                         [](const ::testing::TestParamInfo<SBrokenCase>& info) { return info.param.Name; });

TEST_F(SettingsFileTest, AFolderOrAHugeFileInItsPlaceGivesTheDefaults) {
  test::CScratchFolder folder;
  std::filesystem::create_directory("folder.xml");
  // One byte over the limit: MaxSettingsFileSize is 1048576, and the warning below names the
  // 1048577 bytes found.
  writeFile("huge.xml", std::string(MaxSettingsFileSize + 1, ' '));
  EXPECT_TRUE(readSettings("folder.xml") == defaultSettings());
  EXPECT_TRUE(readSettings("huge.xml") == defaultSettings());
  // One warning for each of the two reads, in the order of the reads. The assertion guards the
  // indexing below.
  ASSERT_EQ(texts(cvn::Warning).size(), 2u);
  EXPECT_THAT(texts(cvn::Warning)[0], HasSubstr("folder.xml: the whole file: cannot be read"));
  EXPECT_THAT(texts(cvn::Warning)[1], HasSubstr("huge.xml: the whole file: 1048577 bytes is too large"));
}

// The writer's own failures, in a child process whose file size is limited:
// the limit stops the write in the middle of the new file.
class SettingsWriteTest : public SettingsFileTest {
protected:
  void SetUp() override {
    SettingsFileTest::SetUp();
    // The child process of a death test is forked from this one: it writes in
    // this test's folder.
    _old = defaultSettings();
    std::string error;
    ASSERT_TRUE(writeSettings(file(), *_old, error)) << error;
    // The raw text is kept beside the settings, so that a later comparison notices any change to
    // the old file, even one that would read back the same.
    _oldText = readFile(file());
    // Makes sure that the limit cuts the new text well before its end. Should the written settings
    // ever shrink to 512 bytes or less, this fails here, before the tests below lose their
    // meaning.
    ASSERT_GT(settingsToXml(unusual()).size(), 2 * Limit);
  }

  std::filesystem::path file() const { return _folder.path() / "config.xml"; }

  //! Every file the folder holds.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(_folder.path()))
      names.push_back(entry.path().filename().string());
    return names;
  }

  // Resource limits hold for the whole process, and the hard limit is lowered too, so this is
  // called only inside the child of a death test. Called in the parent, it would cap the files of
  // every later test.
  static void limitFileSize() {
    const rlimit limit{Limit, Limit};
    setrlimit(RLIMIT_FSIZE, &limit);
    // The default action of SIGXFSZ also dumps core; a core size of 0 keeps such a file from being
    // left behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
  }

  // In bytes. A write that crosses this size is cut there, and the next one raises SIGXFSZ.
  static constexpr rlim_t Limit = 256;
  test::CScratchFolder _folder;
  //! Made once the name tables are filled.
  std::optional<SGameSettings> _old;
  std::string _oldText;
};

TEST_F(SettingsWriteTest, AWriterKilledHalfwayLeavesTheOldFileWhole) {
  const std::filesystem::path target = file();
  // The signal keeps its default action, so it ends the child inside writeSettings(). The _Exit(0)
  // is reached only if the write was not stopped, and then the expected signal is missing and the
  // test fails.
  EXPECT_EXIT(
      {
        limitFileSize();
        std::string error;
        writeSettings(target, unusual(), error);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGXFSZ), "");
  // It died with part of the new file written beside the old one.
  const std::vector<std::string> names = files();
  ASSERT_EQ(names.size(), 2u);
  // A directory is listed in no particular order, so the partial file may be either of the two
  // names.
  const std::string partial = names[0] == "config.xml" ? names[1] : names[0];
  EXPECT_EQ(partial.rfind("config.xml.tmp-", 0), 0u);
  EXPECT_EQ(std::filesystem::file_size(_folder.path() / partial), Limit);
  EXPECT_EQ(readFile(file()), _oldText);
  clearLog();
  // The leftover beside it must not disturb a later start: the old settings are read, and without
  // a warning.
  EXPECT_TRUE(readSettings(file()) == *_old);
  EXPECT_THAT(texts(), IsEmpty());
}

TEST_F(SettingsWriteTest, AFullDiskIsReportedAndLeavesTheOldFileAlone) {
  const std::filesystem::path target = file();
  // With the signal ignored, the write past 256 bytes fails with "File too large" instead of
  // killing the child, which stands in for a full disk. The exit code is 0 when writeSettings()
  // reported failure. The error goes to stderr because that is where the pattern is matched, and
  // _Exit() skips destructors, so the child does not run that of _folder.
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        limitFileSize();
        std::string error;
        const bool written = writeSettings(target, unusual(), error);
        std::fprintf(stderr, "%s\n", error.c_str());
        std::_Exit(written ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "cannot write .*config\\.xml\\.tmp-.*: File too large");
  EXPECT_EQ(readFile(file()), _oldText);
  // Here the writer lives on after the failure and can clean up, unlike the killed one above,
  // which leaves its partial file.
  EXPECT_THAT(files(), ElementsAre("config.xml")) << "the temporary file is removed";
}

TEST_F(SettingsWriteTest, AWriteMakesTheMissingFoldersAndLeavesOnlyTheFile) {
  // Neither xdg nor ivromel exists yet, so two levels of folders have to be made.
  const std::filesystem::path deep = _folder.path() / "xdg" / "ivromel" / "config.xml";
  std::string error;
  ASSERT_TRUE(writeSettings(deep, unusual(), error)) << error;
  EXPECT_TRUE(readSettings(deep) == unusual());
  std::vector<std::string> names;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(deep.parent_path()))
    names.push_back(entry.path().filename().string());
  EXPECT_THAT(names, ElementsAre("config.xml"));

  // A file where the folder should be cannot be written through.
  writeFile(_folder.path() / "blocked", "");
  // The parent path names an ordinary file, so no folder can be made there. The call must return
  // false and say why.
  EXPECT_FALSE(writeSettings(_folder.path() / "blocked" / "config.xml", unusual(), error));
  EXPECT_THAT(error, HasSubstr("cannot create the folder"));
}

class GameSettingsUseTest : public test::StartedNullEngineTest {
protected:
  void SetUp() override {
    StartedNullEngineTest::SetUp();
    // Saving in these tests writes the settings file, which needs the driver's name.
    registerGameDriverNames();
  }
};

TEST_F(GameSettingsUseTest, TheNextDeviceFollowsTheSettingsAndEverySaveWritesThem) {
  test::CScratchFolder folder;
  SGameSettings settings = defaultSettings();
  settings.User.Driver = irr::video::EDT_BURNINGSVIDEO;
  settings.User.WindowSize = irr::core::dimension2du(1024, 768);
  settings.User.Antialiasing = true;
  settings.User.Vsync = true;
  settings.User.Volume = 12;
  settings.Craft = 1; // a choice of the menu's, which the options' Save keeps
  // Hands the engine the user settings and fixes where later saves go. saveConfig() below is given
  // only the Config part, so the user settings and the craft in the saved file have to come from
  // this call.
  useSettings(*_engine, settings, "config.xml");
  const irr::SIrrlichtCreationParameters& next = _engine->getCreationParameters();
  EXPECT_EQ(next.DriverType, irr::video::EDT_BURNINGSVIDEO);
  EXPECT_EQ(next.WindowSize, irr::core::dimension2du(1024, 768));
  EXPECT_EQ(next.AntiAlias, SUserSettings::AntialiasingSamples);
  // The creation parameters stay without vsync although the setting is on; the comparison below
  // shows that the wish is kept in the engine's user settings.
  EXPECT_FALSE(next.Vsync) << "asked for once the device is open";
  EXPECT_TRUE(_engine->getUserSettings() == settings.User);

  // Changed only after useSettings(), so the new key can reach the file only through the argument
  // of saveConfig().
  settings.Config.Bindings.setBind(TBindId(NPlayerInput::Shoot, 0), CBindDescriptor(L"space"));
  clearLog();
  _engine->saveConfig(settings.Config);
  // An exact list over all levels: the engine's message first, then the one about the file, and
  // nothing else.
  EXPECT_THAT(texts(), ElementsAre("Config saved", "Settings written to config.xml"));
  EXPECT_TRUE(readSettings("config.xml") == settings);
}

TEST_F(GameSettingsUseTest, ASaveThatCannotBeWrittenIsShownToThePlayer) {
  test::CScratchFolder folder;
  // A file in the place of the folder, named in no UTF-8, as a path may be.
  writeFile("blocked\xff", "");
  useSettings(*_engine, defaultSettings(), folder.path() / "blocked\xff" / "config.xml");
  clearLog();
  // The configuration is unchanged, yet a save still tries to write the file.
  _engine->saveConfig(_engine->getConfig());
  ASSERT_EQ(texts(cvn::Error).size(), 1u);
  // The expected text stops before the path, whose \xff byte is not valid UTF-8, so the way the
  // path is shown is not pinned here.
  EXPECT_THAT(texts(cvn::Error)[0], HasSubstr("Could not write the settings to "));
  // The error has to be seen as well as logged: the engine goes into its modal state with exactly
  // one message box in the message layer.
  EXPECT_EQ(_engine->getMode(), IGameEngine::Modal);
  ASSERT_EQ(_engine->getMessageLayer()->getChildren().size(), 1u);
  EXPECT_STREQ((*_engine->getMessageLayer()->getChildren().begin())->getText(), L"Settings not saved");
}

struct SLocationCase {
  const char* Name;
  const char* ConfigHome; // null: unset
  const char* Expected;
};

void PrintTo(const SLocationCase& c, std::ostream* out) { *out << c.Name; }

class SettingsLocationTest : public ::testing::TestWithParam<SLocationCase> {};

// XDG_CONFIG_HOME is used only when it is an absolute path. "/xdg/config" gives
// /xdg/config/ivromel/config.xml, while unset, empty and the relative "config" all fall back to
// .config under HOME.
TEST_P(SettingsLocationTest, ConfigHomeWhenAbsoluteElseHomeConfig) {
  // Each case sets HOME and either sets or removes the other variable, so none depends on the
  // caller's environment or on the case that ran before.
  setenv("HOME", "/home/pilot", 1);
  if (GetParam().ConfigHome)
    setenv("XDG_CONFIG_HOME", GetParam().ConfigHome, 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(defaultSettingsFile(), std::filesystem::path(GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(Environment, SettingsLocationTest,
                         ::testing::Values(SLocationCase{"Set", "/xdg/config", "/xdg/config/ivromel/config.xml"},
                                           SLocationCase{"Unset", nullptr, "/home/pilot/.config/ivromel/config.xml"},
                                           SLocationCase{"Empty", "", "/home/pilot/.config/ivromel/config.xml"},
                                           SLocationCase{"Relative", "config",
                                                         "/home/pilot/.config/ivromel/config.xml"}),
                         [](const ::testing::TestParamInfo<SLocationCase>& info) { return info.param.Name; });

// For a refused command line SettingsFile and Help are not looked at; only the refusal and a
// non-empty error count.
struct SCommandLineCase {
  const char* Name;
  std::vector<const char*> Arguments;
  bool Accepted;
  const char* SettingsFile; // null: the default one
  bool Help;
};

void PrintTo(const SCommandLineCase& c, std::ostream* out) { *out << c.Name; }

class GameOptionsTest : public ::testing::TestWithParam<SCommandLineCase> {};

TEST_P(GameOptionsTest, ConfigNamesTheSettingsFile) {
  // The first element is the program's name, as in main(). No null pointer follows the last
  // argument here, so the parser has to go by the count.
  std::vector<const char*> argv = {"ivromel-game"};
  argv.insert(argv.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());
  SGameOptions options;
  std::string error;
  ASSERT_EQ(parseGameOptions(static_cast<int>(argv.size()), argv.data(), options, error), GetParam().Accepted) << error;
  if (!GetParam().Accepted) {
    EXPECT_FALSE(error.empty());
    return;
  }
  // The default is computed at this point, under the same environment that the parser has just
  // seen.
  EXPECT_EQ(options.SettingsFile,
            GetParam().SettingsFile ? std::filesystem::path(GetParam().SettingsFile) : defaultSettingsFile());
  EXPECT_EQ(options.Help, GetParam().Help);
}

// The path may follow as its own argument or after an equals sign. Ending the line after --config
// and giving an empty path after the equals sign are both refused, as is an unknown option.
INSTANTIATE_TEST_SUITE_P(Arguments, GameOptionsTest,
                         ::testing::Values(SCommandLineCase{"None", {}, true, nullptr, false},
                                           SCommandLineCase{
                                               "Config", {"--config", "/tmp/a.xml"}, true, "/tmp/a.xml", false},
                                           SCommandLineCase{"ConfigEquals", {"--config=b.xml"}, true, "b.xml", false},
                                           SCommandLineCase{"Help", {"--help"}, true, nullptr, true},
                                           SCommandLineCase{"ConfigWithoutPath", {"--config"}, false, nullptr, false},
                                           SCommandLineCase{"EmptyPath", {"--config="}, false, nullptr, false},
                                           SCommandLineCase{"Unknown", {"--fullscreen"}, false, nullptr, false}),
                         [](const ::testing::TestParamInfo<SCommandLineCase>& info) { return info.param.Name; });

} // namespace

namespace {

TEST(GameOptionsLevels, LevelsNamesTheFolderAndPlaySkipsTheMenu) {
  // The folder's name contains a space but is a single argument, so it must arrive whole.
  const char* argv[] = {"ivromel-game", "--levels", "my levels", "--play"};
  SGameOptions options;
  std::string error;
  ASSERT_TRUE(parseGameOptions(4, argv, options, error)) << error;
  EXPECT_EQ(options.LevelFolder, std::filesystem::path("my levels"));
  EXPECT_TRUE(options.Play);

  const char* plain[] = {"ivromel-game", "--levels=mine"};
  // The same options object is used again. Play was set to true by the first call and has to be
  // false after this one, so parsing must not carry values over from an earlier call.
  ASSERT_TRUE(parseGameOptions(2, plain, options, error)) << error;
  EXPECT_EQ(options.LevelFolder, std::filesystem::path("mine"));
  EXPECT_FALSE(options.Play);

  const char* missing[] = {"ivromel-game", "--levels"};
  // The option is the last argument, so there is no path to take, and the parser must refuse
  // instead of reading past the count of 2.
  EXPECT_FALSE(parseGameOptions(2, missing, options, error));
  EXPECT_EQ(error, "--levels needs the path of a folder of level files");
}

} // namespace
