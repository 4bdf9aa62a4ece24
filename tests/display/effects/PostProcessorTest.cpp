#include "effects/CBlurShader.h"
#include "effects/CPostProcessor.h"

#include "corvane/logging/ELogLevel.h"
#include "support/DamagedFiles.h"
#include "support/DeviceFixtures.h"
#include "support/RenderChecks.h"
#include "support/ScratchFolder.h"

#include <IMaterialRendererServices.h>
#include <IVideoDriver.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace irr;

namespace {

const video::SColor black(255, 0, 0, 0);
const video::SColor white(255, 255, 255, 255);
const video::SColor red(255, 255, 0, 0);
const video::SColor green(255, 0, 255, 0);
const video::SColor blue(255, 0, 0, 255);

//! A sharp picture: a white block, a one-pixel red line, a green band along the
//! left border and a blue block in the bottom-right corner.
struct SPatternPart {
  // The lower-right corner is exclusive: from x = 500 to 501 is a single column. patternImage and
  // drawPattern both depend on this to agree pixel for pixel.
  core::recti Area;
  video::SColor Colour;
};
// The parts reach as far as 800 x 600 and do not overlap, so the order of drawing does not matter.
// Two of them touch the borders, where a blur that wrapped round would show.
const std::array<SPatternPart, 4> pattern{{
    {core::recti(100, 60, 300, 200), white},
    {core::recti(500, 100, 501, 500), red},
    {core::recti(0, 0, 4, 600), green},
    {core::recti(600, 520, 800, 600), blue},
}};

// The caller owns the image; the tests hand it to keep.
video::IImage* patternImage(video::IVideoDriver* driver, const core::dimension2du& size) {
  video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, size);
  image->fill(black);
  for (const SPatternPart& part : pattern)
    for (s32 y = part.Area.UpperLeftCorner.Y; y < part.Area.LowerRightCorner.Y; ++y)
      for (s32 x = part.Area.UpperLeftCorner.X; x < part.Area.LowerRightCorner.X; ++x)
        image->setPixel(x, y, part.Colour);
  return image;
}

void drawPattern(video::IVideoDriver* driver, video::ITexture* target) {
  // Leaves target bound as the render target, so a caller that wants the screen next has to set it
  // back.
  driver->setRenderTarget(target, true, true, black);
  for (const SPatternPart& part : pattern)
    driver->draw2DRectangle(part.Colour, part.Area);
}

//! One pass of the blur the shaders are meant to compute: 9 binomial taps
//! along (dx, dy), edges repeated, the result rounded to 8 bits.
video::IImage* referencePass(video::IVideoDriver* driver, video::IImage* from, int dx, int dy) {
  // The twelfth binomial row without its two outermost values on each side. The nine left add up
  // to 4096 - 2 * (1 + 12) = 4070, the divisor below, so an evenly coloured area keeps its colour.
  static const int weights[9] = {66, 220, 495, 792, 924, 792, 495, 220, 66};
  const core::dimension2du size = from->getDimension();
  const int w = static_cast<int>(size.Width), h = static_cast<int>(size.Height);
  video::IImage* to = driver->createImage(video::ECF_A8R8G8B8, size);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double sum[3] = {0, 0, 0};
      for (int k = -4; k <= 4; ++k) {
        // Clamping repeats the border pixel: at x = 0 the four taps to the left all read column 0.
        const int sx = std::clamp(x + k * dx, 0, w - 1), sy = std::clamp(y + k * dy, 0, h - 1);
        const video::SColor c = from->getPixel(sx, sy);
        sum[0] += weights[k + 4] * c.getRed();
        sum[1] += weights[k + 4] * c.getGreen();
        sum[2] += weights[k + 4] * c.getBlue();
      }
      to->setPixel(
          x, y,
          video::SColor(255, std::lround(sum[0] / 4070.0), std::lround(sum[1] / 4070.0), std::lround(sum[2] / 4070.0)));
    }
  return to;
}

class PostProcessorTest : public test::GLDeviceTest {
protected:
  void SetUp() override {
    GLDeviceTest::SetUp();
    ASSERT_TRUE(test::useShaderData()) << "shaders/ found neither in the data folder nor in the sources";
  }

