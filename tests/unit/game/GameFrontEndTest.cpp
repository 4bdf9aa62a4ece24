// The game program around its levels, driven as a player does: the craft
// buttons, Play, the screen a game ends on with its name box, the high-score
// table and the files behind them.
#include "game/GameFrontEnd.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/text/WideText.h"
#include "entities/CWalkyrieYF19.h"
#include "game/CGameEndState.h"
#include "game/CScoresState.h"
#include "game/GameStartup.h"
#include "game/ScoresFile.h"
#include "game/screens/CDifficultyChoice.h"
#include "game/SettingsKeeper.h"
#include "GuiIds.h"
#include "states/CMenuState.h"
#include "support/EngineProbe.h"
#include "support/FileText.h"
#include "support/RecordingSound.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <IGUIButton.h>
#include <IGUIStaticText.h>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

using test::readFile;

// The unnamed stream is closed when the statement ends, so the text is on disk before the next
// line reads it. Binary mode keeps the bytes as given, which the comparisons of whole files rely
// on. The folder must exist already.
void writeFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Builds a scores file with the games in the order given, which need not be the order of their
// points. Names go in unescaped, so they must hold no XML special characters. Kills, level and
// date are the same for each game, and no difficulty is written.
std::string scoresWith(const std::vector<std::pair<std::string, int>>& games) {
  std::string text = "<scores>\n";
  for (const std::pair<std::string, int>& game : games)
    text += "<score name=\"" + game.first + "\" points=\"" + std::to_string(game.second) +
            "\" kills=\"3\" level=\"1\" date=\"2024-05-01\"/>\n";
  return text + "</scores>\n";
}

//! The texts shown by the static texts under element, in tree order.
std::vector<std::string> shownTexts(irr::gui::IGUIElement* element) {
  std::vector<std::string> texts;
  for (irr::gui::IGUIElement* child : element->getChildren()) {
    if (child->getType() == irr::gui::EGUIET_STATIC_TEXT && child->isVisible())
      texts.push_back(cvn::toUtf8(child->getText()));
    // The search goes on below hidden children too: a text is judged by its own visible flag, not
    // by its parents'.
    const std::vector<std::string> below = shownTexts(child);
    texts.insert(texts.end(), below.begin(), below.end());
  }
  return texts;
}

//! The static text showing exactly text under element, or null.
irr::gui::IGUIStaticText* shownText(irr::gui::IGUIElement* element, const std::string& text) {
  // Depth first, so the first match in tree order wins. The whole text must be equal, and the
  // visible flag is not asked. The element still belongs to its parent; use it only while the
  // screen stands.
  for (irr::gui::IGUIElement* child : element->getChildren()) {
    if (child->getType() == irr::gui::EGUIET_STATIC_TEXT && cvn::toUtf8(child->getText()) == text)
      return static_cast<irr::gui::IGUIStaticText*>(child);
    if (irr::gui::IGUIStaticText* found = shownText(child, text))
      return found;
  }
  return nullptr;
}

// Plays the program around a probe state that stands in for the level. The files on disk carry
// what one startGame() leaves to the next, and _hooks carries the level's way out from the front
// end to the test. A test writes its files first, calls startGame(), then clicks and runs frames.
class GameFrontEndTest : public test::StartedNullEngineTest {
protected:
  void SetUp() override {
    StartedNullEngineTest::SetUp();
    registerGameDriverNames();
    // Files of the test's own; the game stays in the data folder.
    _folder = _scratch.path();
    // Only the scores' folder is made below; the config folder is left to whoever first writes the
    // settings.
    _settingsFile = _folder / "config" / "config.xml";
    _scoresFile = _folder / "share" / "scores.xml";
    std::filesystem::create_directories(_scoresFile.parent_path());
  }
  void TearDown() override {
    // The front end was built on a reference to the engine, so it goes before the base class takes
    // the engine down.
    _frontEnd.reset();
    StartedNullEngineTest::TearDown();
  }

