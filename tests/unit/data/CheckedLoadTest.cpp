// Loading through the checks: the library gets a sound file, or nothing and
// the log says which file is wrong and how.
#include "corvane/data/CheckedLoad.h"
#include "corvane/data/DataFiles.h"
#include "corvane/logging/ELogLevel.h"
#include "support/DamagedFiles.h"
#include "support/DeviceFixtures.h"
#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <IAnimatedMesh.h>
#include <IFileSystem.h>
#include <IGPUProgrammingServices.h>
#include <IGUIFont.h>
#include <IGUIFontBitmap.h>
#include <IGUISpriteBank.h>
#include <IMeshCache.h>
#include <ITexture.h>

#include <filesystem>

using testing::ElementsAre;

namespace {

class CheckedLoadTest : public test::NullDeviceTest {
protected:
  //! Copies a file of the game's data folder into the scratch folder.
  void copyData(const std::string& path) {
    // The same relative path serves as source under the data folder and as target under the
    // working directory. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(test::writeBytes(path, test::readBytes(std::string(IVROMEL_DATA_DIR) + "/" + path))) << path;
  }
  // Rewrites the file in place, so it has to exist already. Truncated keeps the first half: the
  // 65590 bytes of wave.bmp become 32795.
  void damage(const std::string& path, test::EDamage how = test::EDamage::Truncated) {
    ASSERT_TRUE(test::writeBytes(path, test::damaged(test::readBytes(path), how, 0)));
  }
  // Only messages of level Error, in the order they were logged, so the tests also pin the order
  // of the checks.
  std::vector<std::string> errors() const { return texts(cvn::Error); }

