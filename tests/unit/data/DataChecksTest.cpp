// The structure checks, on the game's own data files, on those files damaged
// as a disk or a copy damages them, and on small files that are well formed
// but hold what the 3D library's loaders would read past or crash on.
#include "corvane/data/DataChecks.h"
#include "support/DamagedFiles.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using cvn::EDataKind;
using testing::ElementsAre;

namespace {

// Copies through begin and end, so zero bytes inside a text survive. The script test passes texts
// with a zero in the middle and needs them whole.
std::vector<std::uint8_t> bytesOf(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Reduces a check to its message. An empty message means the check found nothing against the
// bytes, so the tables below write "" for input that must pass. An empty vector goes in with size
// 0 and a data pointer that may be null.
std::string problemOf(EDataKind kind, const std::vector<std::uint8_t>& bytes) {
  return cvn::checkData(kind, bytes.data(), bytes.size()).Problem;
}

// Each file must pass as it is, then give one exact message per kind of damage. The exact texts
// pin the arithmetic too: the mesh has 112338 bytes, so its header declares 112338 - 8 = 112330,
// and half of it, 56169 bytes, leaves 56161 after the length field.
TEST(DataChecksTest, TheGamesFilesAreSoundAndTheirDamageIsNamed) {
  struct SCase {
    EDataKind Kind;
    const char* Path;
    // The number of leading bytes that count as the header when garbage follows it. The mesh keeps
    // tag, length and version, so its check gets as far as the first chunk at byte 12, which has
    // 112338 - 12 - 8 = 112318 bytes left to it. The PNG keeps its signature (8) and its whole
    // IHDR chunk (25).
    std::size_t HeaderSize;
    // Truncated, emptied, random, header then garbage.
    const char* Problems[4];
  };
  // The words after "damaged PNG image:", "damaged JPEG image:" and "not well-formed XML:" come
  // from the decoding libraries, so another library release can change them while the checks stay
  // the same. The expected offsets also rely on test::damaged giving the same garbage on each run.
  const SCase cases[] = {
      {EDataKind::B3DMesh,
       "models/animated/yf19.b3d",
       12,
       {"the header declares 112330 bytes after it, the file holds 56161 (at byte 4)",
        "not a B3D file (no \"BB3D\" header) (at byte 0)", "not a B3D file (no \"BB3D\" header) (at byte 0)",
        "chunk #HC\\x9f declares 115365556 bytes, its parent holds only 112318 more (at byte 12)"}},
      {EDataKind::BitmapFont,
       "images/hud.xml",
       120,
       {"not well-formed XML: Error parsing element attribute (at character 6123)",
        "not well-formed XML: No document element found (at character 0)",
        "not well-formed XML: Error parsing start element tag (at character 429)",
        "not well-formed XML: Error parsing element attribute (at character 62)"}},
      {EDataKind::PngImage,
       "images/hud0.png",
       33,
       {"damaged PNG image: the file ends before the image does", "not a PNG image (no PNG signature)",
        "not a PNG image (no PNG signature)", "damaged PNG image: [B4]V[E0][06]: invalid chunk type"}},
      {EDataKind::JpegImage,
       "images/irrSkyBox/irrlicht2_dn.jpg",
       20,
       {"damaged JPEG image: Premature end of JPEG file", "not a JPEG image (no start-of-image mark)",
        "not a JPEG image (no start-of-image mark)",
        "damaged JPEG image: Corrupt JPEG data: 424 extraneous bytes before marker 0x3a"}},
      // Random pixels after a sound header are a picture like any other: only
      // their amount can be checked.
      {EDataKind::BmpImage,
       "images/explosion/explosion.bmp",
       54,
       {"the header declares 262198 bytes, the file holds 131099", "not a BMP image (no \"BM\" header)",
        "not a BMP image (no \"BM\" header)", ""}},
      // Half a program is still text; the driver's compiler refuses it.
      {EDataKind::ShaderText,
       "shaders/default.vert.glsl",
       16,
       {"", "empty", "not UTF-8 text (at byte 3)", "not UTF-8 text (at byte 19)"}},
  };
  // In the order of SCase::Problems, since index d joins the two. A further kind of damage needs
  // an entry at the same place in both and a higher loop bound.
  const test::EDamage damages[] = {test::EDamage::Truncated, test::EDamage::Emptied, test::EDamage::Random,
                                   test::EDamage::HeaderThenGarbage};
  for (const SCase& c : cases) {
    const std::vector<std::uint8_t> bytes = test::readBytes(c.Path);
    // An ASSERT, because the damage expectations below mean nothing without the file's bytes.
    ASSERT_FALSE(bytes.empty()) << c.Path;
    EXPECT_EQ(problemOf(c.Kind, bytes), "") << c.Path;
    for (int d = 0; d < 4; ++d)
      EXPECT_EQ(problemOf(c.Kind, test::damaged(bytes, damages[d], c.HeaderSize)), c.Problems[d])
          << c.Path << ", " << test::damageName(damages[d]);
  }
}

// The last extension decides, in either case of letters: "lifebar.glsl.frag" goes by frag, and
// "A.PNG" counts as png. An extension without a check gives nullopt rather than a default kind.
TEST(DataChecksTest, KindsFollowTheExtension) {
  EXPECT_EQ(cvn::dataKindOf("models/animated/yf19.b3d"), EDataKind::B3DMesh);
  EXPECT_EQ(cvn::dataKindOf("images/A.PNG"), EDataKind::PngImage);
  EXPECT_EQ(cvn::dataKindOf("sky.jpeg"), EDataKind::JpegImage);
  EXPECT_EQ(cvn::dataKindOf("images/irrSkyBox/irrlicht2_up.jpg"), EDataKind::JpegImage);
  EXPECT_EQ(cvn::dataKindOf("images/explosion/wave.bmp"), EDataKind::BmpImage);
  EXPECT_EQ(cvn::dataKindOf("config.xml"), EDataKind::Xml);
  EXPECT_EQ(cvn::dataKindOf("shaders/motion_blur.vert"), EDataKind::ShaderText);
  EXPECT_EQ(cvn::dataKindOf("shaders/lifebar.glsl.frag"), EDataKind::ShaderText);
  EXPECT_EQ(cvn::dataKindOf("levels/test.lua"), EDataKind::LuaScript);
  EXPECT_EQ(cvn::dataKindOf("images/skin.tga"), std::nullopt);
  // The only dot belongs to the folder, so the search for an extension must not reach back past
  // the last slash.
  EXPECT_EQ(cvn::dataKindOf("folder.b3d/readme"), std::nullopt);
}

//! Builds B3D files chunk by chunk.
class CB3D {
public:
  // Writes the tag and a length of 0 as a placeholder, and remembers where that length stands for
  // end() to fill in. Whatever is written until then, nested chunks included, becomes the chunk's
  // content. The tag must have four characters.
  CB3D& begin(const char* tag) {
    _bytes.insert(_bytes.end(), tag, tag + 4);
    _open.push_back(_bytes.size());
    return integer(0);
  }
  // Closes the innermost open chunk. There must be one, since back() on an empty vector is
  // undefined.
  CB3D& end() {
    const std::size_t at = _open.back();
    _open.pop_back();
    // The length counts the content without the tag and the length field itself. For a first chunk
    // holding two integers, at is 4 and the size is 16, which gives 16 - 4 - 4 = 8.
    const std::uint32_t length = static_cast<std::uint32_t>(_bytes.size() - at - 4);
    std::memcpy(&_bytes[at], &length, 4);
    return *this;
  }
  // Appends the value's four bytes as they lie in memory, which is the format's little-endian
  // order on a little-endian machine.
  CB3D& integer(std::int32_t value) {
    const std::uint8_t* p = reinterpret_cast<const std::uint8_t*>(&value);
    _bytes.insert(_bytes.end(), p, p + 4);
    return *this;
  }
  CB3D& number(float value, int count = 1) {
    // Copying the bits avoids a conversion that would round the value, and lets a NaN reach the
    // file as a NaN.
    std::int32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < count; ++i)
      integer(bits);
    return *this;
  }
  CB3D& text(const std::string& value) {
    _bytes.insert(_bytes.end(), value.begin(), value.end());
    // Strings in the format end with a zero byte. It counts in the offsets of the expected
    // messages: "root" takes five bytes.
    _bytes.push_back(0);
    return *this;
  }
  //! A node header: name, position, scale and rotation.
  CB3D& node(const char* name) { return begin("NODE").text(name).number(0, 3).number(1, 3).number(1).number(0, 3); }
  //! A mesh of three vertices (positions only) and the given triangle indices.
  CB3D& mesh(const std::vector<std::int32_t>& indices) {
    // Brush -1 stands for no brush. The three zeros of VRTS (no flags, no texture coordinate sets,
    // none of their components) make a vertex 12 bytes, so nine numbers are three vertices. TRIS
    // and MESH are closed at the end, but the node around them is left for the caller to close.
    begin("MESH").integer(-1).begin("VRTS").integer(0).integer(0).integer(0).number(0, 9).end();
    begin("TRIS").integer(-1);
    for (std::int32_t index : indices)
      integer(index);
    return end().end();
  }
  std::vector<std::uint8_t> file() const {
    // Tag, length and version 1, followed by the chunks. The length leaves out the first 8 bytes
    // but includes the version. The builder itself is not changed, and a chunk still open would go
    // out with its placeholder length of 0.
    std::vector<std::uint8_t> out = {'B', 'B', '3', 'D', 0, 0, 0, 0, 1, 0, 0, 0};
    out.insert(out.end(), _bytes.begin(), _bytes.end());
    const std::uint32_t length = static_cast<std::uint32_t>(out.size() - 8);
    std::memcpy(&out[4], &length, 4);
    return out;
  }

private:
  // The chunks without the 12-byte file header, so an offset in here is 12 less than the one a
  // message reports.
  std::vector<std::uint8_t> _bytes;
  // Where the length fields of the open chunks stand, innermost last. They are offsets and not
  // pointers because _bytes may move as it grows.
  std::vector<std::size_t> _open;
};

// Children of the node "root" start at byte 65: 12 of file header, 8 of chunk header, 5 of name
// and 40 for ten numbers. Their content therefore starts at 73. In the triangle case the vertex
// positions start at 97, TRIS at 133 and its indices at 145, which puts the third index at 153.
TEST(DataChecksTest, MeshIndicesMustNameWhatTheFileHolds) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Nodes one inside the other, 50 bytes each before the next begins (8 + 2 + 40). The 129th
  // starts at 12 + 128 * 50 = 6412 and its content at 6420, the byte in the message, so a depth of
  // 128 is still accepted.
  CB3D deep;
  for (int i = 0; i < 130; ++i)
    deep.node("n");
  for (int i = 0; i < 130; ++i)
    deep.end();
  struct SCase {
    const char* Name;
    std::vector<std::uint8_t> File;
    const char* Problem;
  };
  // References are counted against what the file gave before them. The bone in node "b" may name
  // vertex 2 because the mesh above it brought three vertices, while the bone without a mesh has
  // none to name. In the texture case the first TEXS takes 42 bytes and BRUS 46, so the late TEXS
  // stands at 12 + 42 + 46 = 100.
  const SCase cases[] = {
      {"a sound mesh with a bone",
       CB3D().node("root").mesh({0, 1, 2}).node("b").begin("BONE").integer(2).number(1).end().end().end().file(), ""},
      {"triangle past the vertices", CB3D().node("root").mesh({0, 1, 3}).end().file(),
       "triangle vertex 3 names none of the 3 there are (at byte 153)"},
      {"bone before any mesh", CB3D().node("root").begin("BONE").integer(0).number(1).end().end().file(),
       "bone vertex 0 names none of the 0 there are (at byte 73)"},
      {"brush that is not there", CB3D().node("root").begin("MESH").integer(0).end().end().file(),
       "mesh brush 0 names none of the 0 there are (at byte 73)"},
      {"vertices of a partial size",
       CB3D()
           .node("root")
           .begin("MESH")
           .integer(-1)
           .begin("VRTS")
           .integer(0)
           .integer(0)
           .integer(0)
           .number(0, 4)
           .end()
           .end()
           .end()
           .file(),
       "the vertices take 16 bytes, not a whole number of 12-byte vertices (at byte 97)"},
      {"vertex that is not a number",
       CB3D()
           .node("root")
           .begin("MESH")
           .integer(-1)
           .begin("VRTS")
           .integer(0)
           .integer(0)
           .integer(0)
           .number(nan, 3)
           .end()
           .end()
           .end()
           .file(),
       "a number of its vertices is not finite (at byte 97)"},
      {"unknown chunk in a node", CB3D().node("root").begin("JUNK").end().end().file(),
       "unknown chunk JUNK in a node (at byte 65)"},
      {"texture named and reported",
       CB3D().begin("TEXS").text("skin.png").integer(1).integer(2).number(0, 5).end().file(), ""},
      {"nodes nested too deep", deep.file(), "nodes nested deeper than 128 (at byte 6420)"},
      // The library's brushes point into its textures, which a later chunk would move.
      {"textures after a brush",
       CB3D()
           .begin("TEXS")
           .text("a.png")
           .integer(1)
           .integer(2)
           .number(0, 5)
           .end()
           .begin("BRUS")
           .integer(1)
           .text("b")
           .number(1, 5)
           .integer(1)
           .integer(0)
           .integer(0)
           .end()
           .begin("TEXS")
           .text("c.png")
           .integer(1)
           .integer(2)
           .number(0, 5)
           .end()
           .file(),
       "textures after brushes or nodes (at byte 100)"},
      {"more texture layers than a material holds", CB3D().begin("BRUS").integer(5).end().file(),
       "brushes with 5 texture layers (at byte 20)"},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(problemOf(EDataKind::B3DMesh, c.File), c.Problem) << c.Name;

  const std::vector<std::uint8_t> textured =
      CB3D().begin("TEXS").text("skin.png").integer(1).integer(2).number(0, 5).end().file();
  // Calls the mesh check directly, since problemOf drops the list of files the mesh refers to.
  // ElementsAre demands exactly this one name.
  EXPECT_THAT(cvn::checkB3D(textured.data(), textured.size()).References, ElementsAre("skin.png"));

  // A chunk that claims more than its parent holds, inside a file whose own length is right.
  std::vector<std::uint8_t> overlong =
      CB3D().node("root").begin("ANIM").integer(0).integer(1).number(5).end().end().file();
  // ANIM starts at 65 and its length field 4 bytes later. The true length of 12 fits in the low
  // byte, so changing that byte alone makes it 200, while the lengths of the node and the file
  // stay right.
  overlong[65 + 4] = 200;
  EXPECT_EQ(problemOf(EDataKind::B3DMesh, overlong),
            "chunk ANIM declares 200 bytes, its parent holds only 12 more (at byte 65)");
}

//! A BMP of 40-byte header; palette entries, then the pixel bytes.
std::vector<std::uint8_t> bmp(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression,
                              std::uint32_t paletteEntries, const std::vector<std::uint8_t>& pixels,
                              std::uint32_t infoSize = 40) {
  // 14 bytes of file header and 40 of information header, then 4 per palette entry. Everything not
  // set below stays 0, palette colours included. infoSize changes only the declared size, never
  // the room the header takes.
  std::vector<std::uint8_t> out(54 + paletteEntries * 4, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&out[at], &v, 4); };
  out[0] = 'B';
  out[1] = 'M';
  // The offset of the pixels, taken while the vector still ends with the palette: 54 + 2 * 4 = 62
  // for two entries.
  put32(10, static_cast<std::uint32_t>(out.size()));
  put32(14, infoSize);
  put32(18, static_cast<std::uint32_t>(width));
  // The conversion keeps the bit pattern, so a height of -1 is read back as -1, which marks rows
  // stored top-down.
  put32(22, static_cast<std::uint32_t>(height));
  out[26] = 1;
  out[28] = static_cast<std::uint8_t>(bits);
  put32(30, compression);
  out.insert(out.end(), pixels.begin(), pixels.end());
  // Has to follow the insertion, because the file size includes the pixels: 62 + 4 = 66 for the
  // first case below.
  put32(2, static_cast<std::uint32_t>(out.size()));
  return out;
}

