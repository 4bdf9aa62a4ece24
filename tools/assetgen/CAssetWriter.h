#ifndef IVROMEL_TOOLS_ASSETGEN_CASSETWRITER_H
#define IVROMEL_TOOLS_ASSETGEN_CASSETWRITER_H

#include <IrrlichtDevice.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

//! Writes one group of generated files into the data folder, through a null-driver device
//! for the image writers.
class CAssetWriter {
public:
  CAssetWriter(const std::string& dataDir, const std::string& fontFile);
  ~CAssetWriter();
  CAssetWriter(const CAssetWriter&) = delete;
  CAssetWriter& operator=(const CAssetWriter&) = delete;

  //! group: "craft", "font", "sky", "hud", "explosion", "batteries", "enemies", "sea", "skies" or "sounds".
  //! False when a file could not be written.
  bool write(const std::string& group);
  //! The application icon at every size of CIconBuilder::Sizes, as
  //! <folder>/NxN/apps/<name>.png (the hicolor theme's layout). False when a file could not be written.
  bool writeIcons(const std::string& name);

  //! Saves through the library's writer for the file's extension (png, jpg).
  bool saveImage(irr::video::IImage* image, const std::string& relativePath, irr::u32 param = 0);
  //! Saves an A8R8G8B8 image as a 32-bit BMP with alpha (the library's own BMP writer drops it).
  bool saveBmp(irr::video::IImage* image, const std::string& relativePath);
  bool saveBytes(const std::vector<uint8_t>& bytes, const std::string& relativePath);

  irr::video::IImage* createImage(irr::u32 width, irr::u32 height);

private:
  std::string prepare(const std::string& relativePath);
  bool writeCraft();
  bool writeFont();
  bool writeSky();
  bool writeHud();
  bool writeExplosion();
  bool writeBatteries();
  bool writeEnemies();
  bool writeSea();
  bool writeSkies();
  bool writeSounds();

  std::string _dataDir;
  std::string _fontFile;
  irr::IrrlichtDevice* _device;
  irr::video::IVideoDriver* _driver;
};

} // namespace assetgen

#endif