  test::CScratchFolder _scratch;
};

TEST_F(CheckedLoadTest, SoundTexturesLoadOnceUnderTheNameTheDriverKeeps) {
  copyData("images/hud0.png");
  copyData("images/explosion/wave.bmp");
  copyData("images/irrSkyBox/irrlicht2_up.jpg");
  for (const char* path : {"images/hud0.png", "images/explosion/wave.bmp", "images/irrSkyBox/irrlicht2_up.jpg"}) {
    irr::video::ITexture* texture = cvn::checkedTexture(_driver, path);
    ASSERT_NE(texture, nullptr) << path;
    // Counted after the first load. A repeated check or a direct request to the driver must then
    // find the same texture; if the check kept it under another name, the driver would load a
    // second copy and the count would rise.
    const irr::u32 held = _driver->getTextureCount();
    EXPECT_EQ(cvn::checkedTexture(_driver, path), texture) << path;
    EXPECT_EQ(_driver->getTexture(path), texture) << "the library finds the checked texture by its file";
    EXPECT_EQ(_driver->getTextureCount(), held);
  }
  EXPECT_THAT(errors(), ElementsAre());
}

TEST_F(CheckedLoadTest, DamagedOrMissingImagesNeverReachTheDriver) {
  copyData("images/hud0.png");
  copyData("images/explosion/wave.bmp");
  copyData("images/irrSkyBox/irrlicht2_up.jpg");
  damage("images/hud0.png");
  damage("images/explosion/wave.bmp");
  damage("images/irrSkyBox/irrlicht2_up.jpg", test::EDamage::Emptied);
  // Refused for its kind: the message lists the formats accepted and says nothing of damage.
  ASSERT_TRUE(test::writeBytes("images/skin.tga", {1, 2, 3}));
  const irr::u32 held = _driver->getTextureCount();

  for (const char* path : {"images/hud0.png", "images/explosion/wave.bmp", "images/irrSkyBox/irrlicht2_up.jpg",
                           "images/missing.png", "images/skin.tga"})
    EXPECT_EQ(cvn::checkedTexture(_driver, path), nullptr) << path;
  // Loading a plain image goes through the same check. The verdict on a file is not remembered, so
  // the damage to hud0.png is logged a second time as the sixth error.
  EXPECT_EQ(cvn::checkedImage(_driver, "images/hud0.png"), nullptr);

  // An unchanged count shows that no refused file left a texture behind, not even an empty one.
  EXPECT_EQ(_driver->getTextureCount(), held);
  // The sizes come from the real data files: replacing wave.bmp with a picture of another size
  // changes the numbers expected here.
  EXPECT_THAT(errors(),
              ElementsAre("Data file [images/hud0.png] is damaged: damaged PNG image: the file ends before the image "
                          "does",
                          "Data file [images/explosion/wave.bmp] is damaged: the header declares 65590 bytes, the "
                          "file holds 32795",
                          "Data file [images/irrSkyBox/irrlicht2_up.jpg] is damaged: not a JPEG image (no "
                          "start-of-image mark)",
                          "Data file [images/missing.png] is missing",
                          "Data file [images/skin.tga] is not an image the engine reads (PNG, JPEG or BMP)",
                          "Data file [images/hud0.png] is damaged: damaged PNG image: the file ends before the image "
                          "does"));
}

TEST_F(CheckedLoadTest, MeshesLoadWhenSoundAndAreRefusedBeforeTheLoaderOtherwise) {
  const char* const craft = "models/animated/yf19.b3d";
  copyData(craft);
  irr::scene::IAnimatedMesh* mesh = cvn::checkedMesh(_smgr, craft);
  ASSERT_NE(mesh, nullptr);
  // Frames count from zero, so reaching frame 18 takes at least 19 of them.
  EXPECT_GT(mesh->getFrameCount(), 18u) << "the craft's modes are at frames 3, 12 and 18";
  EXPECT_EQ(cvn::checkedMesh(_smgr, craft), mesh);
  EXPECT_EQ(_smgr->getMesh(craft), mesh) << "the library finds the checked mesh by its file";
  // Without this the cache would still hold the sound mesh under the same name and could answer
  // for the damaged file below. The mesh pointer must not be used afterwards.
  _smgr->getMeshCache()->removeMesh(mesh);

  // Truncated, the library's loader would read past the end of the file without end.
  damage(craft);
  const irr::u32 meshes = _smgr->getMeshCache()->getMeshCount();
  EXPECT_EQ(cvn::checkedMesh(_smgr, craft), nullptr);
  EXPECT_EQ(_smgr->getMeshCache()->getMeshCount(), meshes);
  // The numbers leave out the 8 bytes of tag and length at the start. The whole file has 112338
  // bytes, half of that is 56169, and less 8 it holds 56161 of the 112330 declared.
  EXPECT_THAT(errors(), ElementsAre("Data file [models/animated/yf19.b3d] is damaged: the header declares 112330 "
                                    "bytes after it, the file holds 56161 (at byte 4)"));
}

//! A B3D file with one texture chunk naming file.
std::vector<std::uint8_t> meshNaming(const std::string& file) {
  // After the name come its closing zero, 8 bytes for flags and blend mode, and 20 for five floats
  // of position, scale and rotation, all left at zero.
  const std::string texture = file + std::string(1 + 8 + 20, '\0');
  // The length is a little-endian 32-bit number of which only the lowest byte is filled in, so it
  // must stay below 256. For "../images/hud0.png", 18 characters, the texture data takes 18 + 29 =
  // 47 bytes and the chunk 8 + 47 = 55.
  const std::string chunk = "TEXS" + std::string(1, static_cast<char>(texture.size())) + std::string(3, '\0') + texture;
  // The outer length covers the 4 bytes of the version and the chunk, but not the header itself:
  // 55 + 4 = 59 in the same example. With the 12 bytes added here and in the chunk, a name may
  // have at most 214 characters.
  const std::string header = "BB3D" + std::string(1, static_cast<char>(chunk.size() + 4)) + std::string(3, '\0');
  // The explicit length is needed because the literal holds zero bytes; without it the string
  // would end after the first byte.
  const std::string version("\1\0\0\0", 4);
  const std::string all = header + version + chunk;
  return std::vector<std::uint8_t>(all.begin(), all.end());
}

TEST_F(CheckedLoadTest, TheTexturesAMeshNamesAreCheckedWhereTheyExist) {
  copyData("images/hud0.png");
  damage("images/hud0.png");
  // The name is resolved from the mesh's own folder: "../images/hud0.png" in models is reported as
  // images/hud0.png.
  ASSERT_TRUE(test::writeBytes("models/damaged.b3d", meshNaming("../images/hud0.png")));
  ASSERT_TRUE(test::writeBytes("models/elsewhere.b3d", meshNaming("nowhere.png")));
  // The library would wait for ever on a pipe, or fail on a folder, of that name.
  std::filesystem::create_directories("models/folder.png");
  ASSERT_TRUE(test::writeBytes("models/folder.b3d", meshNaming("folder.png")));

  EXPECT_EQ(cvn::checkedMesh(_smgr, "models/damaged.b3d"), nullptr);
  EXPECT_NE(cvn::checkedMesh(_smgr, "models/elsewhere.b3d"), nullptr) << "a mesh loads without a texture it lacks";
  EXPECT_EQ(cvn::checkedMesh(_smgr, "models/folder.b3d"), nullptr);
  // There is no entry for elsewhere.b3d: a texture that does not exist is passed over in silence,
  // while one that exists but is unusable makes the whole mesh refused.
  EXPECT_THAT(errors(), ElementsAre("Data file [models/damaged.b3d] names [images/hud0.png], which is damaged: "
                                    "damaged PNG image: the file ends before the image does",
                                    "Data file [models/folder.b3d] names [models/folder.png], which is not a regular "
                                    "file"));
}

TEST_F(CheckedLoadTest, FontsAreCheckedWithTheirTextures) {
  copyData("images/hud.xml");
  copyData("images/hud0.png");
  irr::gui::IGUIFont* font = cvn::checkedFont(_gui, "images/hud.xml");
  ASSERT_NE(font, nullptr);
  EXPECT_NE(font, _gui->getBuiltInFont());
  // Removed so that the next calls cannot be given this font from the GUI environment's cache
  // instead of checking the files again.
  _gui->removeFont(font);

  damage("images/hud0.png");
  EXPECT_EQ(cvn::checkedFont(_gui, "images/hud.xml"), nullptr);
  // Unlike a mesh, a font is refused when its texture is missing. The message then gives the name
  // as written in the font, since no file was found to give a path for.
  std::filesystem::remove("images/hud0.png");
  EXPECT_EQ(cvn::checkedFont(_gui, "images/hud.xml"), nullptr);
  // The texture is still missing here, yet only the XML error is logged: the font file is parsed
  // before the textures it names are looked at. The character position depends on the content of
  // hud.xml.
  damage("images/hud.xml");
  EXPECT_EQ(cvn::checkedFont(_gui, "images/hud.xml"), nullptr);
  EXPECT_THAT(errors(), ElementsAre("Data file [images/hud.xml] names [images/hud0.png], which is damaged: damaged "
                                    "PNG image: the file ends before the image does",
                                    "Data file [images/hud.xml] names [hud0.png], which is missing",
                                    "Data file [images/hud.xml] is damaged: not well-formed XML: Error parsing "
                                    "element attribute (at character 6123)"));
}

// The library's XML reader takes a UTF-8 file without a mark byte by byte: read
// by it, this font's "\u00e9" would be two characters "\u00c3\u00a9". It reads
// the font as the check read it, written again.
TEST_F(CheckedLoadTest, TheLibraryReadsTheFontAsTheCheckReadIt) {
  copyData("images/hud0.png");
  // Three glyphs with rectangles given as left, top, right, bottom. The second is a two-byte UTF-8
  // character with a u value of 1, the third a quote written as an entity, so both decoding and
  // escaping are tested.
  const std::string font = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<font type=\"bitmap\">"
                           "<Texture index=\"0\" filename=\"hud0.png\"/>"
                           "<c c=\"A\" r=\"0, 0, 5, 10\"/><c c=\"\xC3\xA9\" r=\"5,0,12,10\" u=\"1\"/>"
                           "<c c=\"&quot;\" r=\"12,0,15,10\"/></font>";
  ASSERT_TRUE(test::writeBytes("images/utf8.xml", std::vector<std::uint8_t>(font.begin(), font.end())));
  irr::gui::IGUIFont* loaded = cvn::checkedFont(_gui, "images/utf8.xml");
  ASSERT_NE(loaded, nullptr);
  // Asserted first, because the static_cast below is only valid for a bitmap font.
  ASSERT_EQ(loaded->getType(), irr::gui::EGFT_BITMAP);
  irr::gui::IGUIFontBitmap* bitmap = static_cast<irr::gui::IGUIFontBitmap*>(loaded);
  // Sprites are numbered in the order of the glyph elements. Had the accented character been split
  // in two, looking it up would not give sprite 1.
  EXPECT_EQ(bitmap->getSpriteNoFromChar(L"A"), 0u);
  EXPECT_EQ(bitmap->getSpriteNoFromChar(L"\u00e9"), 1u);
  EXPECT_EQ(bitmap->getSpriteNoFromChar(L"\""), 2u);
  // The rectangle runs from 5 to 12, which is 7 wide, and the u value adds 1.
  EXPECT_EQ(loaded->getDimension(L"\u00e9").Width, 7u + 1u);
  // From 12 to 15 and no u value, so 3.
  EXPECT_EQ(loaded->getDimension(L"\"").Width, 3u);
  EXPECT_EQ(bitmap->getSpriteBank()->getTexture(0),
            _driver->findTexture(_driver->getTexture("images/hud0.png")->getName()))
      << "the page the check loaded";
  EXPECT_EQ(_gui->getFileSystem()->getFileArchiveCount(), 0u) << "the font's file was served for the load only";
  EXPECT_THAT(errors(), ElementsAre());
  _gui->removeFont(loaded);
}

// Well-formed, and a sound font, but the library's XML reader crashes on these
// bytes (a processing instruction, then a declaration with a quote in it):
// read by the library the check itself once crashed on them.
TEST_F(CheckedLoadTest, AFontThatCrashesTheLibrarysReaderLoadsFromTheCheckedFont) {
  copyData("images/hud0.png");
  const std::string font = "<?\x8epna>\n<!\"?>@\n<font type=\"bitmap\"><Texture filename=\"hud0.png\"/>"
                           "<c c=\"A\" r=\"0,0,1,1\"/></font>\n";
  ASSERT_TRUE(test::writeBytes("images/crash.xml", std::vector<std::uint8_t>(font.begin(), font.end())));
  irr::gui::IGUIFont* loaded = cvn::checkedFont(_gui, "images/crash.xml");
  ASSERT_NE(loaded, nullptr);
  // The rectangle 0,0,1,1 is one pixel wide, so a width of 1 shows that the glyph came from this
  // file.
  EXPECT_EQ(loaded->getDimension(L"A").Width, 1u);
  EXPECT_THAT(errors(), ElementsAre());
  _gui->removeFont(loaded);
}

// An image font: glyphs framed by a top-left and a bottom-right mark, whose
// colours pixels (0, 0) and (1, 0) give; the first glyph is the space.
TEST_F(CheckedLoadTest, AnImageFontLoadsFromItsCheckedImage) {
  const irr::video::SColor topLeft(255, 255, 0, 0), bottomRight(255, 0, 255, 0), background(255, 0, 0, 255);
  irr::video::IImage* image = _driver->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(16, 8));
  image->fill(background);
  // This pixel does two jobs: it defines the colour of top-left marks and is itself the top-left
  // mark of the first glyph.
  image->setPixel(0, 0, topLeft);
  image->setPixel(1, 0, bottomRight);
  // Ends the first glyph, which runs from x = 0 to 4. The second runs from 6 to 13, so it is 7
  // wide against 4.
  image->setPixel(4, 6, bottomRight);
  image->setPixel(6, 0, topLeft);
  image->setPixel(13, 6, bottomRight);
  std::filesystem::create_directories("images");
  // PNG keeps the colours exactly. A lossy format would blur the marks, which are recognised by
  // their colour.
  ASSERT_TRUE(_driver->writeImageToFile(image, "images/glyphs.png"));
  // The image came from a create call, so this code holds a reference and has to give it back.
  image->drop();

