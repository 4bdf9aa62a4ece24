// The high-score screens on an OpenGL window at the game's two usual sizes, in
// the game's font: every text whole on the screen and drawn.
#include "CGameEngine.h"
#include "corvane/text/WideText.h"
#include "game/CGameEndState.h"
#include "game/CScoresState.h"
#include "game/ScoreBook.h"
#include "game/ScoresFile.h"
#include "SEngineConfig.h"
#include "support/DeviceFixtures.h"
#include "support/EngineProbe.h"
#include "support/RenderChecks.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <IGUIElement.h>
#include <IGUIFont.h>
#include <IVideoDriver.h>
#include <SIrrCreationParameters.h>
#include <string>
#include <unistd.h>

namespace {

using irr::core::recti;

// Checks that the score table, the game-over screen and the victory screen can be read in full, by
// measuring each text against its element and counting bright pixels in the drawn frame. Setup
// opens the window at the size under test and writes a score file with extreme entries, which the
// score book then reads. Each test pushes a state, takes its picture and walks the tree of
// elements over that picture. Time is real here, so waiting for a screen means sleeping between
// frames.
class ScoreScreensDrawTest : public test::EngineLoggedTest,
                             public ::testing::WithParamInterface<irr::core::dimension2du> {
protected:
  void SetUp() override {
    EngineLoggedTest::SetUp();
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "display tests need an X display (make test starts Xvfb)";
    _engine = &CGameEngine::getInstance();
    irr::SIrrlichtCreationParameters parameters = _engine->getCreationParameters();
    // Has to be set before init(), which opens the window with these parameters.
    parameters.WindowSize = GetParam();
    _engine->setCreationParameters(parameters);
    ASSERT_TRUE(_engine->init(SEngineConfig()));

    // The widest games the table holds.
    CHighScoreTable table;
    // Sixteen of the widest letter with the largest 32-bit numbers: if this row fits its columns,
    // ordinary ones do too.
    table.insert(entry(std::wstring(16, L'W'), 2147483647, 2147483647, 9999));
    table.insert(entry(L"Zoé Ünal-Ørsted", 1234567, 4321, 12));
    // Seven games from 9000 down to 3000 points in steps of 1000, nine entries with the two above.
    // The game-over test depends on these values for its rank.
    for (int i = 0; i < 7; ++i)
      table.insert(entry(L"Pilot " + std::to_wstring(i + 1), 9000 - 1000 * i, 30 - i, 3));
    _file = (_scratch / "scores.xml").string();
    std::string error;
    // The file must be complete before the score book is made from its path.
    ASSERT_TRUE(writeScores(_file, table, error)) << error;
    _scores = std::make_unique<CScoreBook>(_file);
  }

  static SHighScore entry(const std::wstring& name, irr::s32 points, irr::s32 kills, irr::u32 level) {
    SHighScore e;
    e.Name = name;
    e.Points = points;
    e.Kills = kills;
    e.Level = level;
    e.Date = "2024-12-31";
    return e;
  }

  //! The state's frame; SCORES_SHOTS=folder keeps it as folder/<name>-<width>.png for a look.
  irr::video::IImage* picture(const std::string& name) {
    irr::video::IVideoDriver* driver = _engine->getVideoDriver();
    // Updates the screen once before it is drawn by hand. The picture is read before endScene()
    // presents the buffer, and the caller has to drop it.
    test::runFrame(*_engine);
    driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0));
    _engine->getTopState()->draw();
    irr::video::IImage* shot = test::readBackBuffer(driver);
    driver->endScene();
    if (const char* folder = std::getenv("SCORES_SHOTS")) {
      const std::string file = std::string(folder) + "/" + name + "-" + std::to_string(GetParam().Width) + ".png";
      test::savePicture(driver, shot, file.c_str());
    }
    return shot;
  }

  //! Every text of the screen lies whole on the screen, and its glyphs are drawn.
  void expectReadable(irr::video::IImage* shot) {
    irr::gui::IGUIFont* font = _engine->getGUIEnvironment()->getSkin()->getFont();
    // The built-in font here would mean that the game's own was not loaded, and the measurements
    // below would be of the wrong glyphs.
    ASSERT_NE(font, _engine->getGUIEnvironment()->getBuiltInFont()) << "the game's font";
    const recti screen(0, 0, GetParam().Width, GetParam().Height);
    unsigned texts = 0;
    checkTexts(_engine->getTopState()->getMainTab(), font, screen, shot, texts);
    // Keeps the check from passing on an empty or half-built screen, where there would be hardly a
    // text to fail.
    EXPECT_GT(texts, 60u);
  }

  // Goes through the children depth first and checks those that are static texts with something in
  // them. The count is passed by reference, so it adds up over the whole tree.
  void checkTexts(irr::gui::IGUIElement* element, irr::gui::IGUIFont* font, const recti& screen,
                  irr::video::IImage* shot, unsigned& texts) {
    for (irr::gui::IGUIElement* child : element->getChildren()) {
      checkTexts(child, font, screen, shot, texts);
      if (child->getType() != irr::gui::EGUIET_STATIC_TEXT || std::wstring(child->getText()).empty())
        continue;
      ++texts;
      const std::string text = cvn::toUtf8(child->getText());
      const recti at = child->getAbsolutePosition();
      // The lower right corner lies just past the element, so its last pixel is one up and one to
      // the left: a text that ends at 800 has its last column at 799.
      EXPECT_TRUE(screen.isRectCollided(at) && screen.isPointInside(at.UpperLeftCorner) &&
                  screen.isPointInside(at.LowerRightCorner - irr::core::position2di(1, 1)))
          << text;
      // The size the font needs for the text on one line; if that is wider than the element, the
      // end of the text is lost.
      const irr::core::dimension2du extent = font->getDimension(child->getText());
      EXPECT_LE(extent.Width, static_cast<irr::u32>(at.getWidth())) << "cut short: " << text;
      EXPECT_LE(extent.Height, static_cast<irr::u32>(at.getHeight())) << text;
      unsigned lit = 0;
      for (irr::s32 y = at.UpperLeftCorner.Y; y < at.LowerRightCorner.Y; ++y)
        for (irr::s32 x = at.UpperLeftCorner.X; x < at.LowerRightCorner.X; ++x) {
          const irr::video::SColor c = shot->getPixel(x, y);
          lit += c.getRed() + c.getGreen() + c.getBlue() > 400 ? 1 : 0;
        }
      // At least three bright pixels for each byte of UTF-8, where bright means that the channels
      // add up to more than 400 of 765. "Zoé Ünal-Ørsted" has 15 letters and signs but 18 bytes,
      // so it needs 54.
      EXPECT_GE(lit, 3u * text.size()) << "drawn: " << text;
    }
  }

  // Sleeps 5 ms between frames, as the timer runs on real time, and gives up after 400 rounds,
  // about two seconds. The caller's next assertions then fail if the screen never took keys.
  void waitForKeys(CGameEndState* screen) {
    for (int i = 0; i < 400 && !screen->takesKeys(); ++i) {
      ::usleep(5000);
      test::runFrame(*_engine);
    }
  }

  CGameEngine* _engine = nullptr;
  const test::CScratchFolder _scratch{test::CScratchFolder::NotWorkingDirectory, "ivromel-draw-scores"};
  std::filesystem::path _file;
  std::unique_ptr<CScoreBook> _scores;
};

