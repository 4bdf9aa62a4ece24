// A game level as the player sees it on OpenGL, at both window sizes the HUD is made for: the
// scene over the whole screen, the HUD in the game's font, the life bar through its shader
// going down as the craft is hit, an explosion, and the debug switches. The pictures are left
// in the picture folder "game" (test::pictureFolder) for a look.
#include "CGameEngine.h"
#include "entities/CWalkyrieYF19.h"
#include "game/GameRun.h"
#include "game/level/CLevelState.h"
#include "SEngineConfig.h"
#include "states/CMenuState.h"
#include "support/EngineProbe.h"
#include "support/ProgramFolder.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <IImage.h>
#include <ITimer.h>
#include <Keycodes.h>
#include <SIrrCreationParameters.h>
#include <string>

namespace {

using irr::core::recti;
using irr::video::SColor;

//! A wave in front of the craft: turrets in a row and two launchers behind them.
const char* const WaveLevel = R"(
local turrets = {}
for i = 0, 4 do
  turrets[#turrets + 1] = { x = -16 + 8 * i, z = -95, life = 40, score = 100, interval = 0.7, range = 150, damage = 5 }
end
return { name = "Picture Bay", sky = "dusk", waves = { { start = 0, turrets = turrets,
  launchers = { { x = -8, z = -40, life = 60, score = 300, interval = 2, range = 200 },
                { x = 8, z = -40, life = 60, score = 300, interval = 2, range = 200 } } } } }
)";

// The fixture drives one real engine with its clock stopped, so game time moves only as frame()
// steps it, and the waits below count game time instead of wall time. The parameter is the window
// size, which picture() also puts in the file names it keeps.
class GameLevelDrawTest : public test::EngineLoggedTest, public ::testing::WithParamInterface<irr::core::dimension2du> {
protected:
  void SetUp() override {
    EngineLoggedTest::SetUp();
    // Opening the options writes the screen they open over to "Test.png" in the working directory.
    std::filesystem::current_path(_data.data());
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "display tests need an X display (make test starts Xvfb)";
    _engine = &CGameEngine::getInstance();
    // The size has to be in the creation parameters before init() runs, because the device and its
    // timer are fetched from the engine only afterwards.
    irr::SIrrlichtCreationParameters parameters = _engine->getCreationParameters();
    parameters.WindowSize = GetParam();
    _engine->setCreationParameters(parameters);
    ASSERT_TRUE(_engine->init(SEngineConfig()));
    _timer = _engine->getDevice()->getTimer();
    // A stopped Irrlicht timer keeps the time it was last given, so a slow machine cannot let the
    // level run ahead between two frames.
    _timer->stop();
    _engine->pushState(new CMenuState());
    frame();
  }

  void play(const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before createFirstLevel gets the folder.
    std::ofstream(_folder / "1.lua") << text;
    IGameState* level = createFirstLevel(SGameRunHooks(), _folder.string());
    ASSERT_NE(level, nullptr);
    _engine->pushState(level);
    frame();
    // The level is taken back from the top of the stack after a frame, because the helper returns
    // a plain IGameState and the tests need the methods of CLevelState.
    _level = dynamic_cast<CLevelState*>(_engine->getTopState());
    ASSERT_NE(_level, nullptr);
  }

  void frame(irr::u32 ms = 16) {
    // Time moves before the frame runs, so that frame already sees the new time. Twenty calls at
    // the default step make 320 ms of game time.
    _timer->setTime(_timer->getTime() + ms);
    test::runFrame(*_engine);
  }
  bool runUntil(const std::function<bool()>& done, irr::u32 limitMs) {
    // The limit is counted in steps of 16, the default of frame(), so the two must change
    // together: a limit of 3000 gives at most 188 frames. A condition that already holds runs no
    // frame, and it is asked once more at the end, so it should have no side effects.
    for (irr::u32 spent = 0; spent < limitMs && !done(); spent += 16)
      frame();
    return done();
  }
  // Press and release are separate calls, so a key stays held over the frames run in between, as
  // the firing tests need.
  void key(irr::EKEY_CODE code, bool down) { test::CUserInput(_engine->getDevice()).key(code, 0, down); }