  irr::gui::IGUIFont* font = cvn::checkedFont(_gui, "images/glyphs.png");
  ASSERT_NE(font, nullptr);
  EXPECT_NE(font, _gui->getBuiltInFont());
  // Glyphs follow the character codes from the space on, so the second one stands for the
  // exclamation mark.
  EXPECT_GT(font->getDimension(L"!").Width, font->getDimension(L" ").Width) << "the wider second glyph";
  EXPECT_THAT(errors(), ElementsAre());
  _gui->removeFont(font);
}

TEST_F(CheckedLoadTest, ScriptsAndOtherFilesAreCheckedByTheirExtension) {
  ASSERT_TRUE(test::writeBytes("levels/test.lua", {'x', ' ', '=', ' ', '1', '\n'}));
  ASSERT_TRUE(test::writeBytes("levels/broken.lua", {'x', ' ', '=', '\n'}));
  std::filesystem::create_directories("levels/folder.lua");
  EXPECT_TRUE(cvn::checkDataFile("levels/test.lua"));
  EXPECT_FALSE(cvn::checkDataFile("levels/broken.lua"));
  EXPECT_FALSE(cvn::checkDataFile("levels/folder.lua"));
  // This file is never written, yet the message is about its kind and not that it is missing: the
  // extension is judged before the disk is looked at.
  EXPECT_FALSE(cvn::checkDataFile("levels/notes.txt"));
  EXPECT_THAT(errors(),
              ElementsAre("Data file [levels/broken.lua] is damaged: does not compile: script:2: unexpected symbol "
                          "near <eof>",
                          "Data file [levels/folder.lua] is not a regular file",
                          "Data file [levels/notes.txt] is of a kind the engine does not read"));
}

TEST_F(CheckedLoadTest, ShaderFilesAreCheckedBeforeTheDriverCompilesThem) {
  // A lone line break is enough to count as empty, so the file is refused although it has one
  // byte.
  ASSERT_TRUE(test::writeBytes("shaders/empty.frag", {'\n'}));
  irr::video::IGPUProgrammingServices* gpu = _driver->getGPUProgrammingServices();
  EXPECT_EQ(cvn::checkedShaderMaterial(gpu, "shaders/missing.vert", "main", irr::video::EVST_VS_2_0,
                                       "shaders/empty.frag", "main", irr::video::EPST_PS_2_0),
            -1);
  EXPECT_EQ(cvn::checkedShaderMaterial(gpu, "", "main", irr::video::EVST_VS_2_0, "shaders/empty.frag", "main",
                                       irr::video::EPST_PS_2_0),
            -1);
  // Each call adds one error. The first stops at the missing vertex shader and never reports the
  // empty fragment shader, which comes up only in the second call.
  EXPECT_THAT(errors(), ElementsAre("Data file [shaders/missing.vert] is missing",
                                    "Data file [shaders/empty.frag] is damaged: empty"));
}

} // namespace
