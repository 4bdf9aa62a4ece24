/*
 * Rebuilds mip-map levels on the CPU by repeated halving, loads textures with mip-map creation
 * switched off, and tracks which textures of a driver have been handled. The keeper compares the
 * driver's texture list with its own record and passes only unknown textures to the box filter.
 */
#include "effects/MipMaps.h"

#include "corvane/data/CheckedLoad.h"

#include <IVideoDriver.h>

#include <algorithm>
#include <vector>

bool buildBoxMipMaps(irr::video::ITexture* texture) {
  if (!texture || texture->getDriverType() != irr::video::EDT_OPENGL || !texture->hasMipMaps() ||
      texture->isRenderTarget() || texture->getColorFormat() != irr::video::ECF_A8R8G8B8)
    return false;
  irr::u32 width = texture->getSize().Width;
  irr::u32 height = texture->getSize().Height;
  if (width * height <= 1)
    return false;
  const irr::u32* top = static_cast<const irr::u32*>(texture->lock(irr::video::ETLM_READ_ONLY, 0));
  if (!top)
    return false;
  // Copied so that level 0 can be unlocked before the loop locks the next level.
  std::vector<irr::u32> above(top, top + static_cast<size_t>(width) * height);
  texture->unlock();

  // Every level below the top, one after the other, down to 1 x 1.
  std::vector<irr::u32> level;
  // Each side halves, rounding down, and stops at 1: 5 x 2 becomes 2 x 1, then 1 x 1. With an odd
  // side, the last column or row is not read.
  for (irr::u32 index = 1; width > 1 || height > 1; ++index) {
    const irr::u32 nextWidth = width > 1 ? width / 2 : 1;
    const irr::u32 nextHeight = height > 1 ? height / 2 : 1;
    // A side already at 1 gets a step of 0, so the pixel is averaged with itself instead of
    // reading past the row or the image.
    const irr::u32 stepX = width > 1 ? 1 : 0;
    const irr::u32 stepY = height > 1 ? width : 0;
    level.resize(static_cast<size_t>(nextWidth) * nextHeight);
    for (irr::u32 y = 0; y < nextHeight; ++y)
      for (irr::u32 x = 0; x < nextWidth; ++x) {
        const irr::u32* p = &above[static_cast<size_t>(y) * (height > 1 ? 2 : 1) * width + x * (width > 1 ? 2 : 1)];
        irr::u32 out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
          auto c = [shift](irr::u32 v) { return (v >> shift) & 0xFF; };
          // Averages each 8-bit channel in two rounded stages, which can differ from rounding the
          // exact mean: 0, 1 over 0, 0 gives 1 across, 0 below, then 1, although the mean is 0.25.
          const irr::u32 upper = (c(p[0]) + c(p[stepX]) + 1) >> 1;
          const irr::u32 lower = (c(p[stepY]) + c(p[stepY + stepX]) + 1) >> 1;
          out |= ((upper + lower + 1) >> 1) << shift;
        }
        level[static_cast<size_t>(y) * nextWidth + x] = out;
      }
    irr::u32* pixels = static_cast<irr::u32*>(texture->lock(irr::video::ETLM_WRITE_ONLY, index));
    // Levels written before a failed lock keep their new contents.
    if (!pixels)
      return false;
    std::copy(level.begin(), level.end(), pixels);
    texture->unlock();
    // The finished level becomes the source of the next one, and the old buffer is reused.
    above.swap(level);
    width = nextWidth;
    height = nextHeight;
  }
  return true;
}

irr::video::ITexture* loadWithoutMipMaps(irr::video::IVideoDriver* driver, const irr::io::path& file) {
  // The flag belongs to the driver and affects later textures too, so its previous value is put
  // back after loading.
  const bool mipMaps = driver->getTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS);
  driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, false);
  irr::video::ITexture* texture = cvn::checkedTexture(driver, file.c_str());
  driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, mipMaps);
  return texture;
}

void CMipMapKeeper::update(irr::video::IVideoDriver* driver) {
  if (driver != _driver) {
    // Records of another driver's textures mean nothing for this one.
    _seen.clear();
    _driver = driver;
  }
  if (!driver)
    return;
  const irr::u32 count = driver->getTextureCount();
  // The usual case ends here: same count and same pointers in the same order means no work.
  bool same = count == _seen.size();
  for (irr::u32 i = 0; same && i < count; ++i)
    same = driver->getTextureByIndex(i) == _seen[i].Texture;
  if (same)
    return;
  std::vector<SSeen> seen;
  seen.reserve(count);
  for (irr::u32 i = 0; i < count; ++i) {
    irr::video::ITexture* texture = driver->getTextureByIndex(i);
    const irr::io::path& name = texture->getName().getPath();
    const bool known =
        std::any_of(_seen.begin(), _seen.end(), [&](const SSeen& s) { return s.Texture == texture && s.Name == name; });
    // The result is ignored and the texture recorded either way, so an unsuitable one is not tried
    // again on the next change.
    if (!known)
      buildBoxMipMaps(texture);
    seen.push_back({texture, name});
  }
  // Replacing the whole record also forgets textures the driver no longer lists.
  _seen.swap(seen);
}