  void TearDown() override {
    // Images go before the base class tears down the device whose driver made them.
    for (video::IImage* image : _images)
      image->drop();
    GLDeviceTest::TearDown();
  }

  // Takes over the caller's reference. The image stays usable until TearDown drops it, so a test
  // must not drop it itself.
  video::IImage* keep(video::IImage* image) {
    _images.push_back(image);
    return image;
  }

  std::vector<video::IImage*> _images;
};

TEST_F(PostProcessorTest, SetupReportsTheFeaturesItNeeds) {
  struct SCase {
    const char* Name;
    std::vector<video::E_VIDEO_DRIVER_FEATURE> Disabled;
    bool Result;
    // Compared as the exact text. The last case shows that the report keeps the line of the check
    // that passed before the one that failed.
    const char* Report;
  };
  const SCase cases[] = {
      {"all features", {}, true, "GLSL supported.\nRender To Target supported.\n"},
      {"no GLSL", {video::EVDF_ARB_GLSL}, false, "GLSL not supported. Aborting...\n"},
      {"no render targets",
       {video::EVDF_RENDER_TO_TARGET},
       false,
       "GLSL supported.\nRender to target not supported. Aborting...\n"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    video::IVideoDriver* driver = _driver;
    // Both features are set in every round, not just the disabled ones, because passing false
    // switches on again what an earlier case had switched off.
    for (video::E_VIDEO_DRIVER_FEATURE f : {video::EVDF_ARB_GLSL, video::EVDF_RENDER_TO_TARGET})
      driver->disableFeature(f, std::find(c.Disabled.begin(), c.Disabled.end(), f) != c.Disabled.end());
    // Counts are taken relative to this point, since the driver already holds materials and
    // textures of its own and of earlier rounds.
    const u32 materialsBefore = driver->getMaterialRendererCount();
    const u32 texturesBefore = driver->getTextureCount();

    CPostProcessor processor;
    core::stringc report;
    EXPECT_EQ(processor.setup(driver, report), c.Result);
    EXPECT_STREQ(report.c_str(), c.Report);

    if (c.Result) {
      EXPECT_EQ(driver->getTextureCount(), texturesBefore + 2);
      for (const char* name : {"Screen RTT", "TempRTT0"}) {
        video::ITexture* target = driver->findTexture(name);
        ASSERT_NE(target, nullptr) << name;
        EXPECT_TRUE(target->isRenderTarget()) << name;
        EXPECT_EQ(target->getSize(), driver->getScreenSize()) << name;
      }
      // The blur materials are built by the first blur, once.
      EXPECT_EQ(driver->getMaterialRendererCount(), materialsBefore);
      video::ITexture* screen = driver->findTexture("Screen RTT");
      driver->beginScene(true, true, black);
      processor.applyBlur(screen, screen);
      EXPECT_EQ(driver->getMaterialRendererCount(), materialsBefore + 2);
      processor.applyBlur(screen, screen);
      // The blur leaves a texture bound, and drawBlurred is meant for the screen here. The count
      // after it shows that this route shares the two materials built earlier.
      driver->setRenderTarget(nullptr);
      processor.drawBlurred(screen);
      driver->endScene();
      EXPECT_EQ(driver->getMaterialRendererCount(), materialsBefore + 2);
    } else {
      // A refused setup must leave nothing behind, even when GLSL was accepted and only the render
      // targets were missing.
      EXPECT_EQ(driver->getMaterialRendererCount(), materialsBefore);
      EXPECT_EQ(driver->getTextureCount(), texturesBefore);
    }
  }
}

class PostProcessorBlurTest : public PostProcessorTest {
protected:
  void SetUp() override {
    PostProcessorTest::SetUp();
    core::stringc report;
    ASSERT_TRUE(_processor.setup(_driver, report)) << report.c_str();
    // A target besides the processor's own two, so the tests can draw and blur without touching
    // its working textures. The driver owns it.
    _target = _driver->addRenderTargetTexture(_driver->getScreenSize(), "blur target");
    ASSERT_NE(_target, nullptr);
  }

  CPostProcessor _processor;
  video::ITexture* _target = nullptr;
};

TEST_F(PostProcessorBlurTest, BlursASharpPictureWithTheGaussianKernel) {
  struct SCase {
    const char* Name;
    // InPlace makes source and target the same texture; FromImage uploads the pattern instead of
    // drawing it and takes precedence over InPlace when the source is chosen.
    bool InPlace;
    bool FromImage;
  };
  const SCase cases[] = {
      {"render target in place", true, false},
      {"render target into another", false, false},
      {"ordinary texture into a render target", false, true},
  };
  video::IImage* sharp = keep(patternImage(_driver, _driver->getScreenSize()));
  // The order matters because each pass rounds to 8 bits, and because the horizontal result is
  // itself compared with the processor's intermediate texture.
  video::IImage* horizontal = keep(referencePass(_driver, sharp, 1, 0));
  video::IImage* expected = keep(referencePass(_driver, horizontal, 0, 1));

  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    _driver->beginScene(true, true, black);
    video::ITexture* source = nullptr;
    if (c.FromImage) {
      source = _driver->addTexture("sharp picture", sharp);
    } else {
      source = c.InPlace ? _target : _driver->addRenderTargetTexture(_driver->getScreenSize(), "sharp target");
      drawPattern(_driver, source);
      video::IImage* drawn = keep(test::readRenderTarget(_driver, source));
      // Checked before the blur, so that a drawing fault is not mistaken for a blur fault.
      ASSERT_EQ(test::maxColourDifference(drawn, sharp), 0u) << "the pattern itself is drawn wrong";
    }

    _processor.applyBlur(source, _target);
    video::IImage* blurred = keep(test::readRenderTarget(_driver, _target));
    // The first pass lands in this texture, which is what lets source and target be the same. It
    // has to be read before another blur overwrites it.
    video::IImage* intermediate = keep(test::readRenderTarget(_driver, _driver->findTexture("TempRTT0")));
    _driver->setRenderTarget(nullptr);
    _driver->endScene();

    // The edge of the white block is soft: a ramp across its left side, both
    // ways away from the edge, and the same across its top.
    const std::array<unsigned, 6> ramp = {blurred->getPixel(95, 130).getRed(),  blurred->getPixel(97, 130).getRed(),
                                          blurred->getPixel(99, 130).getRed(),  blurred->getPixel(100, 130).getRed(),
                                          blurred->getPixel(102, 130).getRed(), blurred->getPixel(104, 130).getRed()};
    // The block starts at x = 100. At 95 no tap reaches it, giving 0; at 97 two do, giving 255 *
    // (220 + 66) / 4070 = 18.
    EXPECT_LT(ramp[0], 5u);
    EXPECT_TRUE(std::is_sorted(ramp.begin(), ramp.end()));
    // At 99 four taps are inside: 255 * 1573 / 4070 is about 99. At 100 the centre tap joins them
    // and the value is about 156, so the two bounds enclose the middle of the ramp.
    EXPECT_GT(ramp[2], 40u);
    EXPECT_LT(ramp[3], 215u);
    // From 104 on even the leftmost tap is inside the block, so the full 255 is expected.
    EXPECT_GT(ramp[5], 250u);
    // One pixel above the top edge matches one pixel left of the side, which holds only if both
    // passes use the same weights. Both points are far enough from the corners for the other pass
    // to change nothing.
    EXPECT_EQ(blurred->getPixel(130, 59).getRed(), blurred->getPixel(99, 130).getRed());
    // Nothing wraps round the borders of the image.
    EXPECT_EQ(blurred->getPixel(799, 300).getGreen(), 0u);
    // The blue block touches the bottom border, so taps wrapping above row 0 would land in it.
    EXPECT_EQ(blurred->getPixel(700, 0).getBlue(), 0u);
    // Three levels of slack allow for the GPU's own sampling and rounding in two passes.
    EXPECT_LE(test::maxColourDifference(blurred, expected), 3u);
    EXPECT_LE(test::maxColourDifference(intermediate, horizontal), 3u) << "the first pass is the horizontal one";
    // HasFailure covers the whole test, so once a case has failed the later ones save their
    // pictures too. The file stem is the index of the case, taken from the position of c in the
    // array.
    if (HasFailure()) {
      const std::string stem = (test::pictureFolder("blur") / std::to_string(&c - cases)).string();
      test::savePicture(_driver, blurred, (stem + ".png").c_str());
      test::savePicture(_driver, expected, (stem + "-expected.png").c_str());
      ADD_FAILURE() << "pictures saved as " << stem << ".png and " << stem << "-expected.png";
    }
  }
}