  //! The game program's start: its settings and scores from the files, the menu shown.
  void startGame() {
    // Dropped before _keeper is replaced, because the old front end was given a reference to the
    // old keeper. It also keeps two front ends from standing side by side: make_unique would build
    // the new one before the assignment destroyed the old. Calling startGame() again thus acts as
    // a restart of the program on the same files.
    _frontEnd.reset();
    _keeper = useSettings(*_engine, loadSettings(_settingsFile, std::time(nullptr)).Settings, _settingsFile);
    // Called when Play starts a game. Copying the hooks lets the test end that game whenever it
    // likes, with any result.
    _frontEnd = std::make_unique<CGameFrontEnd>(*_engine, *_keeper, _scoresFile, [this](const SGameRunHooks& hooks) {
      _hooks = hooks;
      return new test::CProbeState("First level");
    });
    // The hooks go in before the menu is made, so that this first menu already has the front end's
    // additions. The frame afterwards lets the change of state happen before a test looks at the
    // screen.
    _frontEnd->installMenuHooks();
    _engine->resetState(new CMenuState);
    test::runFrame(*_engine);
  }

  test::CUserInput user() { return test::CUserInput(_device); }
  void click(irr::s32 id) { user().clickElement(_gui, id); }
  std::string craftCaption() {
    irr::gui::IGUIElement* caption = _gui->getRootGUIElement()->getElementFromId(NGuiId::MenuCraftCaption, true);
    return caption ? cvn::toUtf8(caption->getText()) : "(no caption)";
  }

  //! Clicks Play and ends the game at once through the hook the level was given.
  CGameEndState* endGame(const SGameResult& result, bool won = false) {
    // Needs the menu on the screen. The checks here are EXPECT because ASSERT returns without a
    // value and cannot stand in a function that returns one. Another state on top gives null, so
    // callers assert on the pointer first. The result is passed on as it is: its Difficulty is not
    // taken from _hooks.
    click(NGuiId::MenuPlay);
    test::runFrame(*_engine);
    EXPECT_EQ(_engine->getTopState()->getName(), "First level");
    _engine->resetState((won ? _hooks.Victory : _hooks.GameOver)(result));
    test::runFrame(*_engine);
    return dynamic_cast<CGameEndState*>(_engine->getTopState());
  }

  //! Frames until the end screen takes keys (the player let go of the fire key).
  void waitForKeys(CGameEndState* screen) {
    // At most 400 rounds of 5 ms, so a screen that never takes keys fails after two seconds or a
    // little more instead of hanging. Real time has to pass between the frames. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    for (int i = 0; i < 400 && !screen->takesKeys(); ++i) {
      ::usleep(5000);
      test::runFrame(*_engine);
    }
    ASSERT_TRUE(screen->takesKeys());
  }

  // Letters A to Z only: the key code is counted from KEY_KEY_A, so L'd' is 3 after it and gives
  // KEY_KEY_D. The character goes along in its own case, so "Ada" arrives as typed.
  void type(const std::wstring& text) {
    for (wchar_t c : text)
      user().tap(static_cast<irr::EKEY_CODE>(irr::KEY_KEY_A + (std::towupper(c) - L'A')), c);
  }

  // Difficulty is not set and keeps the default of SGameResult, which the end screens below show
  // as Normal.
  static SGameResult result(irr::s32 points, irr::s32 kills, irr::u32 level, const std::wstring& levelName) {
    SGameResult r;
    r.Points = points;
    r.Kills = kills;
    r.LevelReached = level;
    r.LevelName = levelName;
    return r;
  }

  // Members are destroyed in reverse order, so the folder, declared first, outlasts the keeper and
  // the front end whose files lie in it.
  const test::CScratchFolder _scratch{test::CScratchFolder::NotWorkingDirectory, "ivromel-frontend"};
  std::filesystem::path _folder;
  std::filesystem::path _settingsFile;
  std::filesystem::path _scoresFile;
  // Declared before _frontEnd, which refers to it, and so destroyed after it.
  std::shared_ptr<CSettingsKeeper> _keeper;
  std::unique_ptr<CGameFrontEnd> _frontEnd;
  // Filled anew at each Play. Empty until the first one, and startGame() does not clear it.
  SGameRunHooks _hooks;
};

