// The GUI font "images/hud.xml": a bitmap font with an alpha page, ASCII and Latin-1.
#include "support/DeviceFixtures.h"

#include <gtest/gtest.h>
#include <IGUIFontBitmap.h>
#include <IGUISpriteBank.h>
#include <IImage.h>

#include <set>

using namespace irr;

namespace {

class FontTest : public test::NullDeviceTest {};

TEST_F(FontTest, LoadsAsBitmapFontWithEveryPrintableAsciiAndLatin1Glyph) {
  gui::IGUIFont* font = _gui->getFont("images/hud.xml");
  ASSERT_NE(font, nullptr);
  ASSERT_NE(font, _gui->getBuiltInFont());
  // The cast below is only valid for a bitmap font, so a different type has to end the test here.
  ASSERT_EQ(font->getType(), gui::EGFT_BITMAP);
  gui::IGUIFontBitmap* bitmap = static_cast<gui::IGUIFontBitmap*>(font);
  ASSERT_EQ(bitmap->getSpriteBank()->getTextureCount(), 1u);
  EXPECT_NE(bitmap->getSpriteBank()->getTexture(0), nullptr) << "the page image did not load";

  std::set<u32> sprites;
  int characters = 0;
  for (wchar_t c = 0x20; c <= 0xff; ++c) {
    // Skips the control codes 0x7f to 0x9f, which have no glyph; 95 ASCII and 96 Latin-1
    // characters remain, 191 in all.
    if (c > 0x7e && c < 0xa0)
      continue;
    const wchar_t text[2] = {c, 0};
    // A character the font lacks gets the sprite of its fallback glyph, which the set already
    // holds or counts once, so two missing characters leave at most 190 sprites for 191
    // characters.
    sprites.insert(bitmap->getSpriteNoFromChar(text));
    ++characters;
  }
  EXPECT_EQ(sprites.size(), static_cast<size_t>(characters)) << "some characters fall back to another glyph";

  // A legible size for 800 x 600, proportional widths.
  const core::dimension2du line = font->getDimension(L"Hg\u00c9");
  EXPECT_GE(line.Height, 14u);
  EXPECT_LE(line.Height, 24u);
  // A fixed-width font would fail here, as both letters would measure the same.
  EXPECT_GT(font->getDimension(L"W").Width, 2 * font->getDimension(L"i").Width);
  EXPECT_GT(font->getDimension(L"\u00e9").Width, 0u);
}

TEST_F(FontTest, PageHasAntialiasedAlphaOnATransparentBackground) {
  video::IImage* page = _driver->createImageFromFile("images/hud0.png");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getColorFormat(), video::ECF_A8R8G8B8);
  int clear = 0, partial = 0, solid = 0;
  const core::dimension2du size = page->getDimension();
  for (u32 y = 0; y < size.Height; ++y)
    for (u32 x = 0; x < size.Width; ++x) {
      const u32 a = page->getPixel(x, y).getAlpha();
      (a == 0 ? clear : a == 255 ? solid : partial)++;
    }
  // The caller owns the reference from createImageFromFile; only the counts are needed from here
  // on.
  page->drop();
  // More than half of the page must be fully transparent.
  EXPECT_GT(clear, solid + partial);
  EXPECT_GT(solid, 500);
  EXPECT_GT(partial, 500);
}

} // namespace
