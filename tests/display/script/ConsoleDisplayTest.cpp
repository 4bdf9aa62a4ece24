#include "support/ConsoleFixture.h"
#include "support/ScratchFolder.h"

#include <EDriverTypes.h>
#include <gmock/gmock.h>
#include <IGUIFont.h>
#include <IGUIFontBitmap.h>
#include <IImage.h>
#include <Keycodes.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using testing::HasSubstr;

namespace {

class ConsoleDisplayTest : public test::ConsoleEngineTest {
protected:
  // The base SetUp asks for this before it calls init, so the override decides which driver the
  // engine opens.
  irr::video::E_DRIVER_TYPE driver() const override { return irr::video::EDT_OPENGL; }
  void SetUp() override {
    // Comes before the base SetUp: a failed ASSERT returns at once, so no engine is started
    // without a display.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "display tests need an X display (make test starts Xvfb)";
    test::ConsoleEngineTest::SetUp();
  }
  //! Frames for that long, as the main loop runs them.
  void runFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end)
      test::runFrame(*_engine);
  }
};

TEST_F(ConsoleDisplayTest, TheUserTypesACommandWithoutTheMouseAndReadsItsValue) {
  // The driver counts frames over a second and a half before it tells a rate.
  runFor(std::chrono::milliseconds(1700));
  input().tap(irr::KEY_F1, 0);
  enter(L"engine.fps()");
  test::runFrame(*_engine);
  const std::wstring shown = outputTexts().back();
  EXPECT_GT(std::stoi(shown), 0) << "the frame rate";

  enter(L"engine.fsp()");
  EXPECT_THAT(outputTexts().back(), HasSubstr(L"attempt to call field 'fsp' (a nil value)"));

  test::CScratchFolder folder;
  enter(L"engine.screenshot()");
  test::runFrame(*_engine);
  irr::video::IImage* picture = _engine->getVideoDriver()->createImageFromFile("screenshot1.jpg");
  ASSERT_NE(picture, nullptr);
  // The output pane is darker than the probe's orange and lies below the console.
  const irr::video::SColor pane = picture->getPixel(700, 250);
  // The probe's orange adds up to 230 + 120 + 20 = 370, far over this limit.
  EXPECT_LT(pane.getRed() + pane.getGreen() + pane.getBlue(), 150u);
  if (const char* keep = std::getenv("IVROMEL_KEEP_PICTURES"))
    _engine->getVideoDriver()->writeImageToFile(picture, (std::string(keep) + "/console.png").c_str());
  picture->drop();
}

TEST_F(ConsoleDisplayTest, AScreenshotGoesIntoAFolderThatWasNotThereYet) {
  const test::CScratchFolder folder(test::CScratchFolder::NotWorkingDirectory, "ivromel-shots");
  const std::filesystem::path pictures = folder / "Pictures" / "ivromel";
  _engine->setScreenshotBaseName((pictures / "screenshot").wstring());
  input().tap(irr::KEY_F1, 0);
  enter(L"engine.screenshot()");
  test::runFrame(*_engine);
  irr::video::IImage* picture = _engine->getVideoDriver()->createImageFromFile((pictures / "screenshot1.jpg").c_str());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getDimension(), _engine->getScreenSize());
  picture->drop();
}

TEST_F(ConsoleDisplayTest, ARunawayCommandIsStoppedAndTheGameDrawsOn) {
  // The budget's clock moves on by 50 ms at every look.
  auto looks = std::make_shared<std::vector<std::chrono::milliseconds>>();
  _engine->getScriptConsole()->getLimits().setClock([looks] {
    looks->push_back(std::chrono::milliseconds(50) * static_cast<int>(looks->size()));
    return looks->back();
  });
  input().tap(irr::KEY_F1, 0);
  enter(L"while true do end");
  EXPECT_THAT(outputTexts().back(), HasSubstr(L"script stopped: it ran longer than 1000 ms"));
  // Stopped at the first look that found the budget spent, and not looked at since.
  ASSERT_FALSE(looks->empty());
  EXPECT_EQ(looks->back() - looks->front(), std::chrono::milliseconds(1000));

  const int draws = _probe->Draws;
  for (int i = 0; i < 5; ++i)
    test::runFrame(*_engine);
  EXPECT_EQ(_probe->Draws, draws + 5);
  enter(L"1+1");
  EXPECT_EQ(outputTexts().back(), L"2");
}

TEST_F(ConsoleDisplayTest, TheGuiFontDrawsWhatScriptsCommonlyPrint) {
  irr::gui::IGUIFont* font = _engine->getGUIEnvironment()->getSkin()->getFont();
  ASSERT_NE(font, nullptr);
  ASSERT_EQ(font->getType(), irr::gui::EGFT_BITMAP);
  irr::gui::IGUIFontBitmap* bitmap = static_cast<irr::gui::IGUIFontBitmap*>(font);
  // A character the font lacks is drawn as its first glyph, a blank.
  const wchar_t missing = L'\u4e00';
  const irr::u32 blank = bitmap->getSpriteNoFromChar(&missing);
  for (const wchar_t c : std::wstring(L"a\u00e9\u2713\u041f\u0436\u20ac\u2026\u201c"))
    EXPECT_NE(bitmap->getSpriteNoFromChar(&c), blank) << "U+" << std::hex << static_cast<unsigned>(c);
}

} // namespace
