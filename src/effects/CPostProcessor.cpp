/*
 * Blurs an image in two shader passes, first across into a temporary target and then down into the
 * final one, and can also copy a texture to the screen without a shader. setup() checks the
 * driver, reads the shader texts and makes the targets; the materials are built only when a blur
 * is first asked for. Both passes draw the same quad and share its material, so their order
 * matters.
 */
#include "effects/CPostProcessor.h"

#include "corvane/data/DataFiles.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "effects/CBlurShader.h"

#include <IGPUProgrammingServices.h>
#include <IVideoDriver.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace irr;

namespace {
const video::SColor blurClearColour(0, 0, 0, 255);
const char* const vertexShaderFile = "shaders/default.vert.glsl";
const char* const horizontalShaderFile = "shaders/BlurHP.perso.glsl";
const char* const verticalShaderFile = "shaders/BlurVP.perso.glsl";

//! Reads the program files of a shader material and checks them; false when
//! either is not sound (each problem logged; the pixel file is only read when
//! the vertex one is sound).
bool readShaderFiles(const char* vertexFile, const char* pixelFile, std::string& vertexText, std::string& pixelText) {
  std::vector<std::uint8_t> bytes;
  if (!cvn::loadCheckedData(vertexFile, cvn::EDataKind::ShaderText, bytes))
    return false;
  // Copied out before the same byte buffer is used for the pixel file.
  vertexText.assign(bytes.begin(), bytes.end());
  if (!cvn::loadCheckedData(pixelFile, cvn::EDataKind::ShaderText, bytes))
    return false;
  pixelText.assign(bytes.begin(), bytes.end());
  return true;
}

core::stringc blurFailure(const char* which, const char* pixelFile) {
  return core::stringc("Could not build the ") + which + " blur from " + vertexShaderFile + " and " + pixelFile + ".\n";
}
} // namespace

// Until setup() succeeds in finding the needed driver features, the null driver makes every
// drawing method return without effect.
CPostProcessor::CPostProcessor()
    : _vertexShaderType(video::EVST_COUNT), _pixelShaderType(video::EPST_COUNT), _screenTarget(nullptr),
      _tempTarget(nullptr), _blurCallback(nullptr), _horizontalBlur(-1), _verticalBlur(-1), _blurs(EBlurState::Failed),
      _driver(nullptr) {}

CPostProcessor::~CPostProcessor() {
  // The materials hold their own references to the callback.
  if (_blurCallback)
    _blurCallback->drop();
}

// Returns true only when the shader files of both blurs were read. On false the driver may still
// be set and the targets made, which is enough for drawFullScreen(). The report is appended to,
// not replaced.
bool CPostProcessor::setup(video::IVideoDriver* driver, core::stringc& report) {
  if (!driver->queryFeature(video::EVDF_ARB_GLSL)) {
    report += "GLSL not supported. Aborting...\n";
    return false;
  }
  report += "GLSL supported.\n";
  if (!driver->queryFeature(video::EVDF_RENDER_TO_TARGET)) {
    report += "Render to target not supported. Aborting...\n";
    return false;
  }
  report += "Render To Target supported.\n";

  _vertexShaderType = driver->queryFeature(video::EVDF_VERTEX_SHADER_3_0) ? video::EVST_VS_3_0 : video::EVST_VS_2_0;
  _pixelShaderType = driver->queryFeature(video::EVDF_PIXEL_SHADER_3_0) ? video::EPST_PS_3_0 : video::EPST_PS_2_0;

  // Lets go of the callback from an earlier setup(); materials already built with it keep their
  // own references.
  if (_blurCallback)
    _blurCallback->drop();
  _blurCallback = new CBlurShader();
  _driver = driver;

  _horizontalBlur = -1;
  _verticalBlur = -1;
  // Read now, so that the first blur needs no file: it may come after the working folder has changed.
  const bool horizontalFiles =
      readShaderFiles(vertexShaderFile, horizontalShaderFile, _vertexProgram, _horizontalProgram);
  const bool verticalFiles = readShaderFiles(vertexShaderFile, verticalShaderFile, _vertexProgram, _verticalProgram);
  // One missing blur disables both, since neither pass is used alone.
  _blurs = horizontalFiles && verticalFiles ? EBlurState::Unbuilt : EBlurState::Failed;

  // Drawing a texture over the screen needs no shader: the targets are made either way.
  const core::dimension2du size = driver->getScreenSize();
  _screenTarget = driver->addRenderTargetTexture(size, "Screen RTT", video::ECF_UNKNOWN);
  _tempTarget = driver->addRenderTargetTexture(size, "TempRTT0", video::ECF_UNKNOWN);

  if (!horizontalFiles)
    report += blurFailure("horizontal", horizontalShaderFile);
  if (!verticalFiles)
    report += blurFailure("vertical", verticalShaderFile);
  return _blurs == EBlurState::Unbuilt;
}