TEST_F(GameFrontEndTest, TheCraftChosenIsKeptInTheSettingsAndFlownFromTheNextPlay) {
  startGame();
  // No settings file exists yet, so this is the default craft.
  EXPECT_EQ(craftCaption(), "Craft for the next game: YF-19");
  clearLog();
  click(NGuiId::MenuYF21);
  EXPECT_THAT(texts(), Contains("Craft chosen for the next game: YF-21"));
  EXPECT_EQ(craftCaption(), "Craft for the next game: YF-21");
  // Crafts are kept by number, 0 for the YF-19 and 1 for the YF-21, while the file holds the name.
  EXPECT_EQ(readSettings(_settingsFile).Craft, 1u);
  EXPECT_THAT(readFile(_settingsFile), HasSubstr(R"(<game craft="YF-21" difficulty="Normal" />)"));
  EXPECT_EQ(_engine->getCraftModel(), 0u) << "rebuilt when a game starts";

  // A Save in the options keeps the choice.
  _engine->saveConfig(_engine->getConfig());
  // The config handed over is only one part of SGameSettings, and the craft is a field beside it.
  // Writing the config must therefore fill in the craft already chosen, or this would read 0
  // again.
  EXPECT_EQ(readSettings(_settingsFile).Craft, 1u);

  // The next start reads it back; Play flies it.
  startGame();
  EXPECT_EQ(craftCaption(), "Craft for the next game: YF-21");
  EXPECT_TRUE(static_cast<irr::gui::IGUIButton*>(_gui->getRootGUIElement()->getElementFromId(NGuiId::MenuYF21, true))
                  ->isPressed());
  click(NGuiId::MenuPlay);
  test::runFrame(*_engine);
  EXPECT_EQ(_engine->getTopState()->getName(), "First level");
  // The model was still 0 after the click; Play is what brings the engine to the craft in the
  // settings.
  EXPECT_EQ(_engine->getCraftModel(), 1u);
  EXPECT_STREQ(_engine->getWalkyrie()->getNode()->getName(), "YF21");
  EXPECT_TRUE(static_cast<bool>(_hooks.GameOver) && static_cast<bool>(_hooks.Victory)) << "the level can end";
}

TEST_F(GameFrontEndTest, TheDifficultyChosenOnTheMenuIsKeptAndGoesWithTheGameIntoTheTable) {
  startGame();
  // Looked up afresh at each call, because startGame() replaces the menu and a pointer kept from
  // the old one would no longer be valid. An unknown id gives null.
  auto button = [this](irr::s32 id) {
    return static_cast<irr::gui::IGUIButton*>(_gui->getRootGUIElement()->getElementFromId(id, true));
  };
  auto caption = [this] {
    irr::gui::IGUIElement* c = _gui->getRootGUIElement()->getElementFromId(CDifficultyChoice::Caption, true);
    return c ? cvn::toUtf8(c->getText()) : "(no caption)";
  };
  ASSERT_NE(button(CDifficultyChoice::Hard), nullptr);
  EXPECT_EQ(caption(), "Difficulty of the next game: Normal");
  EXPECT_TRUE(button(CDifficultyChoice::Normal)->isPressed());
  EXPECT_FALSE(button(CDifficultyChoice::Hard)->isPressed());
  // Ordinary buttons in the menu's tab order, after its own.
  EXPECT_GT(button(CDifficultyChoice::Easy)->getTabOrder(), button(NGuiId::MenuYF21)->getTabOrder());
  EXPECT_GT(button(CDifficultyChoice::Hard)->getTabOrder(), button(CDifficultyChoice::Normal)->getTabOrder());

  std::vector<std::string> sound;
  // The recorder writes each call as a line of text into sound, so the test can check what was
  // played without any audio.
  _engine->useSoundManager(new test::CRecordingSound(&sound));
  clearLog();
  click(CDifficultyChoice::Hard);
  EXPECT_THAT(texts(), Contains("Difficulty chosen for the next game: Hard"));
  EXPECT_THAT(sound, Contains("effect sounds/click.ogg"));
  EXPECT_EQ(caption(), "Difficulty of the next game: Hard");
  EXPECT_TRUE(button(CDifficultyChoice::Hard)->isPressed());
  EXPECT_FALSE(button(CDifficultyChoice::Normal)->isPressed());
  click(CDifficultyChoice::Hard); // again: it stays chosen
  // The three buttons act as one choice: a click presses its own and releases the others, but a
  // second click on the chosen one must not release it, or no difficulty would be shown as chosen.
  EXPECT_TRUE(button(CDifficultyChoice::Hard)->isPressed());
  EXPECT_EQ(_engine->getTopState()->getName(), "Main menu") << "the menu did not take the click";
  EXPECT_THAT(readFile(_settingsFile), HasSubstr(R"(<game craft="YF-19" difficulty="Hard" />)"));

  // The next start shows it; the game is played at it and its end screen and score say so.
  startGame();
  EXPECT_EQ(caption(), "Difficulty of the next game: Hard");
  EXPECT_TRUE(button(CDifficultyChoice::Hard)->isPressed());
  // endGame() is not used here: it takes the finished result before it clicks Play, whereas this
  // result needs the difficulty that the hooks bring only once the game has started.
  SGameResult game = result(500, 12, 2, L"Coral reef");
  CGameEndState* screen = nullptr;
  {
    click(NGuiId::MenuPlay);
    test::runFrame(*_engine);
    EXPECT_EQ(_hooks.Difficulty, EDifficulty::Hard);
    game.Difficulty = _hooks.Difficulty;
    _engine->resetState(_hooks.GameOver(game));
    test::runFrame(*_engine);
    screen = dynamic_cast<CGameEndState*>(_engine->getTopState());
  }
  ASSERT_NE(screen, nullptr);
  EXPECT_THAT(shownTexts(screen->getMainTab()),
              Contains("Score 500     Kills 12     Level reached 2: Coral reef     Hard"));
  waitForKeys(screen);
  type(L"Ada");
  user().tap(irr::KEY_RETURN, L'\r');
  test::runFrame(*_engine);
  // Ranks count from 0. No scores file was written, so the first game enters an empty table at the
  // top.
  ASSERT_EQ(screen->getRank(), 0);
  EXPECT_EQ(readScores(_scoresFile).entries().at(0).Difficulty, EDifficulty::Hard);
  EXPECT_THAT(readFile(_scoresFile), HasSubstr(R"(difficulty="Hard")"));
  // Contains compares whole texts, so the summary line that ends in Hard does not satisfy this; a
  // cell of its own must.
  EXPECT_THAT(shownTexts(screen->getMainTab()), Contains("Hard")) << "the table's difficulty column";
}

