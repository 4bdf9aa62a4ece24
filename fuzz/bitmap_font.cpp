// An XML bitmap font as the engine loads one: checked with its textures, then,
// when sound, read by the 3D library's font loader and asked to lay out text.
#include "corvane/data/CheckedLoad.h"
#include "support/FuzzSupport.h"

#include <IGUIFont.h>
#include <IrrlichtDevice.h>

namespace {

//! The texture the seed fonts name, made once beside them.
void writeFontTexture(irr::video::IVideoDriver* driver) {
  static const bool written = [driver] {
    irr::video::IImage* image = driver->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(64, 64));
    image->fill(irr::video::SColor(255, 255, 255, 255));
    const bool ok = driver->writeImageToFile(image, (fuzz::scratchFolder() / "hud0.png").c_str());
    image->drop();
    return ok;
  }();
  if (!written)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::silenceLog();
  irr::IrrlichtDevice* device = fuzz::nullDevice();
  writeFontTexture(device->getVideoDriver());
  const std::string path = fuzz::writeScratchFile("font.xml", data, size);
  irr::gui::IGUIFont* font = cvn::checkedFont(device->getGUIEnvironment(), path);
  if (!font)
    return 0;
  const wchar_t* const text = L"Ivromel 0.2: caf\u00e9 \u6f22 !";
  font->getDimension(text);
  font->getCharacterFromPos(text, 40);
  font->draw(text, irr::core::recti(0, 0, 200, 40), irr::video::SColor(255, 255, 255, 255));
  device->getGUIEnvironment()->removeFont(font);
  return 0;
}
