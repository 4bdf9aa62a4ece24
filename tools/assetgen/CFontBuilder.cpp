/*
 * Opens a font with FreeType, draws the chosen characters into cells packed in rows on one image,
 * and describes those cells as XML. The constructor keeps the FreeType handles that the destructor
 * releases. renderPage() needs a valid face; it records the line height and the cell list, and
 * xml() only reads them, so the image and the description match when they come from the same
 * builder.
 */
#include "CFontBuilder.h"

#include "CAssetWriter.h"

#include <ft2build.h>
#include <IImage.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace assetgen {

namespace {

const irr::u32 PageWidth = 256;
const int Padding = 1;

FT_Face face(void* f) { return static_cast<FT_Face>(f); }

} // namespace

// The library handle is stored before the face is opened, so that the destructor releases it even
// when the font fails to load. The face is stored only once its size is set too, so isValid()
// covers every step.
CFontBuilder::CFontBuilder(const std::string& fontFile, unsigned pixelSize) : _library(nullptr), _face(nullptr) {
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0)
    return;
  _library = library;
  FT_Face f;
  if (FT_New_Face(library, fontFile.c_str(), 0, &f) != 0)
    return;
  if (FT_Set_Pixel_Sizes(f, 0, pixelSize) != 0) {
    FT_Done_Face(f);
    return;
  }
  _face = f;
}

// The face goes first: closing the library destroys the faces it still owns, which would leave
// _face dangling.
CFontBuilder::~CFontBuilder() {
  if (_face)
    FT_Done_Face(face(_face));
  if (_library)
    FT_Done_FreeType(static_cast<FT_Library>(_library));
}

std::vector<uint32_t> CFontBuilder::characters() {
  std::vector<uint32_t> codes;
  for (uint32_t c = 0x20; c <= 0x7e; ++c)
    codes.push_back(c);
  for (uint32_t c = 0xa0; c <= 0xff; ++c)
    codes.push_back(c);
  // Beyond Latin-1, for what scripts show in the console and message boxes:
  // Cyrillic, typographic punctuation, the euro sign and check marks.
  for (uint32_t c = 0x400; c <= 0x45f; ++c)
    codes.push_back(c);
  for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201cu, 0x201du, 0x2022u, 0x2026u, 0x20acu, 0x2713u, 0x2717u})
    codes.push_back(c);
  return codes;
}