TEST_P(ScoreScreensDrawTest, TheTableReadsWholeOverTheSky) {
  _engine->pushState(new CScoresState(*_scores));
  irr::video::IImage* shot = picture("scores");
  expectReadable(shot);
  // The sky around the panel.
  const irr::video::SColor corner = shot->getPixel(5, 5);
  EXPECT_GT(corner.getBlue(), 120u);
  shot->drop();
}

TEST_P(ScoreScreensDrawTest, TheGameOverScreenReadsWholeWhileNamingAndAfter) {
  SGameResult result;
  result.Points = 8500;
  result.Kills = 27;
  result.LevelReached = 3;
  result.LevelName = L"Night over the reef";
  CGameEndState* screen = new CGameEndState(CGameEndState::GameOver, result, *_scores);
  _engine->pushState(screen);
  test::runFrame(*_engine);
  waitForKeys(screen);
  test::CUserInput user(_engine->getDevice());
  // The key codes of the letters follow one another like the letters do, so D is KEY_KEY_A + 3.
  // Only capitals from A to Z work this way.
  for (wchar_t c : std::wstring(L"ADA"))
    user.tap(static_cast<irr::EKEY_CODE>(irr::KEY_KEY_A + (c - L'A')), c);
  irr::video::IImage* naming = picture("game-over-naming");
  expectReadable(naming);
  naming->drop();

  user.tap(irr::KEY_RETURN, L'\r');
  test::runFrame(*_engine);
  // Counted from 0: 8500 points come after 2147483647, 1234567 and 9000, and before 8000.
  ASSERT_EQ(screen->getRank(), 3);
  irr::video::IImage* table = picture("game-over-table");
  expectReadable(table);
  table->drop();
}

TEST_P(ScoreScreensDrawTest, TheVictoryScreenReadsWhole) {
  SGameResult result;
  result.Points = 10;
  result.LevelReached = 3;
  result.Won = true;
  CGameEndState* screen = new CGameEndState(CGameEndState::Victory, result, *_scores);
  _engine->pushState(screen);
  irr::video::IImage* shot = picture("victory");
  expectReadable(shot);
  // Its picture is drawn whole on the screen: the sunrise's gold and the night's blue in it.
  ASSERT_NE(screen->getPicture(), nullptr);
  const recti at = screen->getPicture()->getAbsolutePosition();
  EXPECT_TRUE(recti(0, 0, GetParam().Width, GetParam().Height).isRectCollided(at));
  EXPECT_GE(at.getWidth(), 200);
  // No pixel can count as both: gold needs red over 200 and blue under 150, while night needs blue
  // more than 20 above red.
  unsigned gold = 0, night = 0;
  for (irr::s32 y = at.UpperLeftCorner.Y; y < at.LowerRightCorner.Y; ++y)
    for (irr::s32 x = at.UpperLeftCorner.X; x < at.LowerRightCorner.X; ++x) {
      const irr::video::SColor c = shot->getPixel(x, y);
      gold += c.getRed() > 200 && c.getGreen() > 120 && c.getBlue() < 150;
      night += c.getBlue() > c.getRed() + 20 && c.getBlue() > 40;
    }
  const unsigned area = static_cast<unsigned>(at.getArea());
  // Each colour must fill over a tenth of the picture: of 200 by 100 pixels, more than 2000.
  EXPECT_GT(gold, area / 10) << "of " << area;
  EXPECT_GT(night, area / 10) << "of " << area;
  shot->drop();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScoreScreensDrawTest,
                         ::testing::Values(irr::core::dimension2du(800, 600), irr::core::dimension2du(1024, 768)),
                         [](const ::testing::TestParamInfo<irr::core::dimension2du>& info) {
                           // Gives names such as 800x600; googletest accepts only letters, digits
                           // and underscores here.
                           return std::to_string(info.param.Width) + "x" + std::to_string(info.param.Height);
                         });

} // namespace