TEST_F(GameFrontEndTest, ACraftClickAfterACutShortSettingsFileKeepsWhatCouldBeRead) {
  startGame();
  // The key and the volume of 37 are set through the keeper first, so that finding them again at
  // the end shows they came through the damaged file.
  CBindCollectionPlayer bindings = _engine->getConfig().Bindings;
  bindings.setBind(NPlayerInput::TBindId(NPlayerInput::Shoot, 0), CBindDescriptor(L"space"));
  SGameSettings settings = _keeper->settings();
  settings.Config.Bindings = bindings;
  settings.User.Volume = 37;
  ASSERT_TRUE(_keeper->save(settings));
  const std::string text = readFile(_settingsFile);
  // find gives the start of the tag and "<game " is 6 characters long, so 8 keeps two letters more
  // and the file ends in "<game cr". What was written before that tag, the volume and the bindings
  // among it, is still whole.
  const std::string cut = text.substr(0, text.find("<game ") + 8); // the craft cut off
  writeFile(_settingsFile, cut);

  startGame();
  EXPECT_THAT(
      texts(cvn::Warning),
      Contains(HasSubstr(_settingsFile.string() + ": the whole file: not all of it could be read; kept as it was in " +
                         _settingsFile.string() + ".damaged-")));
  // This click writes the settings file again. If the start had fallen back to defaults for
  // everything, the save would now put them over the player's values.
  click(NGuiId::MenuYF21);
  const SGameSettings read = readSettings(_settingsFile);
  EXPECT_EQ(read.Craft, 1u);
  EXPECT_EQ(read.User.Volume, 37u) << "the player's volume stays";
  EXPECT_EQ(read.Config.Bindings.getBinds().at(NPlayerInput::TBindId(NPlayerInput::Shoot, 0)),
            CBindDescriptor(L"space"));
  // Gathers every other file in the settings' folder, whatever its name. Exactly one may be there,
  // with the cut bytes unchanged, so neither the start nor the later save may add a second copy.
  std::vector<std::string> kept;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(_settingsFile.parent_path()))
    if (entry.path() != _settingsFile)
      kept.push_back(readFile(entry.path()));
  EXPECT_THAT(kept, ElementsAre(cut)) << "one copy, as it was";
}