irr::video::IImage* CFontBuilder::renderPage(CAssetWriter& writer) {
  FT_Face f = face(_face);
  // FreeType gives these metrics in 64ths of a pixel. Adding 63 before the shift rounds up: 1000 /
  // 64 = 15.6 becomes 16. The descender is negative below the baseline, hence the sign change.
  const int ascent = static_cast<int>((f->size->metrics.ascender + 63) >> 6);
  const int descent = static_cast<int>((-f->size->metrics.descender + 63) >> 6);
  _lineHeight = ascent + descent;

  struct SBitmap {
    int Left, Top, Width, Rows, Advance;
    std::vector<uint8_t> Pixels;
  };
  std::vector<SBitmap> bitmaps;
  _glyphs.clear();
  int x = Padding, y = Padding;
  for (uint32_t code : characters()) {
    SBitmap b{};
    // When loading fails, the zeroed bitmap goes on as a blank cell one pixel wide, so _glyphs and
    // bitmaps stay in step by index.
    if (FT_Load_Char(f, code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
      const FT_GlyphSlot g = f->glyph;
      b.Left = g->bitmap_left;
      b.Top = g->bitmap_top;
      b.Width = static_cast<int>(g->bitmap.width);
      b.Rows = static_cast<int>(g->bitmap.rows);
      b.Advance = static_cast<int>((g->advance.x + 32) >> 6);
      // The next load overwrites the glyph slot, so the pixels are copied out. The source rows lie
      // pitch bytes apart; the copy packs them at exactly Width.
      for (int row = 0; row < b.Rows; ++row)
        for (int col = 0; col < b.Width; ++col)
          b.Pixels.push_back(g->bitmap.buffer[row * g->bitmap.pitch + col]);
    }
    // The three horizontal parts add up to the advance: Left 1, Width 7 and Advance 9 leave an
    // overhang of 1.
    SGlyph glyph{code, 0, 0, b.Width, b.Left, b.Advance - b.Left - b.Width};
    if (b.Width == 0) {
      // Blank characters (space, no-break space) get a blank cell as wide as their advance.
      glyph.Width = std::max(1, b.Advance);
      glyph.Underhang = 0;
      glyph.Overhang = b.Advance - glyph.Width;
    }
    // A cell must leave its padding free at the right edge: 10 wide at x = 246 needs 257 of 256
    // pixels, so it starts a new row.
    if (x + glyph.Width + Padding > static_cast<int>(PageWidth)) {
      x = Padding;
      y += _lineHeight + Padding;
    }
    glyph.X = x;
    glyph.Y = y;
    x += glyph.Width + Padding;
    _glyphs.push_back(glyph);
    bitmaps.push_back(std::move(b));
  }
  // The height doubles from 16 until the last row fits: 71 rows needed give 128.
  irr::u32 height = 16;
  while (height < static_cast<irr::u32>(y + _lineHeight + Padding))
    height *= 2;

  irr::video::IImage* page = writer.createImage(PageWidth, height);
  for (size_t i = 0; i < _glyphs.size(); ++i) {
    const SGlyph& g = _glyphs[i];
    const SBitmap& b = bitmaps[i];
    // The baseline lies ascent rows below the cell's top, and Top counts the rows above it: ascent
    // 16 and Top 12 start the bitmap 4 rows down.
    const int top = g.Y + ascent - b.Top;
    for (int row = 0; row < b.Rows; ++row)
      for (int col = 0; col < b.Width; ++col) {
        const int py = top + row;
        if (py < g.Y || py >= g.Y + _lineHeight)
          continue; // the rare glyph part above the ascender or below the descender
        const uint8_t coverage = b.Pixels[static_cast<size_t>(row * b.Width + col)];
        page->setPixel(static_cast<irr::u32>(g.X + col), static_cast<irr::u32>(py),
                       irr::video::SColor(coverage, 255, 255, 255));
      }
  }
  return page;
}

std::vector<uint8_t> CFontBuilder::xml(const std::string& pageFile) const {
  std::u32string text = U"<?xml version=\"1.0\"?>\n<font type=\"bitmap\">\n";
  // Widens byte by byte, so the strings passed in, pageFile included, must be ASCII.
  auto append = [&text](const std::string& ascii) { text.append(ascii.begin(), ascii.end()); };
  append("<Texture index=\"0\" filename=\"" + pageFile + "\" hasAlpha=\"true\" />\n");
  for (const SGlyph& g : _glyphs) {
    append("<c c=\"");
    switch (g.Code) {
    case '"':
      append("&quot;");
      break;
    case '&':
      append("&amp;");
      break;
    case '<':
      append("&lt;");
      break;
    case '>':
      append("&gt;");
      break;
    case '\'':
      append("&apos;");
      break;
    default:
      text.push_back(static_cast<char32_t>(g.Code));
    }
    // The right and bottom edges are exclusive: X = 1 and Width = 7 give 1 and 8.
    append("\" r=\"" + std::to_string(g.X) + ", " + std::to_string(g.Y) + ", " + std::to_string(g.X + g.Width) + ", " +
           std::to_string(g.Y + _lineHeight) + "\"");
    if (g.Underhang != 0)
      append(" u=\"" + std::to_string(g.Underhang) + "\"");
    if (g.Overhang != 0)
      append(" o=\"" + std::to_string(g.Overhang) + "\"");
    append(" />\n");
  }
  append("</font>\n");

  // After the byte-order mark each character becomes one 16-bit unit, low byte first: 0x20ac is
  // written as ac 20. This holds while characters() stays below 0x10000; higher codes would need
  // surrogate pairs.
  std::vector<uint8_t> bytes{0xff, 0xfe};
  for (char32_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c & 0xff));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return bytes;
}

} // namespace assetgen
