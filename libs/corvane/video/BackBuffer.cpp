#include "corvane/video/BackBuffer.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace cvn {

irr::video::IImage* captureBackBuffer(irr::video::IVideoDriver* driver) {
  if (!driver || driver->getDriverType() != irr::video::EDT_OPENGL)
    return nullptr;
  const irr::core::dimension2du size = driver->getScreenSize();
  const irr::u32 pitch = size.Width * 4;
  std::vector<unsigned char> pixels(pitch * size.Height);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.Width, size.Height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());

  irr::video::IImage* image = driver->createImage(irr::video::ECF_A8R8G8B8, size);
  unsigned char* out = static_cast<unsigned char*>(image->lock());
  for (irr::u32 y = 0; y < size.Height; ++y)
    std::copy_n(&pixels[(size.Height - 1 - y) * pitch], pitch, out + y * image->getPitch());
  image->unlock();
  return image;
}

} // namespace cvn
