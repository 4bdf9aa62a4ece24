// The GUI font and the level's life-bar material, drawn on the OpenGL driver.
#include "corvane/data/CheckedLoad.h"
#include "Pictures.h"
#include "support/DeviceFixtures.h"

#include <gtest/gtest.h>
#include <IGPUProgrammingServices.h>
#include <IGUIFont.h>
#include <IVideoDriver.h>

using namespace irr;

namespace {

// Draws straight to the OpenGL driver and checks the pixels that come out, first for text in the
// HUD font, then for a quad with the life-bar shaders. Both tests read the back buffer before
// endScene, which presents the frame, and leave a picture of it. The text is judged by counting
// pixels inside its measured rectangle, the quad by comparing chosen points with the source image.
class HudRenderTest : public test::GLDeviceTest {};

// The font as the game loads it: checked, and handed to the library written again.
TEST_F(HudRenderTest, FontDrawsGlyphsThroughItsAlphaOnly) {
  gui::IGUIFont* font = cvn::checkedFont(_gui, "images/hud.xml");
  ASSERT_NE(font, nullptr);
  // The built-in font would draw readable text too, so the counts below could pass without the HUD
  // font.
  ASSERT_NE(font, _gui->getBuiltInFont());
  const wchar_t* text = L"Ivromel rocks your soul \u00e9\u00e0\u00e7 \u00c9\u00d6\u00df \u00a9";
  const core::dimension2du dim = font->getDimension(text);
  const core::recti where(20, 20, 20 + static_cast<s32>(dim.Width), 20 + static_cast<s32>(dim.Height));
  const video::SColor background(255, 160, 20, 20);

  _device->run();
  _driver->beginScene(true, true, background);
  font->draw(text, where, video::SColor(255, 255, 255, 255));
  video::IImage* picture = test::readBackBuffer(_driver);
  _driver->endScene();
  _driver->writeImageToFile(picture, assets::picturePath("font.png").c_str());

  u32 untouched = 0, white = 0, total = 0;
  for (s32 y = where.UpperLeftCorner.Y; y < where.LowerRightCorner.Y; ++y)
    for (s32 x = where.UpperLeftCorner.X; x < where.LowerRightCorner.X; ++x) {
      const video::SColor c = picture->getPixel(static_cast<u32>(x), static_cast<u32>(y));
      ++total;
      if (assets::colourDistance(c, background) < 8)
        ++untouched;
      // Only pixels almost fully covered by a letter count: one blended half and half with the
      // background has a green of about (255 + 20) / 2 = 137 and is left out.
      if (c.getRed() > 230 && c.getGreen() > 230 && c.getBlue() > 230)
        ++white;
    }
  // Glyph cells are transparent around the letters: most of the line keeps the background.
  EXPECT_GT(untouched, total / 2);
  EXPECT_GT(white, 150u);
  // Nothing is drawn outside the text's own dimension.
  const core::recti drawn = assets::silhouette(picture, background).Box;
  // Two opposite corners inside are enough for the whole box. If nothing was drawn, the box stays
  // at (0, 0), outside a rectangle that starts at (20, 20).
  EXPECT_TRUE(where.isPointInside(drawn.UpperLeftCorner) && where.isPointInside(drawn.LowerRightCorner));
  picture->drop();
}

TEST_F(HudRenderTest, LifeBarMaterialDrawsItsTexture) {
  video::IGPUProgrammingServices* gpu = _driver->getGPUProgrammingServices();
  ASSERT_NE(gpu, nullptr);
  // The null callback means no constants are set from here, so a sampler uniform keeps GLSL's
  // default of 0, the layer the bar is put on.
  const s32 material = gpu->addHighLevelShaderMaterialFromFiles("shaders/motion_blur.vert", "main", video::EVST_VS_1_1,
                                                                "shaders/lifebar.glsl.frag", "main", video::EPST_PS_1_1,
                                                                nullptr, video::EMT_SOLID, 0, video::EGSL_DEFAULT);
  ASSERT_GE(material, 0) << "the life-bar shaders did not compile";
  video::ITexture* bar = _driver->getTexture("images/hud/lifebar.png");
  ASSERT_NE(bar, nullptr);
  video::IImage* expected = _driver->createImageFromFile("images/hud/lifebar.png");
  ASSERT_NE(expected, nullptr);

  // A quad over the whole screen in clip space, texture upright.
  const video::SColor white(255, 255, 255, 255);
  video::S3DVertex quad[4] = {{-1, 1, 0, 0, 0, -1, white, 0, 0},
                              {1, 1, 0, 0, 0, -1, white, 1, 0},
                              {1, -1, 0, 0, 0, -1, white, 1, 1},
                              {-1, -1, 0, 0, 0, -1, white, 0, 1}};
  const u16 indices[6] = {0, 1, 2, 0, 2, 3};
  video::SMaterial m;
  m.MaterialType = static_cast<video::E_MATERIAL_TYPE>(material);
  m.setTexture(0, bar);
  m.Lighting = false;
  m.BackfaceCulling = false;
  m.ZBuffer = video::ECFN_ALWAYS;

  _device->run();
  _driver->beginScene(true, true, video::SColor(255, 0, 0, 255));
  _driver->setTransform(video::ETS_PROJECTION, core::IdentityMatrix);
  _driver->setTransform(video::ETS_VIEW, core::IdentityMatrix);
  _driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
  _driver->setMaterial(m);
  _driver->drawIndexedTriangleList(quad, 4, indices, 2);
  video::IImage* picture = test::readBackBuffer(_driver);
  _driver->endScene();
  _driver->writeImageToFile(picture, assets::picturePath("lifebar-material.png").c_str());

  // Sample the middle of texels: gauge segments from red to green, the dark panel.
  const u32 texels[][2] = {{20, 16}, {128, 16}, {230, 16}, {128, 5}, {250, 16}};
  const core::dimension2du screen = picture->getDimension();
  for (const auto& t : texels) {
    // Maps the middle of a texel of a 256 by 32 image to the screen; the doubled numerator keeps
    // the half texel in whole numbers. On a screen 800 wide, texel 20 gives 41 * 800 / 512 = 64,
    // within its span of 62.5 to 65.6.
    const u32 x = (2 * t[0] + 1) * screen.Width / 512, y = (2 * t[1] + 1) * screen.Height / 64;
    EXPECT_LT(assets::colourDistance(picture->getPixel(x, y), expected->getPixel(t[0], t[1])), 40u)
        << "texel " << t[0] << ", " << t[1];
  }
  expected->drop();
  picture->drop();
}

} // namespace