TEST_F(PostProcessorBlurTest, DrawsATextureOverTheScreenPixelForPixel) {
  // A screen-sized render target, and an ordinary texture larger than the
  // screen of which only the top-left screen-sized part is shown, unscaled.
  const core::dimension2du screen = _driver->getScreenSize();
  video::IImage* sharp = keep(patternImage(_driver, screen));
  video::IImage* large = keep(_driver->createImage(video::ECF_A8R8G8B8, {1024, 1024}));
  // Magenta marks the area beyond the screen-sized part: if the texture were scaled or shifted, it
  // would show up in the comparison.
  large->fill(video::SColor(255, 255, 0, 255));
  sharp->copyTo(large);
  _driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
  video::ITexture* largeTexture = _driver->addTexture("large picture", large);
  // Guards the premise of the test: had the driver resized the texture, its pixels would no longer
  // match the screen's one to one.
  ASSERT_EQ(largeTexture->getSize(), core::dimension2du(1024, 1024));

  for (video::ITexture* texture : {_target, largeTexture}) {
    SCOPED_TRACE(texture->getName().getPath().c_str());
    // Dark grey rather than black, so a spot the drawing missed differs from the pattern's black
    // ground.
    _driver->beginScene(true, true, video::SColor(255, 40, 40, 40));
    if (texture == _target)
      drawPattern(_driver, _target);
    // Needed after drawPattern, which leaves the texture bound; otherwise the target would be
    // drawn into itself.
    _driver->setRenderTarget(nullptr);
    _processor.drawFullScreen(texture);
    video::IImage* shown = keep(test::readBackBuffer(_driver));
    _driver->endScene();
    EXPECT_EQ(test::maxColourDifference(shown, sharp), 0u);
  }
}