TEST_F(GameFrontEndTest, AGameOverThatMakesTheTableTakesTheTypedNameIntoTheTableAndTheFile) {
  // 500 points fall between these two: the new game gets rank 1, counted from 0, which the screen
  // calls place 2, and Cy moves down to index 2.
  writeFile(_scoresFile, scoresWith({{"Bob", 900}, {"Cy", 100}}));
  startGame();
  std::vector<std::string> sound;
  _engine->useSoundManager(new test::CRecordingSound(&sound));
  CGameEndState* screen = endGame(result(500, 12, 2, L"Coral reef"));
  ASSERT_NE(screen, nullptr);
  // Guards the step back by two below. Only the last two sounds are compared, since the menu and
  // the start of the game may have played others before.
  ASSERT_GE(sound.size(), 2u);
  EXPECT_THAT(std::vector<std::string>(sound.end() - 2, sound.end()),
              ElementsAre("effect sounds/gameover.ogg", "music sounds/menu_music.ogg"))
      << "as the screen opens";
  EXPECT_EQ(screen->getName(), "Game over");
  EXPECT_EQ(screen->getPhase(), CGameEndState::Naming);
  irr::gui::IGUIElement* box = _gui->getFocus();
  ASSERT_NE(box, nullptr) << "the name box has the keyboard focus at once";
  EXPECT_EQ(box->getType(), irr::gui::EGUIET_EDIT_BOX);
  const std::vector<std::string> shown = shownTexts(screen->getMainTab());
  EXPECT_THAT(shown, Contains("Game over"));
  EXPECT_THAT(shown, Contains("Score 500     Kills 12     Level reached 2: Coral reef     Normal"));
  EXPECT_EQ(screen->getPicture(), nullptr) << "the victory's picture is the victory's";
  EXPECT_THAT(shown, Contains("A high score! Type your name and press Enter"));

  // Sent before takesKeys() is true. The box already has the focus, so the screen itself has to
  // hold the letter back or the name would begin with it.
  type(L"q"); // the fire key, still held from the game
  test::runFrame(*_engine);
  EXPECT_STREQ(box->getText(), L"") << "let go by";
  waitForKeys(screen);
  type(L"Ada");
  EXPECT_STREQ(box->getText(), L"Ada");
  user().tap(irr::KEY_RETURN, L'\r');
  test::runFrame(*_engine);

  EXPECT_EQ(screen->getPhase(), CGameEndState::Table);
  EXPECT_EQ(screen->getRank(), 1);
  EXPECT_EQ(_gui->getFocus(), nullptr);
  irr::gui::IGUIStaticText* name = shownText(screen->getMainTab(), "Ada");
  ASSERT_NE(name, nullptr) << "the table shows the name";
  EXPECT_EQ(name->getOverrideColor(), irr::video::SColor(255, 120, 235, 255)) << "highlighted";
  EXPECT_THAT(shownTexts(screen->getMainTab()), Contains("Kept in the table at place 2"));
  EXPECT_TRUE(logged(cvn::Notice, "High scores written to " + _scoresFile.string()));
  EXPECT_EQ(sound.back(), "effect sounds/click.ogg");

  // Read from the disk again and not asked of the front end, so this checks what was really
  // written.
  const CHighScoreTable table = readScores(_scoresFile);
  ASSERT_EQ(table.entries().size(), 3u);
  EXPECT_EQ(table.entries()[1].Name, L"Ada");
  EXPECT_EQ(table.entries()[1].Points, 500);
  EXPECT_EQ(table.entries()[1].Kills, 12);
  EXPECT_EQ(table.entries()[1].Level, 2u);
  EXPECT_EQ(table.entries()[1].Date, todaysDate());
  EXPECT_EQ(table.entries()[2].Name, L"Cy");

  // The Enter held down repeats: let go by too. Then any key: a new main menu.
  user().tap(irr::KEY_RETURN, L'\r');
  test::runFrame(*_engine);
  EXPECT_EQ(_engine->getTopState(), screen);
  // Moving from the name to the table starts the wait anew, so keys are refused for a while a
  // second time.
  waitForKeys(screen);
  user().tap(irr::KEY_KEY_X, L'x');
  test::runFrame(*_engine);
  EXPECT_NE(dynamic_cast<CMenuState*>(_engine->getTopState()), nullptr);
}

