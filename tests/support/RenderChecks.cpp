/*
 * Helps rendering tests find the shaders, read back what was drawn and measure how far two
 * pictures differ. The comparisons walk both images pixel by pixel and reduce each pixel to the
 * largest of its red, green and blue differences; alpha is not compared. The working directory is
 * shared by the whole process, so useShaderData has to run before anything opens a shader by its
 * relative path.
 */
#include "support/RenderChecks.h"

#include "corvane/video/BackBuffer.h"

#include <IVideoDriver.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace test {

namespace {
bool shadersInWorkingDirectory() { return std::ifstream("shaders/default.vert.glsl").good(); }
} // namespace

bool useShaderData() {
  if (shadersInWorkingDirectory())
    return true;
  const std::string sourceData = std::string(IVROMEL_SOURCE_DIR) + "/data";
  // A successful chdir does not prove that the shaders are there, so they are looked for again;
  // the directory stays changed even when this returns false.
  return chdir(sourceData.c_str()) == 0 && shadersInWorkingDirectory();
}

irr::video::IImage* readRenderTarget(irr::video::IVideoDriver* driver, irr::video::ITexture* target) {
  return cvn::captureRenderTarget(driver, target);
}

unsigned maxColourDifference(irr::video::IImage* a, irr::video::IImage* b) {
  const irr::core::dimension2du size = a->getDimension();
  // 256 is one more than two 8-bit channels can differ, so a limit of up to 255 also rejects a
  // size mismatch.
  if (size != b->getDimension())
    return 256;
  unsigned worst = 0;
  for (unsigned y = 0; y < size.Height; ++y)
    for (unsigned x = 0; x < size.Width; ++x) {
      const irr::video::SColor p = a->getPixel(x, y);
      const irr::video::SColor q = b->getPixel(x, y);
      // The channels are unsigned: without the casts to int, 10 - 20 would wrap to a huge number
      // instead of giving 10.
      worst = std::max({worst, static_cast<unsigned>(std::abs(int(p.getRed()) - int(q.getRed()))),
                        static_cast<unsigned>(std::abs(int(p.getGreen()) - int(q.getGreen()))),
                        static_cast<unsigned>(std::abs(int(p.getBlue()) - int(q.getBlue())))});
    }
  return worst;
}

SPictureDifference comparePictures(irr::video::IImage* a, irr::video::IImage* b, unsigned threshold) {
  SPictureDifference d;
  const irr::core::dimension2du size = a->getDimension();
  d.SameSize = size == b->getDimension();
  // Leaving here on an empty picture avoids dividing by zero below; two empty pictures count as
  // the same size with no difference.
  if (!d.SameSize || size.getArea() == 0)
    return d;
  unsigned long long sum = 0, over = 0;
  for (unsigned y = 0; y < size.Height; ++y)
    for (unsigned x = 0; x < size.Width; ++x) {
      const irr::video::SColor p = a->getPixel(x, y);
      const irr::video::SColor q = b->getPixel(x, y);
      const unsigned worst = std::max({static_cast<unsigned>(std::abs(int(p.getRed()) - int(q.getRed()))),
                                       static_cast<unsigned>(std::abs(int(p.getGreen()) - int(q.getGreen()))),
                                       static_cast<unsigned>(std::abs(int(p.getBlue()) - int(q.getBlue())))});
      sum += worst;
      // Strictly greater: with a threshold of 8, a difference of 8 is not counted and 9 is.
      over += worst > threshold ? 1 : 0;
      d.Max = std::max(d.Max, worst);
    }
  // Pixels differing by 0, 0, 4 and 12 with a threshold of 8 give Mean 4, Max 12 and Over 0.25.
  d.Mean = static_cast<double>(sum) / size.getArea();
  d.Over = static_cast<double>(over) / size.getArea();
  return d;
}

std::string SPictureDifference::describe() const {
  if (!SameSize)
    return "sizes differ";
  char text[128];
  std::snprintf(text, sizeof text, "mean %.3f, max %u, %.3f %% of pixels over the threshold", Mean, Max, Over * 100.0);
  return text;
}

bool savePicture(irr::video::IVideoDriver* driver, irr::video::IImage* image, const char* path) {
  return driver->writeImageToFile(image, path);
}

} // namespace test
