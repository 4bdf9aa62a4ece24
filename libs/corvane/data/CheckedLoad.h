#ifndef IVROMEL_CORVANE_DATA_CHECKEDLOAD_H
#define IVROMEL_CORVANE_DATA_CHECKEDLOAD_H

// The one way the engine and the game load data files through the 3D library:
// each file is checked first (DataChecks.h) and the library only sees it when
// it is sound. A file that is missing, damaged, or that the library then
// fails to load is logged at Error as "Data file [path] ..." and gives null
// (-1 for a material); the caller goes on without it.

#include <EMaterialTypes.h>
#include <EShaderTypes.h>
#include <irrTypes.h>

#include <string>

namespace irr {
namespace gui {
class IGUIEnvironment;
class IGUIFont;
} // namespace gui
namespace scene {
class IAnimatedMesh;
class ISceneManager;
} // namespace scene
namespace video {
class IGPUProgrammingServices;
class IImage;
class IShaderConstantSetCallBack;
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace irr

namespace cvn {

//! The texture of a PNG, JPEG or BMP file. A texture the driver holds already
//! under that file is returned without reading the file again.
irr::video::ITexture* checkedTexture(irr::video::IVideoDriver* driver, const std::string& path);

//! An image of a PNG, JPEG or BMP file; the caller drops it.
irr::video::IImage* checkedImage(irr::video::IVideoDriver* driver, const std::string& path);

//! A mesh from a B3D file, and the textures it names. A mesh in the scene
//! manager's cache under that name is returned as it is.
irr::scene::IAnimatedMesh* checkedMesh(irr::scene::ISceneManager* sceneManager, const std::string& path);

//! A font: an XML bitmap font with its textures, or an image font. The
//! library reads neither file itself: a bitmap font is handed to it from
//! memory as the check read it, written again (writeBitmapFont), after its
//! textures were loaded through their check; an image font as its checked bytes.
irr::gui::IGUIFont* checkedFont(irr::gui::IGUIEnvironment* gui, const std::string& path);

//! A shader material from a vertex and a pixel program file (either may be
//! empty for none); -1 when a file is missing or damaged or the driver cannot
//! build the material. The arguments after the files are the library's own.
irr::s32 checkedShaderMaterial(irr::video::IGPUProgrammingServices* gpu, const std::string& vertexFile,
                               const char* vertexEntry, irr::video::E_VERTEX_SHADER_TYPE vertexType,
                               const std::string& pixelFile, const char* pixelEntry,
                               irr::video::E_PIXEL_SHADER_TYPE pixelType,
                               irr::video::IShaderConstantSetCallBack* callback = nullptr,
                               irr::video::E_MATERIAL_TYPE baseMaterial = irr::video::EMT_SOLID, irr::s32 userData = 0);

} // namespace cvn

#endif
