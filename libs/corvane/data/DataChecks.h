#ifndef IVROMEL_CORVANE_DATA_DATACHECKS_H
#define IVROMEL_CORVANE_DATA_DATACHECKS_H

// Structure checks of the data files the engine hands to the 3D library or to
// the interpreter. The library's loaders trust their input: a truncated mesh
// makes one read past the end of the file forever, a truncated font crashes
// another. Every file is checked here first, on its bytes, so that a damaged
// one is refused with a reason instead of reaching them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cvn {

//! The kinds of data file there is a check for.
enum class EDataKind {
  B3DMesh,    //!< ".b3d"
  PngImage,   //!< ".png"
  JpegImage,  //!< ".jpg", ".jpeg"
  BmpImage,   //!< ".bmp"
  Xml,        //!< ".xml": well-formed XML
  BitmapFont, //!< the library's XML bitmap font (well-formed, and the elements it reads)
  ShaderText, //!< ".glsl", ".vert", ".frag": text
  LuaScript,  //!< ".lua": a text chunk that compiles
};

//! What a check found in a file's bytes.
struct SDataCheck {
  //! Empty when the bytes are sound; otherwise what is wrong, and where.
  std::string Problem;
  //! Other files the library loads along with this one, as this one names
  //! them (the textures of a mesh or of a font).
  std::vector<std::string> References;

  bool sound() const { return Problem.empty(); }
};

//! The kind of a file by its extension (letter case ignored); none for others.
std::optional<EDataKind> dataKindOf(const std::string& path);

//! Runs the check of that kind on a file's bytes.
SDataCheck checkData(EDataKind kind, const std::uint8_t* data, std::size_t size);

//! Chunk sizes against their parents and the file's length, each chunk's
//! layout, and every index (vertex, brush, texture) against what it names.
SDataCheck checkB3D(const std::uint8_t* data, std::size_t size);
//! A complete PNG stream: every chunk, its checksum and all image rows.
SDataCheck checkPng(const std::uint8_t* data, std::size_t size);
//! A complete JPEG stream, decoded to its last row without a warning.
SDataCheck checkJpeg(const std::uint8_t* data, std::size_t size);
//! An uncompressed or run-length BMP that the library reads: headers, sizes,
//! the palette and every pixel's bytes inside the file.
SDataCheck checkBmp(const std::uint8_t* data, std::size_t size);
//! Well-formed XML with one root element (UTF-8, or UTF-16/32 with their marks).
SDataCheck checkXml(const std::uint8_t* data, std::size_t size);

//! A texture of a bitmap font: its index, its file as the font names it, and
//! whether its first pixel's colour is made transparent (hasAlpha="false").
struct SFontTexture {
  long Index = 0;
  std::string File;
  bool ColourKey = false;
};

//! A character of a bitmap font: its code, its rectangle x1, y1, x2, y2 on
//! the texture of that index, and the pixels it reaches left and right of it.
struct SFontCharacter {
  char32_t Code = 0;
  long Rectangle[4] = {};
  long Underhang = 0;
  long Overhang = 0;
  long Texture = 0;
};

//! What a bitmap font file holds, as far as the library's font loader reads it.
struct SBitmapFont {
  std::vector<SFontTexture> Textures;
  std::vector<SFontCharacter> Characters;
};

//! Well-formed with a single root, a "font" root of type "bitmap", textures
//! with a file and a small distinct index, and characters with one code of
//! 16 bits and a rectangle on a texture of the font, all children of the
//! root. References are the texture files. When font is given and the bytes
//! are sound, it receives what they hold.
SDataCheck checkBitmapFont(const std::uint8_t* data, std::size_t size, SBitmapFont* font = nullptr);
//! A font written again as a file the library's XML reader and font loader
//! read without surprises: UTF-16 (little-endian, with its mark), a plain
//! declaration, one element a line, every attribute quoted and escaped.
//! Texture file names are written byte by byte (the loader narrows them so).
std::vector<std::uint8_t> writeBitmapFont(const SBitmapFont& font);
//! Non-empty UTF-8 text without NUL or other control characters than tab,
//! line and page breaks.
SDataCheck checkShaderText(const std::uint8_t* data, std::size_t size);
//! Text as for shaders (a precompiled chunk is refused) that Lua 5.2 compiles.
SDataCheck checkLuaScript(const std::uint8_t* data, std::size_t size);

//! The largest width or height an image may declare.
constexpr std::uint32_t MaxImageSide = 16384;
//! The largest buffer the PNG check lets libpng allocate for a chunk other
//! than the pixels, or for its text or colour profile inflated.
constexpr std::size_t MaxPngChunkBytes = 8u * 1024 * 1024;
//! The most pixels an image may declare (a 8192 x 8192 picture).
constexpr std::uint64_t MaxImagePixels = 8192ull * 8192ull;

} // namespace cvn

#endif