TEST_F(GameFrontEndTest, EnterWithoutANameWaitsAndEscapeLeavesTheGameOutOfTheTable) {
  writeFile(_scoresFile, scoresWith({{"Bob", 900}}));
  const std::string before = readFile(_scoresFile);
  startGame();
  // One game in the table leaves room, so 500 points below Bob's 900 still ask for a name.
  CGameEndState* screen = endGame(result(500, 1, 1, L""));
  ASSERT_NE(screen, nullptr);
  waitForKeys(screen);
  user().tap(irr::KEY_SPACE, L' ');
  user().tap(irr::KEY_RETURN, L'\r');
  test::runFrame(*_engine);
  EXPECT_EQ(screen->getPhase(), CGameEndState::Naming) << "a name of blanks is no name";
  EXPECT_NE(_gui->getFocus(), nullptr);

  user().tap(irr::KEY_ESCAPE, 0);
  test::runFrame(*_engine);
  EXPECT_EQ(screen->getPhase(), CGameEndState::Table);
  // -1 stands for a game that is not in the table.
  EXPECT_EQ(screen->getRank(), -1);
  EXPECT_THAT(shownTexts(screen->getMainTab()), Contains("Bob"));
  EXPECT_EQ(readFile(_scoresFile), before) << "nothing written";
  // One Escape does one thing: it ends the naming. Leaving the screen takes another key, after the
  // wait.
  EXPECT_EQ(_engine->getTopState(), screen) << "the Escape did not also leave";
}

TEST_F(GameFrontEndTest, AGameOffTheTableShowsItAtOnceAndAVictorySaysSo) {
  std::vector<std::pair<std::string, int>> full;
  // Ten games fill the table, all with 1000 points. The game played below also has 1000: a tie
  // with the last place does not get in.
  for (int i = 0; i < 10; ++i)
    full.emplace_back("P" + std::to_string(i), 1000);
  writeFile(_scoresFile, scoresWith(full));
  const std::string before = readFile(_scoresFile);
  startGame();
  std::vector<std::string> sound;
  _engine->useSoundManager(new test::CRecordingSound(&sound));
  // true ends the game through the Victory hook instead of GameOver.
  CGameEndState* screen = endGame(result(1000, 40, 3, L"Night"), true);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->getName(), "Victory");
  ASSERT_GE(sound.size(), 2u);
  EXPECT_THAT(std::vector<std::string>(sound.end() - 2, sound.end()),
              ElementsAre("effect sounds/victory.ogg", "music sounds/menu_music.ogg"))
      << "its own fanfare, not the game over's";
  EXPECT_EQ(screen->getPhase(), CGameEndState::Table);
  EXPECT_EQ(_gui->getFocus(), nullptr);
  EXPECT_EQ(test::findChild(screen->getMainTab(), irr::gui::EGUIET_EDIT_BOX), nullptr);
  const std::vector<std::string> shown = shownTexts(screen->getMainTab());
  EXPECT_THAT(shown, Contains("Victory!"));
  EXPECT_THAT(shown, Contains("All 3 levels cleared on Normal"));
  // The victory's score line is shorter than the game over's: level and difficulty are already in
  // the line about the cleared levels.
  EXPECT_THAT(shown, Contains("Score 1000     Kills 40"));
  EXPECT_THAT(shown, Not(Contains("Game over")));
  ASSERT_NE(screen->getPicture(), nullptr);
  EXPECT_NE(screen->getPicture()->getImage(), nullptr) << "its own picture, loaded";
  EXPECT_THAT(shown, Contains("Not enough for the high-score table this time"));
  // The tenth name is still shown, so nothing was pushed out.
  EXPECT_THAT(shown, Contains("P9"));
  waitForKeys(screen);
  user().tap(irr::KEY_ESCAPE, 0);
  test::runFrame(*_engine);
  EXPECT_NE(dynamic_cast<CMenuState*>(_engine->getTopState()), nullptr);
  EXPECT_EQ(readFile(_scoresFile), before);
}