TEST_F(PostProcessorBlurTest, BlursStraightOntoTheScreenAsIntoATexture) {
  video::ITexture* blurredTarget = _driver->addRenderTargetTexture(_driver->getScreenSize(), "blurred");
  _driver->beginScene(true, true, black);
  drawPattern(_driver, _target);
  _processor.applyBlur(_target, blurredTarget);
  video::IImage* intoTexture = keep(test::readRenderTarget(_driver, blurredTarget));
  // Returns to the screen and clears it to grey, so that what is read back must come from
  // drawBlurred.
  _driver->setRenderTarget(nullptr, true, true, video::SColor(255, 40, 40, 40));
  _processor.drawBlurred(_target);
  video::IImage* onScreen = keep(test::readBackBuffer(_driver));
  _driver->endScene();
  // Both routes run the same passes and differ only in where the last one lands, so the tolerance
  // is tighter than against the CPU reference.
  EXPECT_LE(test::maxColourDifference(onScreen, intoTexture), 1u);
  // By the reference weights this pixel, just left of the white block, is about 99; a plain copy
  // would leave it at 0.
  EXPECT_GT(onScreen->getPixel(99, 130).getRed(), 40u) << "blurred, not copied";
  EXPECT_LT(onScreen->getPixel(99, 130).getRed(), 215u);
}