TEST(DataChecksTest, BitmapsMustKeepTheirPixelsInsideTheFileAndThePalette) {
  struct SCase {
    const char* Name;
    std::vector<std::uint8_t> File;
    const char* Problem;
  };
  const std::vector<std::uint8_t> row4 = {0, 1, 1, 0};
  // Run-length data comes in pairs: {4, 1} draws four pixels of colour 1, {0, 0} ends a row, {0,
  // 1} ends the image and {0, 2, x, y} moves ahead. {0, 4, 0x01, 0x21} is a literal of four 4-bit
  // pixels, 0, 1, 2 and 1, whose third is past a palette of two.
  const SCase cases[] = {
      {"8-bit image on its palette", bmp(4, 1, 8, 0, 2, row4), ""},
      {"8-bit pixel past the palette", bmp(4, 1, 8, 0, 2, {0, 1, 2, 0}),
       "pixel (2, 0) names colour 2 of a palette of 2"},
      {"rows missing", bmp(4, 2, 8, 0, 2, row4), "4 x 2 pixels need 8 bytes, the file holds 4"},
      {"top-down rows", bmp(4, -1, 8, 0, 2, row4), "an image of 4 x -1 (top-down and empty images are not read)"},
      {"a newer header", bmp(1, 1, 32, 0, 0, {1, 2, 3, 4}, 124),
       "an information header of 124 bytes; only the 40-byte header is read"},
      {"bit fields", bmp(1, 1, 32, 3, 0, {1, 2, 3, 4}),
       "compression 3 at 32 bits per pixel is not read (uncompressed, or run-length at 8 or 4 bits)"},
      {"run-length image", bmp(4, 1, 8, 1, 2, {4, 1, 0, 1}), ""},
      {"run past the end of the row", bmp(4, 1, 8, 1, 2, {5, 1, 0, 1}),
       "run-length data draws outside the image (at byte 2 of the pixels)"},
      {"run-length without its end", bmp(4, 1, 8, 1, 2, {4, 1}), "the run-length data ends without its end mark"},
      // The library would look up what its memory held for the pixels left out.
      {"run-length image ended early", bmp(4, 2, 8, 1, 2, {4, 1, 0, 1}),
       "the run-length data ends before the image does, leaving pixels undrawn"},
      {"run-length row ended early", bmp(4, 2, 8, 1, 2, {2, 1, 0, 0, 4, 1, 0, 1}),
       "run-length row 0 ends after 2 of its 4 pixels"},
      {"run-length move", bmp(4, 1, 8, 1, 2, {0, 2, 2, 0, 2, 1, 0, 1}),
       "run-length data that moves over pixels, leaving them undrawn"},
      {"4-bit literal past the palette", bmp(4, 1, 4, 2, 2, {0, 4, 0x01, 0x21, 0, 1}),
       "run-length data names colour 2 of a palette of 2"},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(problemOf(EDataKind::BmpImage, c.File), c.Problem) << c.Name;

  // A size in the header beyond the file: the library would read memory it never filled.
  std::vector<std::uint8_t> declared = bmp(4, 1, 8, 0, 2, row4);
  const std::uint32_t dataSize = 400;
  // Byte 34 holds the declared size of the pixel data, which bmp() leaves at 0.
  std::memcpy(&declared[34], &dataSize, 4);
  EXPECT_EQ(problemOf(EDataKind::BmpImage, declared), "the header declares 400 bytes of pixels, the file holds 4");
}

// libpng allocates a text chunk's buffer from its declared length before it reads
// it: 1.5 GB for this file of 49 bytes, unless the check stops it.
TEST(DataChecksTest, APngChunkMayNotDeclareMoreThanTheFileHolds) {
  const std::vector<std::uint8_t> png = test::readBytes("images/hud0.png");
  ASSERT_GT(png.size(), 33u);
  // The signature and the complete IHDR chunk, 8 + 25 bytes, so reading starts well and the next
  // chunk is the one made here.
  std::vector<std::uint8_t> file(png.begin(), png.begin() + 33);
  // PNG lengths are big-endian: 0x60000000 is 1610612736 bytes, for a chunk that has eight. sizeof
  // is needed because the text contains zeros, and the 1 taken off is the literal's closing zero.
  // That adds 16 bytes to the 33.
  const char chunk[] = "\x60\0\0\0tEXta\0bcdefg";
  file.insert(file.end(), chunk, chunk + sizeof(chunk) - 1);
  EXPECT_EQ(problemOf(EDataKind::PngImage, file), "damaged PNG image: tEXt: chunk data is too large");
}

TEST(DataChecksTest, FontsNeedWhatTheFontLoaderReads) {
  const std::string texture = R"(<Texture index="0" filename="hud0.png" hasAlpha="true" />)";
  struct SCase {
    const char* Name;
    std::string Xml;
    const char* Problem;
  };
  // Most cases change one thing in the small font. A code is measured after decoding: &quot; is
  // one character, AB is two, and the four bytes F0 9F 98 80 are the single character U+1F600,
  // which is above 0xFFFF. The upside-down rectangle has y1 = 19 and y2 = 1.
  const SCase cases[] = {
      {"a small font", "<font type=\"bitmap\">" + texture + R"(<c c="A" r="1, 1, 6, 19" u="1" o="1"/></font>)", ""},
      {"character without a rectangle", "<font type=\"bitmap\">" + texture + R"(<c c="A"/></font>)",
       "a font character without a rectangle \"x1, y1, x2, y2\" (attribute r)"},
      {"character without a code", "<font type=\"bitmap\">" + texture + R"(<c r="1, 1, 6, 19"/></font>)",
       "a font character without its code (attribute c)"},
      {"rectangle upside down", "<font type=\"bitmap\">" + texture + R"(<c c="A" r="1, 19, 6, 1"/></font>)",
       "a font character without a rectangle \"x1, y1, x2, y2\" (attribute r)"},
      {"texture index far away",
       R"(<font type="bitmap"><Texture index="5000" filename="a.png"/><c c="A" r="0,0,1,1"/></font>)",
       "font texture index 5000 outside 0 to 63"},
      {"character on a texture the font has not",
       "<font type=\"bitmap\">" + texture + R"(<c c="A" r="0,0,1,1" i="1"/></font>)",
       "font characters on texture 1, which the font does not have"},
      {"no characters", "<font type=\"bitmap\">" + texture + "</font>", "a font without characters"},
      {"not a font", "<config/>", "not a bitmap font (the root is not <font type=\"bitmap\">)"},
      // The library's reader would take a declaration ended at its first '>'
      // and an attribute swallowing the first <font>, and load the empty second one.
      {"a second root",
       "<?xml a=\"b\">\n<Textre ind?>\n<font type=\"bitmap\">" + texture +
           "<c c=\"A\" r=\"0,0,1,1\"/></font>\n<font type=\"bitmap\"/>",
       "not well-formed XML: 2 root elements"},
      {"two characters in one code", "<font type=\"bitmap\">" + texture + R"(<c c="AB" r="0,0,1,1"/></font>)",
       "a font character code \"AB\" that is not one character"},
      {"a code beyond 16 bits", "<font type=\"bitmap\">" + texture + "<c c=\"\xF0\x9F\x98\x80\" r=\"0,0,1,1\"/></font>",
       "a font character code beyond 16 bits"},
      {"an escaped code", "<font type=\"bitmap\">" + texture + R"(<c c="&quot;" r="0,0,1,1"/></font>)", ""},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(problemOf(EDataKind::BitmapFont, bytesOf(c.Xml)), c.Problem) << c.Name;

  const std::vector<std::uint8_t> font = test::readBytes("images/hud.xml");
  EXPECT_THAT(cvn::checkBitmapFont(font.data(), font.size()).References, ElementsAre("hud0.png"));
}

TEST(DataChecksTest, AFontWrittenAgainReadsAsTheSameFont) {
  const std::vector<std::uint8_t> original = test::readBytes("images/hud.xml");
  cvn::SBitmapFont font;
  ASSERT_TRUE(cvn::checkBitmapFont(original.data(), original.size(), &font).sound());
  // Keeps the comparison below from passing on a font that was read as nearly empty.
  ASSERT_GT(font.Characters.size(), 150u);
  // Markup characters in names and codes, a colour-keyed page, numbers of every sign.
  font.Textures.push_back({3, "a&b \"<c>'.png", true});
  // Placed on texture 3, which the line above adds; the check refuses characters on a texture the
  // font does not have.
  font.Characters.push_back({U'<', {1, 2, 3, 4}, -5, 6, 3});
  font.Characters.push_back({U'\u6f22', {0, 0, 65535, 65535}, 0, -1, 0});

  const std::vector<std::uint8_t> written = cvn::writeBitmapFont(font);
  ASSERT_GE(written.size(), 2u);
  EXPECT_EQ(written[0], 0xFF) << "UTF-16 little-endian, with its mark";
  EXPECT_EQ(written[1], 0xFE);
  cvn::SBitmapFont read;
  const cvn::SDataCheck check = cvn::checkBitmapFont(written.data(), written.size(), &read);
  ASSERT_EQ(check.Problem, "");
  // The counts must agree before the loop indexes both lists with one counter. The loop also
  // demands the same order.
  ASSERT_EQ(read.Textures.size(), font.Textures.size());
  for (std::size_t i = 0; i < font.Textures.size(); ++i) {
    EXPECT_EQ(read.Textures[i].Index, font.Textures[i].Index);
    EXPECT_EQ(read.Textures[i].File, font.Textures[i].File);
    EXPECT_EQ(read.Textures[i].ColourKey, font.Textures[i].ColourKey);
  }
  ASSERT_EQ(read.Characters.size(), font.Characters.size());
  for (std::size_t i = 0; i < font.Characters.size(); ++i) {
    const cvn::SFontCharacter& a = font.Characters[i];
    const cvn::SFontCharacter& b = read.Characters[i];
    EXPECT_TRUE(a.Code == b.Code && std::equal(a.Rectangle, a.Rectangle + 4, b.Rectangle) &&
                a.Underhang == b.Underhang && a.Overhang == b.Overhang && a.Texture == b.Texture)
        << "character " << i;
  }
}

TEST(DataChecksTest, ProgramsAndScriptsAreTextThatCompiles) {
  struct SCase {
    EDataKind Kind;
    std::string Text;
    const char* Problem;
  };
  const SCase cases[] = {
      {EDataKind::ShaderText, "void main() {}\n", ""},
      {EDataKind::ShaderText, " \n\t\n", "empty"},
      {EDataKind::ShaderText, std::string("void main() {}\0junk", 19),
       "a control character 0 in the text (at byte 14)"},
      {EDataKind::ShaderText, "// caf\xe9\nvoid main() {}\n", "not UTF-8 text (at byte 6)"},
      {EDataKind::LuaScript, "\xEF\xBB\xBF-- caf\xC3\xA9\nprint('ok')\n", ""},
      {EDataKind::LuaScript, "#!/usr/bin/lua\nprint('ok')\n", ""},
      {EDataKind::LuaScript, "print('ok'\n",
       "does not compile: script:2: ')' expected (to close '(' at line 1) near <eof>"},
      {EDataKind::LuaScript, std::string("\x1bLua\x52\x00", 6), "a precompiled Lua chunk; only source text is read"},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(problemOf(c.Kind, bytesOf(c.Text)), c.Problem) << c.Text;
}

TEST(DataChecksTest, WellFormedXmlOnly) {
  EXPECT_EQ(problemOf(EDataKind::Xml, bytesOf("<config><bind key=\"a\"/></config>")), "");
  // The closing tag starts at character 22, after 8 characters of <config> and 14 of the unclosed
  // bind. The mismatch is reported at its name, two further on.
  EXPECT_EQ(problemOf(EDataKind::Xml, bytesOf("<config><bind key=\"a\"></config>")),
            "not well-formed XML: Start-end tags mismatch (at character 24)");
}

} // namespace