TEST_F(GameFrontEndTest, ATableThatCannotBeWrittenKeepsTheGameForTheSessionAndSaysSo) {
  // A file in the place of the folder, named in no UTF-8, as a path may be.
  writeFile(_folder / "blocked\xff", "");
  // A plain file where a folder is needed makes creating the folder fail whatever rights the user
  // has, so the test does not depend on permissions. The path is set before startGame(), which
  // hands it to the front end.
  _scoresFile = _folder / "blocked\xff" / "scores.xml";
  startGame();
  CGameEndState* screen = endGame(result(70, 1, 1, L""));
  ASSERT_NE(screen, nullptr);
  waitForKeys(screen);
  clearLog();
  type(L"Ada");
  user().tap(irr::KEY_RETURN, L'\r');
  test::runFrame(*_engine);
  // One failed write gives one message, and the index below needs it to be there.
  ASSERT_EQ(texts(cvn::Error).size(), 1u);
  EXPECT_THAT(texts(cvn::Error)[0], HasSubstr("Could not write the high scores to " + _scoresFile.string() + ": "));
  EXPECT_NE(shownText(screen->getMainTab(), "Ada"), nullptr);
  bool said = false;
  // rfind with position 0 asks whether the text begins with these words; the rest of the message
  // is not compared.
  for (const std::string& text : shownTexts(screen->getMainTab()))
    said = said || text.rfind("but not saved: cannot create the folder", 0) == 0;
  EXPECT_TRUE(said) << ::testing::PrintToString(shownTexts(screen->getMainTab()));

  // Still in the table when the menu's Scores shows it.
  waitForKeys(screen);
  user().tap(irr::KEY_KEY_X, L'x');
  test::runFrame(*_engine);
  // startGame() is not called in between, as it would read the table from the files again. Ada can
  // only come from the front end's own table in memory.
  click(NGuiId::MenuScores);
  test::runFrame(*_engine);
  ASSERT_NE(dynamic_cast<CScoresState*>(_engine->getTopState()), nullptr);
  EXPECT_NE(shownText(_engine->getTopState()->getMainTab(), "Ada"), nullptr);
}

TEST_F(GameFrontEndTest, TheScoresScreenShowsTheTableAndAnyKeyGoesBackToTheMenu) {
  // Written with the lower score first, so the order on the screen must come from sorting and not
  // from the file.
  writeFile(_scoresFile, scoresWith({{"Cy", 100}, {"Bob", 900}}));
  startGame();
  // The scores screen lies on top of the menu and does not replace it, so the same menu object
  // must be back after each round.
  IGameState* menu = _engine->getTopState();
  const irr::EKEY_CODE keys[] = {irr::KEY_KEY_A, irr::KEY_ESCAPE, irr::KEY_RETURN, irr::KEY_SPACE, irr::KEY_LEFT};
  for (irr::EKEY_CODE key : keys) {
    SCOPED_TRACE(key);
    click(NGuiId::MenuScores);
    test::runFrame(*_engine);
    IGameState* scores = _engine->getTopState();
    ASSERT_NE(dynamic_cast<CScoresState*>(scores), nullptr);
    const std::vector<std::string> shown = shownTexts(scores->getMainTab());
    // shownTexts() lists in tree order, and the rows are compared by their places in that list.
    // The ASSERT comes before the positions are used, because a missing name gives end().
    const std::vector<std::string>::const_iterator bob = std::find(shown.begin(), shown.end(), "Bob");
    const std::vector<std::string>::const_iterator cy = std::find(shown.begin(), shown.end(), "Cy");
    ASSERT_TRUE(bob != shown.end() && cy != shown.end());
    EXPECT_LT(bob - shown.begin(), cy - shown.begin()) << "best first";
    EXPECT_THAT(shown, Contains("900"));
    user().tap(key, 0);
    // Both taps arrive before the next frame. Were each to take a state off the stack, the menu
    // would go along with the scores.
    user().tap(key, 0); // one pop only
    test::runFrame(*_engine);
    EXPECT_EQ(_engine->getTopState(), menu);
  }
}

