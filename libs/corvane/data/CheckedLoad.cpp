#include "corvane/data/CheckedLoad.h"

#include "corvane/data/CBytesReadFile.h"
#include "corvane/data/DataFiles.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"

#include <IFileArchive.h>
#include <IFileList.h>
#include <IFileSystem.h>
#include <IGPUProgrammingServices.h>
#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IMeshCache.h>
#include <ISceneManager.h>
#include <IShaderConstantSetCallBack.h>
#include <IVideoDriver.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace cvn {

namespace {

void reportLibraryFailure(const std::string& path) {
  Logger::log(Error) << "Data file [" << path << "] could not be loaded by the 3D library";
}

//! The file's absolute name with links resolved: the driver keeps the
//! textures it loads from files under that name.
irr::io::path absoluteName(const std::string& path) {
  char resolved[PATH_MAX];
  // realpath fails for a missing file, among others; the path then stays as given, and the check
  // that follows reports the problem.
  return ::realpath(path.c_str(), resolved) ? irr::io::path(resolved) : irr::io::path(path.c_str());
}

// An empty optional equals no kind, so a file with an unknown extension is not an image.
bool isImage(const std::optional<EDataKind>& kind) {
  return kind == EDataKind::PngImage || kind == EDataKind::JpegImage || kind == EDataKind::BmpImage;
}

//! Reads and checks an image file; null (reported) when it is not a sound one.
CBytesReadFile* checkedImageFile(const std::string& path, const irr::io::path& name) {
  const std::optional<EDataKind> kind = dataKindOf(path);
  if (!isImage(kind)) {
    Logger::log(Error) << "Data file [" << path << "] is not an image the engine reads (PNG, JPEG or BMP)";
    return nullptr;
  }
  std::vector<std::uint8_t> bytes;
  if (!loadCheckedData(path, *kind, bytes))
    return nullptr;
  // The new file carries one reference, which the caller must drop after the library has used it.
  return new CBytesReadFile(std::move(bytes), name);
}

//! The checked text of a program file; false (reported) when it is not sound.
bool readProgram(const std::string& path, std::string& text) {
  std::vector<std::uint8_t> bytes;
  if (!loadCheckedData(path, EDataKind::ShaderText, bytes))
    return false;
  text.assign(bytes.begin(), bytes.end());
  return true;
}

//! One file that the library reads from memory under its own name: the font
//! loader takes a name, not a file. Each opening gives the next of its
//! contents, the last one again once they are used up.
class CCheckedFileArchive : public irr::io::IFileArchive {
public:
  CCheckedFileArchive(irr::io::IFileSystem* files, const std::string& path,
                      std::vector<std::vector<std::uint8_t>> contents)
      : _name(path.c_str()), _contents(std::move(contents)), _list(files->createEmptyFileList("", false, false)) {
    _list->addItem(_name, 0, static_cast<irr::u32>(_contents.front().size()), false, 0);
    _list->sort();
  }
  ~CCheckedFileArchive() override { _list->drop(); }

  irr::io::IReadFile* createAndOpenFile(const irr::io::path& filename) override {
    return filename == _name ? createAndOpenFile(0u) : nullptr;
  }
  irr::io::IReadFile* createAndOpenFile(irr::u32 index) override {
    if (index != 0)
      return nullptr;
    const std::size_t next = std::min(_opened++, _contents.size() - 1);
    return new CBytesReadFile(_contents[next], _name);
  }
  const irr::io::IFileList* getFileList() const override { return _list; }

private:
  irr::io::path _name;
  std::vector<std::vector<std::uint8_t>> _contents;
  std::size_t _opened = 0;
  irr::io::IFileList* _list;
};

//! Loads the textures of a font, checked, without mip-maps as the font loader
//! would, and names each by the file the driver holds it under, so that the
//! loader finds them loaded. False (reported) when one cannot be loaded.
bool loadFontTextures(irr::video::IVideoDriver* driver, const std::string& path, SBitmapFont& font) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  const bool mipMaps = driver->getTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS);
  driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, false);
  bool loaded = true;
  for (SFontTexture& texture : font.Textures) {
    const std::filesystem::path named(texture.File);
    // The loader looks for them beside the font.
    const std::string file = named.is_absolute() ? named.string() : (folder / named).lexically_normal().string();
    irr::video::ITexture* held = checkedTexture(driver, file);
    if (!held) {
      loaded = false;
      break;
    }
    texture.File = held->getName().getPath().c_str();
  }
  driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, mipMaps);
  if (!loaded)
    Logger::log(Error) << "Data file [" << path << "] is a font whose textures could not all be loaded";
  return loaded;
}

} // namespace

irr::video::ITexture* checkedTexture(irr::video::IVideoDriver* driver, const std::string& path) {
  // The lookup and the file handed over must share this name, or a texture loaded once would not
  // be found again.
  const irr::io::path name = absoluteName(path);
  if (irr::video::ITexture* held = driver->findTexture(name))
    return held;
  CBytesReadFile* file = checkedImageFile(path, name);
  if (!file)
    return nullptr;
  irr::video::ITexture* texture = driver->getTexture(file);
  // Gives up the reference from new; the bytes are freed here unless the library took a reference
  // of its own.
  file->drop();
  if (!texture)
    reportLibraryFailure(path);
  return texture;
}

