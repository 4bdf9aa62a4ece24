#ifndef IVROMEL_TOOLS_ASSETGEN_CFONTBUILDER_H
#define IVROMEL_TOOLS_ASSETGEN_CFONTBUILDER_H

#include <IImage.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class CAssetWriter;

//! Renders printable ASCII and Latin-1 with FreeType into one page (white glyphs, coverage
//! in alpha) and describes it as the library's XML bitmap font.
class CFontBuilder {
public:
  CFontBuilder(const std::string& fontFile, unsigned pixelSize);
  ~CFontBuilder();
  CFontBuilder(const CFontBuilder&) = delete;
  CFontBuilder& operator=(const CFontBuilder&) = delete;

  bool isValid() const { return _face != nullptr; }

  //! Renders the page; call before xml(). The caller drops the image.
  irr::video::IImage* renderPage(CAssetWriter& writer);
  //! The font description, UTF-16 little endian with a byte-order mark.
  std::vector<uint8_t> xml(const std::string& pageFile) const;

  static std::vector<uint32_t> characters();

private:
  struct SGlyph {
    uint32_t Code;
    int X, Y, Width; //!< cell on the page; every cell is _lineHeight tall
    int Underhang, Overhang;
  };

  void* _library; // FT_Library
  void* _face;    // FT_Face
  int _lineHeight = 0;
  std::vector<SGlyph> _glyphs;
};

} // namespace assetgen

#endif