// One damaged scores file. Name is also the ending of the test's name, so it may hold letters and
// digits only. Warning is looked for as a part of a logged warning, whereas Shown and NotShown are
// compared with whole texts on the scores screen.
struct SBrokenScoresCase {
  const char* Name;
  std::string Text;
  const char* Warning;
  std::vector<std::string> Shown;
  std::vector<std::string> NotShown;
};

// GoogleTest finds this by the type's namespace and prints the short name for a parameter, not the
// contents of the struct.
void PrintTo(const SBrokenScoresCase& c, std::ostream* out) { *out << c.Name; }

class BrokenScoresGameTest : public GameFrontEndTest, public ::testing::WithParamInterface<SBrokenScoresCase> {};

// The game starts with a Warning and shows what it could read, then writes a
// whole file at the next game that enters it.
TEST_P(BrokenScoresGameTest, TheGameRunsOnWhatCouldBeRead) {
  // The file has to be in place first: the table is read at the start, and so are the warnings
  // logged.
  writeFile(_scoresFile, GetParam().Text);
  startGame();
  const std::vector<std::string> warnings = texts(cvn::Warning);
  const std::string expected = GetParam().Warning;
  EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [&expected](const std::string& warning) {
    return warning.find(expected) != std::string::npos;
  })) << ::testing::PrintToString(warnings);

  click(NGuiId::MenuScores);
  test::runFrame(*_engine);
  ASSERT_NE(dynamic_cast<CScoresState*>(_engine->getTopState()), nullptr);
  const std::vector<std::string> shown = shownTexts(_engine->getTopState()->getMainTab());
  for (const std::string& text : GetParam().Shown)
    EXPECT_THAT(shown, Contains(text));
  for (const std::string& text : GetParam().NotShown)
    EXPECT_THAT(shown, Not(Contains(text)));
  // Back to the menu, since endGame() begins with a click on its Play button.
  user().tap(irr::KEY_KEY_A, L'a');
  test::runFrame(*_engine);

  // 50 points are fewer than any game in these files has, so Ada is last in the table, or its only
  // entry where nothing could be read.
  CGameEndState* screen = endGame(result(50, 1, 1, L""));
  ASSERT_NE(screen, nullptr);
  waitForKeys(screen);
  type(L"Ada");
  user().tap(irr::KEY_RETURN, L'\r');
  test::runFrame(*_engine);
  // Emptied just before reading, so that any text in the log afterwards is a complaint about the
  // file now written.
  clearLog();
  const CHighScoreTable table = readScores(_scoresFile);
  EXPECT_TRUE(texts().empty()) << "a whole file now";
  EXPECT_EQ(table.entries().back().Name, L"Ada");
}

// The header line takes 9 characters and Bob's entry 71, so Cy's begins at 80. A cut at 70 falls
// inside Bob's date and leaves no whole game. A cut at 130 falls 50 characters into Cy's entry,
// after its level and before its date, so Bob is kept and Cy is not. In Partial the file is whole
// XML, and only the second game, with its name of 10000 letters, is left out.
INSTANTIATE_TEST_SUITE_P(Files, BrokenScoresGameTest,
                         ::testing::Values(SBrokenScoresCase{"NotXml",
                                                             "Bob 900\n",
                                                             "the whole file: cannot be read as XML",
                                                             {"No games yet: the first one to end is the best."},
                                                             {"Bob"}},
                                           SBrokenScoresCase{
                                               "Partial",
                                               scoresWith({{"Bob", 900}, {std::string(10000, 'k'), 800}, {"Cy", 100}}),
                                               "score 2 \"kkkk",
                                               {"Bob", "Cy"},
                                               {std::string(10000, 'k')}},
                                           SBrokenScoresCase{"Truncated",
                                                             scoresWith({{"Bob", 900}, {"Cy", 100}}).substr(0, 70),
                                                             "the whole file: cannot be read as XML",
                                                             {"No games yet: the first one to end is the best."},
                                                             {"Bob"}},
                                           SBrokenScoresCase{"CutShortInTheLastGame",
                                                             scoresWith({{"Bob", 900}, {"Cy", 100}}).substr(0, 130),
                                                             "the games whose entries are whole are kept",
                                                             {"Bob", "900"},
                                                             {"Cy", "100"}}),
                         [](const ::testing::TestParamInfo<SBrokenScoresCase>& info) { return info.param.Name; });

} // namespace