irr::video::IImage* checkedImage(irr::video::IVideoDriver* driver, const std::string& path) {
  CBytesReadFile* file = checkedImageFile(path, absoluteName(path));
  if (!file)
    return nullptr;
  irr::video::IImage* image = driver->createImageFromFile(file);
  file->drop();
  if (!image)
    reportLibraryFailure(path);
  return image;
}

irr::scene::IAnimatedMesh* checkedMesh(irr::scene::ISceneManager* sceneManager, const std::string& path) {
  if (irr::scene::IAnimatedMesh* held = sceneManager->getMeshCache()->getMeshByName(path.c_str()))
    return held;
  std::vector<std::uint8_t> bytes;
  if (!loadCheckedData(path, EDataKind::B3DMesh, bytes))
    return nullptr;
  // The mesh loader looks its textures up in the driver before it reads a file:
  // loaded here, checked, they are found there.
  const SDataCheck check = checkB3D(bytes.data(), bytes.size());
  for (const std::string& texture : referencedFiles(path, EDataKind::B3DMesh, check.References))
    checkedTexture(sceneManager->getVideoDriver(), texture);
  CBytesReadFile* file = new CBytesReadFile(std::move(bytes), path.c_str());
  irr::scene::IAnimatedMesh* mesh = sceneManager->getMesh(file);
  file->drop();
  if (!mesh)
    reportLibraryFailure(path);
  return mesh;
}

irr::gui::IGUIFont* checkedFont(irr::gui::IGUIEnvironment* gui, const std::string& path) {
  const std::optional<EDataKind> kind = dataKindOf(path);
  if (kind != EDataKind::Xml && !isImage(kind)) {
    Logger::log(Error) << "Data file [" << path << "] is not a font the engine reads (XML bitmap font or image)";
    return nullptr;
  }
  std::vector<std::uint8_t> bytes;
  if (!loadCheckedData(path, kind == EDataKind::Xml ? EDataKind::BitmapFont : *kind, bytes))
    return nullptr;
  std::vector<std::vector<std::uint8_t>> contents;
  if (kind == EDataKind::Xml) {
    SBitmapFont font;
    checkBitmapFont(bytes.data(), bytes.size(), &font);
    if (!loadFontTextures(gui->getVideoDriver(), path, font))
      return nullptr;
    contents.push_back(writeBitmapFont(font));
  } else {
    // The library reads every font file as XML first, then an image font as its
    // image: first a document without a font in it.
    const char placeholder[] = "<?xml version=\"1.0\"?>\n<image/>\n";
    contents.emplace_back(placeholder, placeholder + sizeof(placeholder) - 1);
    contents.push_back(std::move(bytes));
  }
  irr::io::IFileSystem* files = gui->getFileSystem();
  CCheckedFileArchive* archive = new CCheckedFileArchive(files, path, std::move(contents));
  // The file system takes the archive over, and drops it when it is removed.
  if (!files->addFileArchive(archive)) {
    archive->drop();
    reportLibraryFailure(path);
    return nullptr;
  }
  // Searched before any other archive.
  files->moveFileArchive(files->getFileArchiveCount() - 1, 1 - static_cast<irr::s32>(files->getFileArchiveCount()));
  irr::gui::IGUIFont* font = gui->getFont(path.c_str());
  files->removeFileArchive(archive);
  if (!font)
    reportLibraryFailure(path);
  return font;
}

irr::s32 checkedShaderMaterial(irr::video::IGPUProgrammingServices* gpu, const std::string& vertexFile,
                               const char* vertexEntry, irr::video::E_VERTEX_SHADER_TYPE vertexType,
                               const std::string& pixelFile, const char* pixelEntry,
                               irr::video::E_PIXEL_SHADER_TYPE pixelType,
                               irr::video::IShaderConstantSetCallBack* callback,
                               irr::video::E_MATERIAL_TYPE baseMaterial, irr::s32 userData) {
  // Both strings must outlive the call below, which receives pointers into them.
  std::string vertexProgram, pixelProgram;
  // An empty name skips its file. If the vertex program is refused, the pixel program is not read,
  // and nothing reaches the driver.
  if ((!vertexFile.empty() && !readProgram(vertexFile, vertexProgram)) ||
      (!pixelFile.empty() && !readProgram(pixelFile, pixelProgram)))
    return -1;
  // A null program tells the library that this stage has none, whereas an empty string would be
  // passed on as source.
  const irr::s32 material = gpu->addHighLevelShaderMaterial(
      vertexFile.empty() ? nullptr : vertexProgram.c_str(), vertexEntry, vertexType,
      pixelFile.empty() ? nullptr : pixelProgram.c_str(), pixelEntry, pixelType, callback, baseMaterial, userData);
  if (material < 0)
    Logger::log(Error) << "Shader files [" << vertexFile << "] and [" << pixelFile
                       << "] could not be built into a material by the video driver";
  return material;
}

} // namespace cvn