TEST_F(PostProcessorBlurTest, AfterAFailedSetupTheImageOperationsDoNothing) {
  // Switched off after the fixture has set up its own processor, so only the one below sees the
  // feature missing.
  _driver->disableFeature(video::EVDF_ARB_GLSL);
  CPostProcessor unusable;
  core::stringc report;
  ASSERT_FALSE(unusable.setup(_driver, report));

  _driver->beginScene(true, true, video::SColor(255, 40, 40, 40));
  drawPattern(_driver, _target);
  unusable.applyBlur(_target, _target);
  video::IImage* after = keep(test::readRenderTarget(_driver, _target));
  _driver->setRenderTarget(nullptr, true, true, video::SColor(255, 40, 40, 40));
  unusable.drawFullScreen(_target);
  unusable.drawBlurred(_target);
  video::IImage* screen = keep(test::readBackBuffer(_driver));
  _driver->endScene();

  EXPECT_EQ(test::maxColourDifference(after, keep(patternImage(_driver, _target->getSize()))), 0u);
  // 41 is one above the grey of the clear, so the untouched background does not count as lit.
  EXPECT_EQ(test::countLitPixels(screen, 41), 0u);
}

TEST_F(PostProcessorBlurTest, BlurShadersThatCannotBeBuiltAreReportedAndSkipped) {
  // Files that are missing or damaged are found by the set-up; a shader that
  // does not compile only by the first blur, which builds the materials.
  struct SCase {
    const char* Name;
    const char* File;
    // A single line break is not the same case as an empty string: the file then exists but is
    // reported as empty.
    std::string Content; // none: the file is removed
    bool FoundBySetup;
    // The vertex shader is shared by both passes, so breaking it yields two lines, while damage to
    // one fragment shader yields one.
    const char* Report;
    const char* Error;
  };
  const SCase cases[] = {
      {"missing", "shaders/BlurHP.perso.glsl", "", true,
       "Could not build the horizontal blur from shaders/default.vert.glsl and shaders/BlurHP.perso.glsl.\n",
       "Data file [shaders/BlurHP.perso.glsl] is missing"},
      {"empty", "shaders/BlurVP.perso.glsl", "\n", true,
       "Could not build the vertical blur from shaders/default.vert.glsl and shaders/BlurVP.perso.glsl.\n",
       "Data file [shaders/BlurVP.perso.glsl] is damaged: empty"},
      {"not compiling", "shaders/default.vert.glsl", "void main() { gl_Position = ; }\n", false,
       "Could not build the horizontal blur from shaders/default.vert.glsl and shaders/BlurHP.perso.glsl.\n"
       "Could not build the vertical blur from shaders/default.vert.glsl and shaders/BlurVP.perso.glsl.\n",
       "Shader files [shaders/default.vert.glsl] and [shaders/BlurHP.perso.glsl] could not be built into a material "
       "by the video driver"},
  };
  const std::string shaders = std::string(IVROMEL_SOURCE_DIR) + "/data/shaders/";
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    test::CScratchFolder scratch;
    // Each case starts from whole copies of the three shaders, so the damage done for the previous
    // one does not carry over.
    for (const char* name : {"default.vert.glsl", "BlurHP.perso.glsl", "BlurVP.perso.glsl"})
      ASSERT_TRUE(test::writeBytes(std::string("shaders/") + name, test::readBytes(shaders + name)));
    if (c.Content.empty())
      std::filesystem::remove(c.File);
    else
      ASSERT_TRUE(test::writeBytes(c.File, std::vector<std::uint8_t>(c.Content.begin(), c.Content.end())));
    clearLog();

    CPostProcessor processor;
    core::stringc report;
    // A shader that does not compile still lets setup succeed with just the two feature lines,
    // because nothing has been compiled yet.
    EXPECT_EQ(processor.setup(_driver, report), !c.FoundBySetup);
    const std::string features = "GLSL supported.\nRender To Target supported.\n";
    EXPECT_EQ(std::string(report.c_str()), c.FoundBySetup ? features + c.Report : features);
    EXPECT_EQ(logged(cvn::Error, c.Error), c.FoundBySetup) << testing::PrintToString(texts(cvn::Error));

    // The blur is skipped; drawing a texture over the screen needs no shader and still works.
    _driver->beginScene(true, true, black);
    drawPattern(_driver, _target);
    processor.applyBlur(_target, _target);
    EXPECT_TRUE(logged(cvn::Error, c.Error)) << testing::PrintToString(texts(cvn::Error));
    // The report text reaches the log only when the first blur finds the problem. When setup finds
    // it, the text is handed back through the report argument instead.
    EXPECT_EQ(logged(cvn::Error, c.Report), !c.FoundBySetup);
    // Reported once: the next blurs try no more.
    const size_t errors = texts(cvn::Error).size();
    processor.applyBlur(_target, _target);
    processor.drawBlurred(_target);
    // Bound without clearing colour or depth, so the pattern survives to be read back.
    _driver->setRenderTarget(_target, false, false);
    EXPECT_EQ(texts(cvn::Error).size(), errors);
    video::IImage* after = keep(test::readRenderTarget(_driver, _target));
    _driver->setRenderTarget(nullptr, true, true, black);
    processor.drawFullScreen(_target);
    video::IImage* shown = keep(test::readBackBuffer(_driver));
    _driver->endScene();
    video::IImage* sharp = keep(patternImage(_driver, _target->getSize()));
    EXPECT_EQ(test::maxColourDifference(after, sharp), 0u);
    EXPECT_EQ(test::maxColourDifference(shown, sharp), 0u);
  }
}

