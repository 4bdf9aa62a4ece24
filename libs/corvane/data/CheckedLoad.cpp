#include "corvane/data/CheckedLoad.h"

#include "corvane/data/CBytesReadFile.h"
#include "corvane/data/DataFiles.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"

#include <IGPUProgrammingServices.h>
#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IMeshCache.h>
#include <ISceneManager.h>
#include <IShaderConstantSetCallBack.h>
#include <IVideoDriver.h>

#include <climits>
#include <cstdlib>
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
  return ::realpath(path.c_str(), resolved) ? irr::io::path(resolved) : irr::io::path(path.c_str());
}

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

} // namespace

irr::video::ITexture* checkedTexture(irr::video::IVideoDriver* driver, const std::string& path) {
  const irr::io::path name = absoluteName(path);
  if (irr::video::ITexture* held = driver->findTexture(name))
    return held;
  CBytesReadFile* file = checkedImageFile(path, name);
  if (!file)
    return nullptr;
  irr::video::ITexture* texture = driver->getTexture(file);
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
  irr::gui::IGUIFont* font = gui->getFont(path.c_str());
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
  std::string vertexProgram, pixelProgram;
  if ((!vertexFile.empty() && !readProgram(vertexFile, vertexProgram)) ||
      (!pixelFile.empty() && !readProgram(pixelFile, pixelProgram)))
    return -1;
  const irr::s32 material = gpu->addHighLevelShaderMaterial(
      vertexFile.empty() ? nullptr : vertexProgram.c_str(), vertexEntry, vertexType,
      pixelFile.empty() ? nullptr : pixelProgram.c_str(), pixelEntry, pixelType, callback, baseMaterial, userData);
  if (material < 0)
    Logger::log(Error) << "Shader files [" << vertexFile << "] and [" << pixelFile
                       << "] could not be built into a material by the video driver";
  return material;
}

} // namespace cvn
