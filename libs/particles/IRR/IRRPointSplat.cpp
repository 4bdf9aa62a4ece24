#include "particles/IRR/IRRPointSplat.h"

#include "particles/Wide.h"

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

namespace {

struct SView {
  const float* M;
  float X, Y, Width, Height;
  int Columns, Rows;
};

//! The pixel of each point (-1 when the driver would not draw it) and its depth
//! in 24 bits: the view volume as the driver clips points (-w <= x, y, z <= w),
//! its viewport transform, and the pixel a one-pixel point covers, its centre
//! snapped to the rasteriser's grid of 1/256 pixel.
SPK_WIDE void projectPoints(const SView& view, const float* __restrict px, const float* __restrict py,
                            const float* __restrict pz, irr::s32* __restrict columns, irr::s32* __restrict rows,
                            irr::u32* __restrict depths, unsigned n) {
  const float* m = view.M;
  for (unsigned i = 0; i < n; ++i) {
    const float x = m[0] * px[i] + m[4] * py[i] + m[8] * pz[i] + m[12];
    const float y = m[1] * px[i] + m[5] * py[i] + m[9] * pz[i] + m[13];
    const float z = m[2] * px[i] + m[6] * py[i] + m[10] * pz[i] + m[14];
    const float w = m[3] * px[i] + m[7] * py[i] + m[11] * pz[i] + m[15];
    const bool inside = w > 0.0f && x >= -w && x <= w && y >= -w && y <= w && z >= -w && z <= w;
    const float invW = inside ? 1.0f / w : 0.0f;
    const float windowX = (x * invW + 1.0f) * 0.5f * view.Width + view.X;
    const float windowY = (y * invW + 1.0f) * 0.5f * view.Height + view.Y;
    const int column = static_cast<int>(windowX * 256.0f + 0.5f) >> 8;
    const int row = static_cast<int>(windowY * 256.0f + 0.5f) >> 8;
    const bool onTarget = inside && windowX >= 0.0f && windowY >= 0.0f && column < view.Columns && row < view.Rows;
    columns[i] = onTarget ? column : -1;
    rows[i] = row;
    depths[i] = static_cast<irr::u32>(((z * invW) * 0.5f + 0.5f) * 16777215.0f + 0.5f);
  }
}

} // namespace

void IRRPointSplat::add(const float* x, const float* y, const float* z, const irr::u32* colours, unsigned n) {
  if (!_begun || n == 0)
    return;
  if (_columns.size() < n) {
    _columns.resize(n);
    _rows.resize(n);
    _pointDepths.resize(n);
  }
  const SView view{_viewProjection,
                   _viewX,
                   _viewY,
                   _viewWidth,
                   _viewHeight,
                   static_cast<int>(_size.Width),
                   static_cast<int>(_size.Height)};
  projectPoints(view, x, y, z, _columns.data(), _rows.data(), _pointDepths.data(), n);
  for (unsigned i = 0; i < n; ++i) {
    const int column = _columns[i];
    if (column < 0)
      continue;
    const int row = _rows[i];
    if (addPixel(static_cast<size_t>(row) * _size.Width + static_cast<size_t>(column), _pointDepths[i], colours[i])) {
      _minX = std::min(_minX, column);
      _maxX = std::max(_maxX, column);
      _minY = std::min(_minY, row);
      _maxY = std::max(_maxY, row);
    }
  }
}

bool IRRPointSplat::addPixel(size_t at, irr::u32 depth, irr::u32 colour) {
  // What the blending adds: each channel times alpha, rounded; a point that
  // adds nothing is left out, so that its depth hides nothing.
  const irr::u32 alpha = colour >> 24;
  const irr::u32 red = (((colour >> 16) & 0xFF) * alpha + 127) / 255;
  const irr::u32 green = (((colour >> 8) & 0xFF) * alpha + 127) / 255;
  const irr::u32 blue = ((colour & 0xFF) * alpha + 127) / 255;
  if ((red | green | blue) == 0)
    return false;
  const irr::u32 before = _colourPixels[at];
  if (before >> 24) {
    _colourPixels[at] = 0xFF000000u | (addClamped((before >> 16) & 0xFF, red) << 16) |
                        (addClamped((before >> 8) & 0xFF, green) << 8) | addClamped(before & 0xFF, blue);
    _depthPixels[at] = std::min(_depthPixels[at], depth);
  } else {
    _colourPixels[at] = 0xFF000000u | (red << 16) | (green << 8) | blue;
    _depthPixels[at] = depth;
  }
  return true;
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