// Returns the new material's number, which the passes use as their material type, or a negative
// value on failure. Needs the driver, callback and shader types from setup().
irr::s32 CPostProcessor::buildBlur(const char* pixelFile, const std::string& pixelProgram) {
  const s32 material = _driver->getGPUProgrammingServices()->addHighLevelShaderMaterial(
      _vertexProgram.c_str(), "main", _vertexShaderType, pixelProgram.c_str(), "main", _pixelShaderType, _blurCallback,
      video::EMT_SOLID, 0);
  if (material < 0)
    cvn::Logger::log(cvn::Error) << "Shader files [" << vertexShaderFile << "] and [" << pixelFile
                                 << "] could not be built into a material by the video driver";
  return material;
}

// Builds at most once per setup(): the state leaves Unbuilt whatever the outcome, so a failed
// build is logged once and not tried again on each frame.
bool CPostProcessor::blursReady() {
  if (_blurs == EBlurState::Unbuilt) {
    _horizontalBlur = buildBlur(horizontalShaderFile, _horizontalProgram);
    _verticalBlur = buildBlur(verticalShaderFile, _verticalProgram);
    core::stringc failures;
    if (_horizontalBlur < 0)
      failures += blurFailure("horizontal", horizontalShaderFile);
    if (_verticalBlur < 0)
      failures += blurFailure("vertical", verticalShaderFile);
    if (!failures.empty())
      cvn::Logger::log(cvn::Error) << failures.c_str();
    _blurs = failures.empty() ? EBlurState::Built : EBlurState::Failed;
    // The texts are not needed after the attempt; another build has to start from setup(), which
    // reads them again.
    _vertexProgram.clear();
    _horizontalProgram.clear();
    _verticalProgram.clear();
  }
  return _blurs == EBlurState::Built;
}

// The source must not be the temporary target, which the first pass writes while reading the
// source. The given target is still the current one on return, so the caller has to choose the
// next.
void CPostProcessor::applyBlur(video::ITexture* source, video::ITexture* target) {
  // After a failed set-up there is nothing to blur with.
  if (!_driver || !blursReady())
    return;
  horizontalPass(source);
  _driver->setRenderTarget(target, true, true, blurClearColour);
  verticalPass();
}

void CPostProcessor::drawBlurred(video::ITexture* source) {
  if (!_driver || !blursReady())
    return;
  horizontalPass(source);
  // Clears neither colour nor depth, so what the frame buffer already holds stays under the quad.
  _driver->setRenderTarget(video::ERT_FRAME_BUFFER, false, false);
  verticalPass();
}

// Leaves the temporary target current; the caller must select another before verticalPass(), which
// reads from it.
void CPostProcessor::horizontalPass(video::ITexture* source) {
  _driver->setRenderTarget(_tempTarget, true, true, blurClearColour);
  video::SMaterial& material = _quad.getMaterial();
  material.MaterialType = static_cast<video::E_MATERIAL_TYPE>(_horizontalBlur);
  material.Lighting = false;
  material.setTexture(0, source);
  // The fetches beyond the border read the border's own texels: the image's
  // edges do not wrap around.
  material.TextureLayer[0].TextureWrapU = video::ETC_CLAMP_TO_EDGE;
  material.TextureLayer[0].TextureWrapV = video::ETC_CLAMP_TO_EDGE;
  _quad.render(_driver);
}

void CPostProcessor::verticalPass() {
  video::SMaterial& material = _quad.getMaterial();
  material.MaterialType = static_cast<video::E_MATERIAL_TYPE>(_verticalBlur);
  material.Lighting = false;
  // Only the texture changes here: the clamping set by horizontalPass() is still in the shared
  // material and protects the edges in this pass too.
  material.setTexture(0, _tempTarget);
  _quad.render(_driver);
}

void CPostProcessor::drawFullScreen(video::ITexture* texture) {
  if (!_driver)
    return;
  const core::dimension2du size = _driver->getScreenSize();
  const core::rect<s32> screen(0, 0, static_cast<s32>(size.Width), static_cast<s32>(size.Height));
  // Source and destination are the same rectangle, so the texture is copied pixel for pixel and
  // not stretched: at 1280 x 720, its top left 1280 x 720 pixels are shown. The last argument
  // turns alpha off, so the copy is opaque.
  _driver->draw2DImage(texture, screen, screen, nullptr, nullptr, false);
}
