#include "particles/IRR/IRRPointSplat.h"

#include <algorithm>
#include <cstring>

namespace SPK {
namespace IRR {

namespace {

const char* const ColourTextureName = "particles: point splat colours";
const char* const DepthTextureName = "particles: point splat depths";

const char* const VertexShader = R"(#version 130
void main()
{
    gl_Position = gl_Vertex;
}
)";

// A pixel without points has alpha 0; the depth is kept as 24 bits in red, green and blue.
const char* const PixelShader = R"(#version 130
uniform sampler2D Colours;
uniform sampler2D Depths;
void main()
{
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec4 colour = texelFetch(Colours, at, 0);
    if (colour.a == 0.0)
        discard;
    vec3 depth = floor(texelFetch(Depths, at, 0).rgb * 255.0 + 0.5);
    gl_FragDepth = dot(depth, vec3(65536.0, 256.0, 1.0)) / 16777215.0;
    gl_FragColor = vec4(colour.rgb, 1.0);
}
)";

class CSplatConstants : public irr::video::IShaderConstantSetCallBack {
public:
  void OnSetConstants(irr::video::IMaterialRendererServices* services, irr::s32) override {
    const irr::s32 colours = 0, depths = 1;
    services->setPixelShaderConstant("Colours", &colours, 1);
    services->setPixelShaderConstant("Depths", &depths, 1);
  }
};

//! A colour channel plus another, clamped to 255.
inline irr::u32 addClamped(irr::u32 a, irr::u32 b) { return std::min(a + b, 255u); }

} // namespace

IRRPointSplat& IRRPointSplat::get() {
  static IRRPointSplat splat;
  return splat;
}

void IRRPointSplat::forgetDriver() {
  // The driver these belonged to may be gone: nothing of it is touched.
  _driver = nullptr;
  _checked = _supported = _begun = false;
  _material = -1;
  _colours = _depths = nullptr;
  _colourPixels = _depthPixels = nullptr;
  _size = irr::core::dimension2du();
  _minX = _minY = 0;
  _maxX = _maxY = -1;
}

bool IRRPointSplat::supports(irr::video::IVideoDriver* driver) {
  // A driver made where an earlier one was does not hold this one's texture.
  if (driver != _driver || (_colours && driver->findTexture(ColourTextureName) != _colours))
    forgetDriver();
  if (_checked)
    return _supported;
  _driver = driver;
  _checked = true;
  if (!driver || driver->getDriverType() != irr::video::EDT_OPENGL ||
      !driver->queryFeature(irr::video::EVDF_ARB_GLSL) || !driver->queryFeature(irr::video::EVDF_TEXTURE_NPOT))
    return false;
  irr::video::IGPUProgrammingServices* gpu = driver->getGPUProgrammingServices();
  if (!gpu)
    return false;
  CSplatConstants* constants = new CSplatConstants();
  _material = gpu->addHighLevelShaderMaterial(VertexShader, "main", irr::video::EVST_VS_1_1, PixelShader, "main",
                                              irr::video::EPST_PS_1_1, constants, irr::video::EMT_ONETEXTURE_BLEND);
  constants->drop();
  _supported = _material >= 0 && makeTextures(driver->getCurrentRenderTargetSize());
  return _supported;
}

bool IRRPointSplat::makeTextures(const irr::core::dimension2du& size) {
  if (_colours)
    _driver->removeTexture(_colours);
  if (_depths)
    _driver->removeTexture(_depths);
  _colours = _depths = nullptr;
  _size = size;
  if (size.Width == 0 || size.Height == 0)
    return false;
  irr::video::IImage* empty = _driver->createImage(irr::video::ECF_A8R8G8B8, size);
  if (!empty)
    return false;
  std::memset(empty->lock(), 0, empty->getImageDataSizeInBytes());
  empty->unlock();
  const bool mipMaps = _driver->getTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS);
  _driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, false);
  _colours = _driver->addTexture(ColourTextureName, empty);
  _depths = _driver->addTexture(DepthTextureName, empty);
  _driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, mipMaps);
  empty->drop();
  _minX = _minY = 0;
  _maxX = _maxY = -1;
  return _colours && _depths && _colours->getSize() == size && _depths->getSize() == size &&
         _colours->getColorFormat() == irr::video::ECF_A8R8G8B8 &&
         _depths->getColorFormat() == irr::video::ECF_A8R8G8B8;
}