  //! The next frame as F12 writes it, also kept under name.
  irr::video::IImage* picture(const std::string& name) {
    // The engine writes its shot into the working directory, so the scratch folder has to be the
    // current one while the frame with F12 runs. The call costs a frame of game time, and the
    // caller's directory is put back straight after.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(_folder);
    test::CUserInput(_engine->getDevice()).tap(irr::KEY_F12, 0);
    frame();
    std::filesystem::current_path(previous);
    std::filesystem::path shot;
    // The shot is found by its extension, since its name is not known here. That works as long as
    // one .jpg lies in the folder, which is why the file is removed once it has been loaded.
    for (const auto& entry : std::filesystem::directory_iterator(_folder))
      if (entry.path().extension() == ".jpg")
        shot = entry.path();
    irr::video::IImage* image = _engine->getVideoDriver()->createImageFromFile(shot.string().c_str());
    std::filesystem::remove(shot);
    if (image) {
      const std::string file = name + "-" + std::to_string(GetParam().Width) + ".png";
      _engine->getVideoDriver()->writeImageToFile(image, (test::pictureFolder("game") / file).string().c_str());
    }
    // The caller owns the image and has to drop it, and must check it for null first. It comes
    // from a JPEG, which is lossy, so comparisons on it need margins and not exact colours.
    return image;
  }

  CGameEngine* _engine = nullptr;
  irr::ITimer* _timer = nullptr;
  void TearDown() override {
    // The engine goes down first, while the working directory is still the one it ran in. The
    // members are destroyed after TearDown, so the directory is left before _data and _scratch go.
    EngineLoggedTest::TearDown();
    std::filesystem::current_path(_previous);
  }

