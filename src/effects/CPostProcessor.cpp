#include "effects/CPostProcessor.h"

#include "corvane/data/CheckedLoad.h"
#include "effects/CBlurShader.h"

#include <IGPUProgrammingServices.h>
#include <IVideoDriver.h>

using namespace irr;

namespace {
const video::SColor blurClearColour(0, 0, 0, 255);
const char* const vertexShaderFile = "shaders/default.vert.glsl";
const char* const horizontalShaderFile = "shaders/BlurHP.perso.glsl";
const char* const verticalShaderFile = "shaders/BlurVP.perso.glsl";
} // namespace

CPostProcessor::CPostProcessor()
    : _vertexShaderType(video::EVST_COUNT), _pixelShaderType(video::EPST_COUNT), _screenTarget(nullptr),
      _tempTarget(nullptr), _blurCallback(nullptr), _horizontalBlur(0), _verticalBlur(0), _driver(nullptr) {}

CPostProcessor::~CPostProcessor() {
  // The materials hold their own references to the callback.
  if (_blurCallback)
    _blurCallback->drop();
}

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

  if (_blurCallback)
    _blurCallback->drop();
  _blurCallback = new CBlurShader();
  _driver = driver;

  video::IGPUProgrammingServices* gpu = driver->getGPUProgrammingServices();
  _horizontalBlur = cvn::checkedShaderMaterial(gpu, vertexShaderFile, "main", _vertexShaderType, horizontalShaderFile,
                                               "main", _pixelShaderType, _blurCallback, video::EMT_SOLID, 0);
  _verticalBlur = cvn::checkedShaderMaterial(gpu, vertexShaderFile, "main", _vertexShaderType, verticalShaderFile,
                                             "main", _pixelShaderType, _blurCallback, video::EMT_SOLID, 0);

  // Drawing a texture over the screen needs no shader: the targets are made either way.
  const core::dimension2du size = driver->getScreenSize();
  _screenTarget = driver->addRenderTargetTexture(size, "Screen RTT", video::ECF_UNKNOWN);
  _tempTarget = driver->addRenderTargetTexture(size, "TempRTT0", video::ECF_UNKNOWN);

  const bool blurs = _horizontalBlur >= 0 && _verticalBlur >= 0;
  if (_horizontalBlur < 0)
    report += core::stringc("Could not build the horizontal blur from ") + vertexShaderFile + " and " +
              horizontalShaderFile + ".\n";
  if (_verticalBlur < 0)
    report += core::stringc("Could not build the vertical blur from ") + vertexShaderFile + " and " +
              verticalShaderFile + ".\n";
  return blurs;
}

void CPostProcessor::applyBlur(video::ITexture* source, video::ITexture* target) {
  // After a failed set-up there is nothing to blur with.
  if (!_driver || _horizontalBlur < 0 || _verticalBlur < 0)
    return;
  horizontalPass(source);
  _driver->setRenderTarget(target, true, true, blurClearColour);
  verticalPass();
}

void CPostProcessor::drawBlurred(video::ITexture* source) {
  if (!_driver)
    return;
  horizontalPass(source);
  _driver->setRenderTarget(video::ERT_FRAME_BUFFER, false, false);
  verticalPass();
}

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
  material.setTexture(0, _tempTarget);
  _quad.render(_driver);
}

void CPostProcessor::drawFullScreen(video::ITexture* texture) {
  if (!_driver)
    return;
  const core::dimension2du size = _driver->getScreenSize();
  const core::rect<s32> screen(0, 0, static_cast<s32>(size.Width), static_cast<s32>(size.Height));
  _driver->draw2DImage(texture, screen, screen, nullptr, nullptr, false);
}