//! Records the constants a callback sets, against a real driver.
class CRecordingServices : public video::IMaterialRendererServices {
public:
  explicit CRecordingServices(video::IVideoDriver* driver) : _driver(driver) {}

  void setBasicRenderStates(const video::SMaterial&, const video::SMaterial&, bool) override {}
  bool setVertexShaderConstant(const c8* name, const f32*, int) override { return other(name); }
  bool setVertexShaderConstant(const c8* name, const bool*, int) override { return other(name); }
  bool setVertexShaderConstant(const c8* name, const s32*, int) override { return other(name); }
  void setVertexShaderConstant(const f32*, s32, s32) override { other("vertex register"); }
  bool setPixelShaderConstant(const c8* name, const f32* floats, int count) override {
    // The values are copied, because the pointer belongs to the callback and need not outlive the
    // call.
    Floats.emplace_back(name, std::vector<f32>(floats, floats + count));
    return true;
  }
  bool setPixelShaderConstant(const c8* name, const bool*, int) override { return other(name); }
  bool setPixelShaderConstant(const c8* name, const s32*, int) override { return other(name); }
  void setPixelShaderConstant(const f32*, s32, s32) override { other("pixel register"); }
  video::IVideoDriver* getVideoDriver() override { return _driver; }

  // Kept in the order of the calls, so a comparison with a list checks the order as well as names
  // and values.
  std::vector<std::pair<std::string, std::vector<f32>>> Floats;
  std::vector<std::string> Others;

private:
  // Notes the use of a setter the test does not expect and answers true, so the callback carries
  // on as if the constant had been set.
  bool other(const c8* name) {
    Others.push_back(name);
    return true;
  }
  video::IVideoDriver* _driver;
};

class BlurShaderTest : public test::GLDeviceTest {
protected:
  // Deliberately unlike the 800 x 600 target of the test: a callback that used the window size
  // would give 1 / 480 and 1 / 640 and be caught.
  BlurShaderTest() { _windowSize = {640, 480}; }
};

TEST_F(BlurShaderTest, GivesTheTexelSizeOfTheRenderTargetBeingDrawn) {
  video::ITexture* target = _driver->addRenderTargetTexture({800, 600}, "constants target");
  ASSERT_NE(target, nullptr);
  CRecordingServices services(_driver);
  CBlurShader* callback = new CBlurShader();

  _driver->beginScene();
  _driver->setRenderTarget(target);
  // Called by hand while the target is bound, in place of the driver calling it during a draw.
  callback->OnSetConstants(&services, 0);
  _driver->setRenderTarget(nullptr);
  _driver->endScene();
  // Releases the reference that new created; reference-counted library objects are dropped, not
  // deleted.
  callback->drop();

  // The vertical step follows from the height, 1 / 600, and the horizontal one from the width, 1 /
  // 800. The comparison is exact, without a tolerance.
  const std::vector<std::pair<std::string, std::vector<f32>>> expected = {
      {"RTScene", {0.f}}, {"vBlurDelta", {1.f / 600.f}}, {"hBlurDelta", {1.f / 800.f}}};
  EXPECT_EQ(services.Floats, expected);
  EXPECT_TRUE(services.Others.empty());
}

} // namespace