bool IRRPointSplat::begin(irr::video::IVideoDriver* driver) {
  if (_begun && driver == _driver)
    return true;
  if (!supports(driver))
    return false;
  const irr::core::dimension2du size = driver->getCurrentRenderTargetSize();
  if (size != _size && !makeTextures(size)) {
    _supported = false;
    return false;
  }
  irr::core::matrix4 viewProjection = driver->getTransform(irr::video::ETS_PROJECTION);
  viewProjection *= driver->getTransform(irr::video::ETS_VIEW);
  std::copy(viewProjection.pointer(), viewProjection.pointer() + 16, _viewProjection);
  const irr::core::recti& view = driver->getViewPort();
  _viewX = static_cast<float>(view.UpperLeftCorner.X);
  _viewY = static_cast<float>(static_cast<irr::s32>(size.Height) - view.LowerRightCorner.Y);
  _viewWidth = static_cast<float>(view.getWidth());
  _viewHeight = static_cast<float>(view.getHeight());

  _colourPixels = static_cast<irr::u32*>(_colours->lock(irr::video::ETLM_WRITE_ONLY));
  _depthPixels = static_cast<irr::u32*>(_depths->lock(irr::video::ETLM_WRITE_ONLY));
  if (!_colourPixels || !_depthPixels) {
    if (_colourPixels)
      _colours->unlock();
    if (_depthPixels)
      _depths->unlock();
    return false;
  }
  // What the last frame drew is cleared now that the pictures are held again.
  for (int y = _minY; y <= _maxY; ++y)
    std::memset(_colourPixels + static_cast<size_t>(y) * _size.Width + _minX, 0,
                static_cast<size_t>(_maxX - _minX + 1) * sizeof(irr::u32));
  _minX = static_cast<int>(_size.Width);
  _minY = static_cast<int>(_size.Height);
  _maxX = _maxY = -1;
  _begun = true;
  return true;
}

void IRRPointSplat::addInside(float x, float y, float z, irr::u32 colour) {
  // The driver's viewport transform; a one-pixel point covers the pixel its
  // centre falls in, once snapped to the rasteriser's grid of 1/256 pixel.
  const float windowX = (x + 1.0f) * 0.5f * _viewWidth + _viewX;
  const float windowY = (y + 1.0f) * 0.5f * _viewHeight + _viewY;
  if (!(windowX >= 0.0f && windowY >= 0.0f))
    return;
  const int px = static_cast<int>(windowX * 256.0f + 0.5f) >> 8;
  const int py = static_cast<int>(windowY * 256.0f + 0.5f) >> 8;
  if (px >= static_cast<int>(_size.Width) || py >= static_cast<int>(_size.Height))
    return;
  const irr::u32 depth = static_cast<irr::u32>((z * 0.5f + 0.5f) * 16777215.0f + 0.5f);
  // What the blending adds: each channel times alpha, rounded.
  const irr::u32 alpha = colour >> 24;
  const irr::u32 red = (((colour >> 16) & 0xFF) * alpha + 127) / 255;
  const irr::u32 green = (((colour >> 8) & 0xFF) * alpha + 127) / 255;
  const irr::u32 blue = ((colour & 0xFF) * alpha + 127) / 255;

  const size_t at = static_cast<size_t>(py) * _size.Width + static_cast<size_t>(px);
  const irr::u32 before = _colourPixels[at];
  if (before >> 24) {
    _colourPixels[at] = 0xFF000000u | (addClamped((before >> 16) & 0xFF, red) << 16) |
                        (addClamped((before >> 8) & 0xFF, green) << 8) | addClamped(before & 0xFF, blue);
    _depthPixels[at] = std::min(_depthPixels[at], depth);
  } else {
    _colourPixels[at] = 0xFF000000u | (red << 16) | (green << 8) | blue;
    _depthPixels[at] = depth;
  }
  _minX = std::min(_minX, px);
  _maxX = std::max(_maxX, px);
  _minY = std::min(_minY, py);
  _maxY = std::max(_maxY, py);
}

void IRRPointSplat::draw() {
  if (!_begun)
    return;
  _begun = false;
  _colours->unlock();
  _depths->unlock();
  if (_maxX < _minX)
    return;

  // A quad over the touched pixels, in the viewport's coordinates.
  auto across = [this](float pixel) { return (pixel - _viewX) / _viewWidth * 2.0f - 1.0f; };
  auto up = [this](float pixel) { return (pixel - _viewY) / _viewHeight * 2.0f - 1.0f; };
  const float left = across(static_cast<float>(_minX)), right = across(static_cast<float>(_maxX + 1));
  const float bottom = up(static_cast<float>(_minY)), top = up(static_cast<float>(_maxY + 1));
  irr::video::S3DVertex quad[4];
  quad[0].Pos.set(left, bottom, 0.0f);
  quad[1].Pos.set(right, bottom, 0.0f);
  quad[2].Pos.set(right, top, 0.0f);
  quad[3].Pos.set(left, top, 0.0f);
  const irr::u16 indices[6] = {0, 1, 2, 0, 2, 3};

  irr::video::SMaterial material;
  material.MaterialType = static_cast<irr::video::E_MATERIAL_TYPE>(_material);
  material.MaterialTypeParam = irr::video::pack_textureBlendFunc(irr::video::EBF_ONE, irr::video::EBF_ONE);
  material.Lighting = false;
  material.BackfaceCulling = false;
  material.ZWriteEnable = false;
  material.FogEnable = false;
  material.setTexture(0, _colours);
  material.setTexture(1, _depths);
  for (int layer = 0; layer < 2; ++layer) {
    material.TextureLayer[layer].BilinearFilter = false;
    material.TextureLayer[layer].TextureWrapU = irr::video::ETC_CLAMP_TO_EDGE;
    material.TextureLayer[layer].TextureWrapV = irr::video::ETC_CLAMP_TO_EDGE;
  }
  _driver->setMaterial(material);
  _driver->drawIndexedTriangleList(quad, 4, indices, 2);
}

} // namespace IRR
} // namespace SPK