  // Members are initialised in the order they are declared, so this records the directory before
  // the two folders below are made. _scratch must likewise stay ahead of _folder, which refers to
  // its path.
  const std::filesystem::path _previous = std::filesystem::current_path();
  const test::CProgramFolder _data;
  const test::CScratchFolder _scratch{test::CScratchFolder::NotWorkingDirectory, "ivromel-draw-levels"};
  const std::filesystem::path& _folder = _scratch.path();
  CLevelState* _level = nullptr;
};

struct SMean {
  double R = 0, G = 0, B = 0;
};

// Averages each channel over the region, with its right and lower edges left out. The region must
// lie inside the image and hold at least one pixel, because the sums are divided by the pixel
// count.
SMean mean(irr::video::IImage* image, const recti& region) {
  SMean m;
  double n = 0;
  for (irr::s32 y = region.UpperLeftCorner.Y; y < region.LowerRightCorner.Y; ++y)
    for (irr::s32 x = region.UpperLeftCorner.X; x < region.LowerRightCorner.X; ++x) {
      const SColor c = image->getPixel(x, y);
      m.R += c.getRed();
      m.G += c.getGreen();
      m.B += c.getBlue();
      ++n;
    }
  m.R /= n;
  m.G /= n;
  m.B /= n;
  return m;
}

unsigned count(irr::video::IImage* image, const recti& region, const std::function<bool(const SColor&)>& is) {
  unsigned n = 0;
  for (irr::s32 y = region.UpperLeftCorner.Y; y < region.LowerRightCorner.Y; ++y)
    for (irr::s32 x = region.UpperLeftCorner.X; x < region.LowerRightCorner.X; ++x)
      n += is(image->getPixel(x, y)) ? 1 : 0;
  return n;
}

// The margins are added to the weaker channels and not subtracted from green, as the channels are
// unsigned and a difference could wrap. (60, 150, 90) passes, since 150 is above both 110 and 120;
// (110, 150, 90) fails on red.
bool green(const SColor& c) { return c.getGreen() > c.getRed() + 50 && c.getGreen() > c.getBlue() + 30; }
// The weakest channel decides, so white letters count while a bright blue such as (120, 180, 255)
// does not.
bool light(const SColor& c) { return std::min({c.getRed(), c.getGreen(), c.getBlue()}) > 200; }

// Counts the pixels whose brightness changed clearly between two pictures. A region without area
// stands for the whole of a, and b must be at least as large as the part compared.
unsigned differing(irr::video::IImage* a, irr::video::IImage* b, recti region = recti()) {
  if (region.getArea() == 0)
    region = recti(irr::core::position2di(0, 0), a->getDimension());
  unsigned n = 0;
  for (irr::s32 y = region.UpperLeftCorner.Y; y < region.LowerRightCorner.Y; ++y)
    for (irr::s32 x = region.UpperLeftCorner.X; x < region.LowerRightCorner.X; ++x) {
      const SColor p = a->getPixel(x, y), q = b->getPixel(x, y);
      // The averages are made signed before subtracting, or a darker p would wrap round. Averages
      // of 120 and 80 count, 120 and 100 do not; a change of hue at equal brightness goes
      // unnoticed.
      n += std::abs(static_cast<int>(p.getAverage()) - static_cast<int>(q.getAverage())) > 30 ? 1 : 0;
    }
  return n;
}

TEST_P(GameLevelDrawTest, TheWaveFillsTheScreenUnderTheHudAndTheLifeBarFallsWithTheHits) {
  play(WaveLevel);
  ASSERT_TRUE(runUntil([this] { return !_level->isShielded(); }, 3000));
  irr::video::IImage* wave = picture("wave");
  ASSERT_NE(wave, nullptr);
  const irr::s32 width = static_cast<irr::s32>(GetParam().Width), height = static_cast<irr::s32>(GetParam().Height);
  ASSERT_EQ(wave->getDimension(), GetParam());

  // The scene reaches the right edge: the last 100 columns look like the 100 before them.
  const recti edge(width - 100, height / 2, width, height - 80),
      before(width - 200, height / 2, width - 100, height - 80);
  // At 800x600 the strips are columns 700 to 799 and 600 to 699, in rows 300 to 519. Two black
  // strips would match each other as well, so the floor on blue is what proves that a scene is
  // there.
  const SMean right = mean(wave, edge), left = mean(wave, before);
  EXPECT_GT(right.B, 40.0) << "the sea, not black";
  EXPECT_NEAR(right.R, left.R, 25.0);
  EXPECT_NEAR(right.G, left.G, 25.0);
  EXPECT_NEAR(right.B, left.B, 25.0);

  // The HUD: the life bar full and green, the score in white letters at the top right.
  EXPECT_GE(_level->getLifeBarMaterial(), 0) << "the life bar's shader";
  // The bar's rectangle is 256 by 32 pixels at both window sizes. The same one is counted again in
  // the later picture, so the two counts can be compared directly.
  const recti bar(50, 12, 306, 44);
  const unsigned full = count(wave, bar, green);
  EXPECT_GT(full, 1500u);
  EXPECT_GT(count(wave, recti(width - 230, 12, width - 12, 36), light), 100u) << "SCORE 0000000";
  EXPECT_GT(count(wave, recti(width / 2 - 150, height - 30, width / 2 + 150, height - 6), light), 60u) << "WAVE 1 / 1";

  ASSERT_TRUE(runUntil([this] { return _level->getPlayer().getLife() <= CLevelState::PlayerLife / 2; }, 20000));
  irr::video::IImage* hurt = picture("hurt");
  ASSERT_NE(hurt, nullptr);
  // Half the life should leave about half the green, and the bound of three quarters leaves room
  // for the shader's shading: a full count of 4000 must fall below 3000. The check against zero
  // tells a shorter bar from a missing one.
  const unsigned left_ = count(hurt, bar, green);
  EXPECT_LT(left_, full * 3 / 4) << "the bar shows half the life or less";
  EXPECT_GT(left_, 0u);
  wave->drop();
  hurt->drop();
}

TEST_P(GameLevelDrawTest, ADestroyedTurretExplodes) {
  play("return { name = 'Boom', sky = 'night', waves = { { start = 0, turrets = {"
       " { x = 0, z = -120, life = 5, score = 100, interval = 60, range = 1 } } } } }");
  ASSERT_TRUE(runUntil([this] { return !_engine->getWalkyrie()->isTransforming(); }, 3000));
  irr::video::IImage* before = picture("before-explosion");
  key(irr::KEY_KEY_Q, true);
  ASSERT_TRUE(runUntil([this] { return _level->getEnemiesAlive() == 0; }, 2000));
  key(irr::KEY_KEY_Q, false);
  // The explosion gets 320 ms to spread before its picture is taken.
  for (int i = 0; i < 20; ++i)
    frame();
  irr::video::IImage* explosion = picture("explosion");
  ASSERT_NE(before, nullptr);
  ASSERT_NE(explosion, nullptr);
  const irr::s32 width = static_cast<irr::s32>(GetParam().Width), height = static_cast<irr::s32>(GetParam().Height);
  // "TURRET 1" at the bottom right goes with it.
  const auto label = [](const SColor& c) { return c.getRed() > 150 && c.getGreen() > 170 && c.getBlue() > 190; };
  const recti left(width - 300, height - 30, width - 12, height - 6);
  EXPECT_GT(count(before, left, label), 30u);
  EXPECT_LT(count(explosion, left, label), 10u);
  // Fire and smoke over the dark sea where the turret stood, in the middle above the craft.
  const recti around(width / 3, height / 3, width * 2 / 3, height * 3 / 5);
  const auto fire = [](const SColor& c) { return c.getRed() > 140 && c.getRed() > c.getBlue() + 50; };
  // The count is held against the picture from before, so reddish pixels that were already there
  // do not pass for fire: with 40 before, more than 190 are needed after.
  EXPECT_GT(count(explosion, around, fire), count(before, around, fire) + 150);
  before->drop();
  explosion->drop();
}

// The first level is left in walker mode; the second shows the craft as the first one started
// it: the jet, at its size, where the walker looks nothing like it.
TEST_P(GameLevelDrawTest, TheNextLevelStartsWithTheJetAsTheFirstDid) {
  const std::string yard = "return { name = 'Yard', sky = 'day', waves = { { start = 0, turrets = {"
                           " { x = 0, z = -120, life = 5, score = 100, interval = 60, range = 1 } } } } }";
  // The second script has to be in the folder before the first level is won. Both levels use the
  // same text, so sky and turret are alike and a difference between the pictures comes from the
  // craft.
  std::ofstream(_folder / "2.lua") << yard;
  play(yard);
  const irr::s32 width = static_cast<irr::s32>(GetParam().Width), height = static_cast<irr::s32>(GetParam().Height);
  // The craft, under the middle of the screen, clear of the banner and the HUD.
  const recti craft(width / 3, height * 11 / 20, width * 2 / 3, height * 9 / 10);
  for (int i = 0; i < 20; ++i)
    frame();
  irr::video::IImage* firstJet = picture("first-level-jet");
  key(irr::KEY_KEY_Z, true);
  // One frame runs between press and release, so that the engine sees the key down.
  frame();
  key(irr::KEY_KEY_Z, false);
  CWalkyrieYF19* walkyrie = _engine->getWalkyrie();
  // The mode is asked as well, because a jet at rest is not transforming either.
  ASSERT_TRUE(runUntil([&] { return !walkyrie->isTransforming() && walkyrie->currentMode() == EWM_MODE_1; }, 4000));
  irr::video::IImage* walker = picture("first-level-walker");

  // The old pointer serves only for comparing addresses from here on; _level is fetched anew once
  // the top state has changed.
  CLevelState* first = _level;
  key(irr::KEY_KEY_Q, true);
  ASSERT_TRUE(runUntil([&] { return _engine->getTopState() != first; }, 8000));
  key(irr::KEY_KEY_Q, false);
  _level = dynamic_cast<CLevelState*>(_engine->getTopState());
  ASSERT_NE(_level, nullptr);
  for (int i = 0; i < 19; ++i)
    frame();
  irr::video::IImage* secondJet = picture("second-level-jet");
  ASSERT_TRUE(firstJet && walker && secondJet);
  // The difference between jet and walker is the yardstick: if it is 5000 pixels, the two jets may
  // differ by fewer than 500. The floor of 400 keeps that tenth from shrinking to nothing.
  const unsigned pose = differing(firstJet, walker, craft);
  EXPECT_GT(pose, 400u) << "the walker shows apart from the jet";
  EXPECT_LT(differing(firstJet, secondJet, craft), pose / 10) << "the jet again, as large";
  firstJet->drop();
  walker->drop();
  secondJet->drop();
}

TEST_P(GameLevelDrawTest, F9ShowsTheHitboxesAndF8TheWireframe) {
  play(WaveLevel);
  ASSERT_TRUE(runUntil([this] { return !_level->isShielded(); }, 3000));
  // The extra life keeps the turrets and launchers from ending the level while the pictures are
  // taken.
  _level->getCombat().player().Life = 10000;
  irr::video::IImage* plain = picture("plain");
  test::CUserInput(_engine->getDevice()).tap(irr::KEY_F9, 0);
  irr::video::IImage* hitboxes = picture("hitboxes");
  // This second tap switches the hitboxes off again, so the wireframe picture differs from the
  // plain one by the wireframe and not by the circles.
  test::CUserInput(_engine->getDevice()).tap(irr::KEY_F9, 0);
  key(irr::KEY_F8, true);
  frame();
  key(irr::KEY_F8, false);
  irr::video::IImage* wireframe = picture("wireframe");
  ASSERT_TRUE(plain && hitboxes && wireframe);
  // A tenth of the screen is 48000 pixels at 800x600. It parts the two switches: the hitboxes must
  // change less than that, the wireframe more.
  const unsigned screen = GetParam().Width * GetParam().Height;
  EXPECT_GT(differing(plain, hitboxes), 300u);
  EXPECT_LT(differing(plain, hitboxes), screen / 10) << "circles, not a new picture";
  EXPECT_GT(differing(plain, wireframe), screen / 10) << "the sea in lines";
  plain->drop();
  hitboxes->drop();
  wireframe->drop();
}

TEST_P(GameLevelDrawTest, ThePauseMenuAndItsOptionsShowTheLevelDimmedAsItStoodAndLetItGoOn) {
  play(WaveLevel);
  ASSERT_TRUE(runUntil([this] { return !_level->isShielded(); }, 3000));
  _level->getCombat().player().Life = 10000;
  // Taken before the pause menu opens, to be compared at the end, when the textures made for the
  // menu and the options must have been released again.
  const irr::u32 textures = _engine->getVideoDriver()->getTextureCount();
  irr::video::IImage* playing = picture("before-pause");
  const irr::u32 pausedAt = _level->getLevelTimeMs();
  test::CUserInput(_engine->getDevice()).tap(irr::KEY_ESCAPE, 0);
  frame();
  ASSERT_EQ(_engine->getTopState()->getName(), "Pause");
  for (int i = 0; i < 30; ++i)
    frame();
  irr::video::IImage* paused = picture("paused");
  ASSERT_TRUE(playing && paused);
  // Left of the buttons and below the HUD: the sea and the sky as they were, dimmed, not black.
  const irr::s32 width = static_cast<irr::s32>(GetParam().Width), height = static_cast<irr::s32>(GetParam().Height);
  const recti beside(0, height / 5, width / 4, height);
  const SMean before = mean(playing, beside), after = mean(paused, beside);
  EXPECT_GT(after.B, 10.0) << "the level shows behind the menu";
  // A ratio is compared, so the result does not hang on how bright the sky is: a blue of 100 has
  // to come out near 47, between 35 and 59.
  EXPECT_NEAR(after.B / before.B, 120.0 / 255.0, 0.12);
  EXPECT_NEAR(after.G / before.G, 110.0 / 255.0, 0.12);

  // The options opened from the pause menu blur the dimmed level behind their panel.
  // The pause menu's tab starts at 40 % of the screen; "Options" is its second button.
  test::CUserInput(_engine->getDevice()).click(irr::core::position2di(width * 2 / 5 + 95, height * 2 / 5 + 58));
  // At 800x600 the click lands on (415, 298). The offsets from the tab's corner are fixed pixels,
  // so they have to follow if the menu's layout changes.
  frame();
  frame();
  ASSERT_EQ(_engine->getTopState()->getName(), "Options menu");
  irr::video::IImage* options = picture("options-over-pause");
  ASSERT_NE(options, nullptr);
  const recti leftOfPanel(0, 0, width / 8, height);
  const SMean behindPanel = mean(options, leftOfPanel), pausedLeft = mean(paused, leftOfPanel);
  // Blurring spreads colours but hardly moves their average, so the mean of the strip can be
  // compared where single pixels could not.
  EXPECT_NEAR(behindPanel.B, pausedLeft.B, 25.0) << "the paused level, blurred, behind the options";
  EXPECT_NEAR(behindPanel.R, pausedLeft.R, 25.0);
  options->drop();
  _engine->popState();
  frame();
  ASSERT_EQ(_engine->getTopState()->getName(), "Pause");

  test::CUserInput(_engine->getDevice()).tap(irr::KEY_ESCAPE, 0);
  frame();
  ASSERT_EQ(_engine->getTopState(), _level);
  // Two frames of 16 ms are allowed for entering and leaving the pause. The 30 frames run under
  // the menu alone would add 480 ms if the level's clock had gone on.
  EXPECT_LE(_level->getLevelTimeMs(), pausedAt + 32) << "the level stood still while paused";
  EXPECT_EQ(_engine->getVideoDriver()->getTextureCount(), textures) << "the picture left with the pause menu";
  playing->drop();
  paused->drop();
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameLevelDrawTest,
                         ::testing::Values(irr::core::dimension2du(800, 600), irr::core::dimension2du(1024, 768)),
                         [](const ::testing::TestParamInfo<irr::core::dimension2du>& info) {
                           // This becomes the end of the test's name, such as 800x600. GoogleTest
                           // accepts only letters, digits and underscores here, and the suffixes
                           // must differ.
                           return std::to_string(info.param.Width) + "x" + std::to_string(info.param.Height);
                         });

} // namespace
