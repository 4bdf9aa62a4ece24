/*
 * Reads pixels straight from OpenGL into an image created by the driver. Both captures check the
 * driver type before any OpenGL call, then share one reader, which works on whichever framebuffer
 * is bound at that moment.
 */
#include "corvane/video/BackBuffer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <IVideoDriver.h>

#include <algorithm>
#include <vector>

namespace cvn {

namespace {

//! Reads the bound framebuffer's buffer; OpenGL's rows run bottom up.
irr::video::IImage* readPixels(irr::video::IVideoDriver* driver, const irr::core::dimension2du& size, GLenum buffer) {
  const irr::u32 pitch = size.Width * 4;
  std::vector<unsigned char> pixels(pitch * size.Height);
  glReadBuffer(buffer);
  // Rows must arrive unpadded to fit the vector: with an alignment of 8, a row 3 pixels wide would
  // take 16 bytes instead of 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.Width, size.Height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());

  irr::video::IImage* image = driver->createImage(irr::video::ECF_A8R8G8B8, size);
  unsigned char* out = static_cast<unsigned char*>(image->lock());
  // With 3 rows, image row 0 takes OpenGL's row 2. The image's own pitch may exceed the packed
  // one.
  for (irr::u32 y = 0; y < size.Height; ++y)
    std::copy_n(&pixels[(size.Height - 1 - y) * pitch], pitch, out + y * image->getPitch());
  image->unlock();
  return image;
}

bool isOpenGL(irr::video::IVideoDriver* driver) { return driver && driver->getDriverType() == irr::video::EDT_OPENGL; }

} // namespace

irr::video::IImage* captureBackBuffer(irr::video::IVideoDriver* driver) {
  return isOpenGL(driver) ? readPixels(driver, driver->getScreenSize(), GL_BACK) : nullptr;
}

irr::video::IImage* captureRenderTarget(irr::video::IVideoDriver* driver, irr::video::ITexture* target) {
  if (!isOpenGL(driver) || !target)
    return nullptr;
  // The target stays bound after the call.
  driver->setRenderTarget(target, false, false);
  return readPixels(driver, target->getSize(), GL_COLOR_ATTACHMENT0);
}

} // namespace cvn
