// The boss as the player sees it, on OpenGL at 800 x 600 through the game's own screenshot
// (F12): it comes with a banner across the sky and a life bar of its own at the top of the
// HUD, the bar shortens as its guns go, and it goes up in a chain of explosions. The pictures
// are left in the pictures folder (ivromel-pictures/game) for a look.
#include "CGameEngine.h"
#include "game/GameRun.h"
#include "game/level/CLevelState.h"
#include "SEngineConfig.h"
#include "states/CMenuState.h"
#include "support/DeviceFixtures.h"
#include "support/EngineProbe.h"
#include "support/ProgramFolder.h"
#include "support/ScratchFolder.h"
#include "support/StateInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <SIrrCreationParameters.h>

namespace {

using irr::core::recti;
using irr::video::SColor;

// One gun before the hull, towards the player: the shots at the middle take it off first.
const char* const BossLevel = R"(return { name = 'Citadel', sky = 'dusk', waves = { { start = 0,
  bosses = { { x = 0, life = 60, score = 500, interval = 60,
               guns = { { x = 0, z = -9, life = 40, score = 50, interval = 60 } },
               phases = { { below = 1 } } } } } } })";

class LevelFeelDrawTest : public test::EngineLoggedTest {
protected:
  void SetUp() override {
    EngineLoggedTest::SetUp();
    std::filesystem::current_path(_data.data());
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "display tests need an X display (make test starts Xvfb)";
    _engine = &CGameEngine::getInstance();
    irr::SIrrlichtCreationParameters parameters = _engine->getCreationParameters();
    parameters.WindowSize = irr::core::dimension2du(800, 600);
    _engine->setCreationParameters(parameters);
    ASSERT_TRUE(_engine->init(SEngineConfig()));
    _timer = _engine->getDevice()->getTimer();
    _timer->stop();
    _engine->pushState(new CMenuState());
    frame();
  }
  void TearDown() override {
    EngineLoggedTest::TearDown();
    std::filesystem::current_path(_previous);
  }

  void frame(irr::u32 ms = 16) {
    _timer->setTime(_timer->getTime() + ms);
    test::runFrame(*_engine);
  }
  bool runUntil(const std::function<bool()>& done, irr::u32 limitMs) {
    for (irr::u32 spent = 0; spent < limitMs && !done(); spent += 16)
      frame();
    return done();
  }

  //! The next frame as F12 writes it, also kept as name.png.
  irr::video::IImage* picture(const std::string& name) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(_folder);
    test::CUserInput(_engine->getDevice()).tap(irr::KEY_F12, 0);
    frame();
    std::filesystem::current_path(previous);
    std::filesystem::path shot;
    for (const auto& entry : std::filesystem::directory_iterator(_folder))
      if (entry.path().extension() == ".jpg")
        shot = entry.path();
    irr::video::IImage* image = _engine->getVideoDriver()->createImageFromFile(shot.string().c_str());
    std::filesystem::remove(shot);
    if (image)
      _engine->getVideoDriver()->writeImageToFile(image,
                                                  (test::pictureFolder("game") / (name + ".png")).string().c_str());
    return image;
  }

  static unsigned count(irr::video::IImage* image, const recti& region, const std::function<bool(SColor)>& is) {
    unsigned n = 0;
    for (irr::s32 y = region.UpperLeftCorner.Y; y < region.LowerRightCorner.Y; ++y)
      for (irr::s32 x = region.UpperLeftCorner.X; x < region.LowerRightCorner.X; ++x)
        n += is(image->getPixel(x, y)) ? 1 : 0;
    return n;
  }

  CGameEngine* _engine = nullptr;
  irr::ITimer* _timer = nullptr;
  const std::filesystem::path _previous = std::filesystem::current_path();
  const test::CProgramFolder _data;
  const test::CScratchFolder _scratch{test::CScratchFolder::NotWorkingDirectory, "ivromel-draw-boss"};
  const std::filesystem::path& _folder = _scratch.path();
};

TEST_F(LevelFeelDrawTest, TheBossComesUnderABannerWithItsLifeBarAndGoesUpInAChain) {
  std::ofstream(_folder / "1.lua") << BossLevel;
  IGameState* first = createFirstLevel(SGameRunHooks(), _folder.string());
  ASSERT_NE(first, nullptr);
  _engine->pushState(first);
  frame();
  CLevelState* level = dynamic_cast<CLevelState*>(_engine->getTopState());
  ASSERT_NE(level, nullptr);

  ASSERT_TRUE(runUntil([&] { return level->getBossMoments().bannerAlpha() >= 1.f; }, 20000)) << "it arrives";
  irr::video::IImage* arrival = picture("boss-arrival");
  ASSERT_NE(arrival, nullptr);
  const auto red = [](SColor c) { return c.getRed() > 180 && c.getGreen() < 90 && c.getBlue() < 110; };
  const auto light = [](SColor c) { return c.getRed() > 200 && c.getGreen() > 180; };
  // The bar at the top, between the life bar's block and the score's, full and red.
  const recti barRow(320, 34, 560, 48);
  const unsigned full = count(arrival, barRow, red);
  EXPECT_GT(full, 2500u) << "the boss's life bar";
  // The banner in the sky, three tenths down.
  EXPECT_GT(count(arrival, recti(150, 165, 650, 195), light), 300u) << "the banner's letters";

  // Its gun shot off: the bar is shorter.
  test::CUserInput(_engine->getDevice()).key(irr::KEY_KEY_Q, L'q', true);
  ASSERT_TRUE(runUntil([&] { return level->bossLife() < 0.6f; }, 15000));
  irr::video::IImage* hurt = picture("boss-hurt");
  ASSERT_NE(hurt, nullptr);
  const unsigned left = count(hurt, barRow, red);
  EXPECT_LT(left, full * 7 / 10);
  EXPECT_GT(left, 0u);

  ASSERT_TRUE(runUntil([&] { return level->bossLife() < 0.f; }, 15000)) << "the hull goes";
  test::CUserInput(_engine->getDevice()).key(irr::KEY_KEY_Q, L'q', false);
  for (int i = 0; i < 30; ++i)
    frame();
  irr::video::IImage* chain = picture("boss-chain");
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(count(chain, barRow, red), 0u) << "no bar without a boss";
  // Fire over the sea where it was, ahead of the craft under the horizon.
  const recti where(280, 225, 520, 330);
  const auto fiery = [](SColor c) { return c.getAverage() > 190; };
  EXPECT_GT(count(chain, where, fiery), count(arrival, where, fiery) + 300);
  for (irr::video::IImage* image : {arrival, hurt, chain})
    image->drop();
}

} // namespace
