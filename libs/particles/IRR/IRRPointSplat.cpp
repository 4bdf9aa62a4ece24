#include "particles/IRR/IRRPointSplat.h"

#include "particles/Wide.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#include <IGPUProgrammingServices.h>
#include <IMaterialRendererServices.h>
#include <IShaderConstantSetCallBack.h>
#include <IVideoDriver.h>
#endif

namespace SPK {
namespace IRR {

namespace {

const char* const MarkerTextureName = "particles: point splat";

const char* const VertexShader = R"(#version 130
void main()
{
    gl_Position = gl_Vertex;
}
)";

// A pixel's colour is the left texel of its pair, its depth the right one; a
// pixel without points has alpha 0; the depth is kept as 24 bits in red, green
// and blue.
const char* const PixelShader = R"(#version 130
uniform sampler2D Pairs;
void main()
{
    ivec2 at = ivec2(gl_FragCoord.xy) * ivec2(2, 1);
    vec4 colour = texelFetch(Pairs, at, 0);
    if (colour.a == 0.0)
        discard;
    vec3 depth = floor(texelFetch(Pairs, at + ivec2(1, 0), 0).rgb * 255.0 + 0.5);
    gl_FragDepth = dot(depth, vec3(65536.0, 256.0, 1.0)) / 16777215.0;
    gl_FragColor = vec4(colour.rgb, 1.0);
}
)";

//! A pixel without points: colour 0 (the low word) and the largest depth.
const irr::u64 EmptyPair = 0xFFFFFFFF00000000ull;

//! Each channel of two colours added, clamped to 255.
inline irr::u32 addClamped(irr::u32 a, irr::u32 b) {
#ifdef __SSE2__
  return static_cast<irr::u32>(
      _mm_cvtsi128_si32(_mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b)))));
#else
  irr::u32 out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= std::min(((a >> shift) & 0xFF) + ((b >> shift) & 0xFF), 255u) << shift;
  return out;
#endif
}

} // namespace

//! Called by the driver for each draw of the splat, after it has set the
//! material's textures and right before it draws.
class CSplatConstants : public irr::video::IShaderConstantSetCallBack {
public:
  void OnSetConstants(irr::video::IMaterialRendererServices* services, irr::s32) override {
    const irr::s32 pairs = 0;
    services->setPixelShaderConstant("Pairs", &pairs, 1);
    IRRPointSplat::get().bindAndUpload();
  }
};

IRRPointSplat& IRRPointSplat::get() {
  static IRRPointSplat splat;
  return splat;
}

void IRRPointSplat::forgetDriver() {
  // The driver these belonged to may be gone: nothing of it is touched.
  _driver = nullptr;
  _checked = _supported = _begun = false;
  _material = -1;
  _marker = nullptr;
  _texture = 0;
  _bound = false;
  _pixels = nullptr;
  _size = irr::core::dimension2du();
  _nbTouched = 0;
  _minX = _minY = 0;
  _maxX = _maxY = -1;
}

bool IRRPointSplat::supports(irr::video::IVideoDriver* driver) {
  // A driver made where an earlier one was does not hold this one's texture.
  if (driver != _driver || (_marker && driver->findTexture(MarkerTextureName) != _marker))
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
  _supported = _material >= 0 && makeTexture(driver->getCurrentRenderTargetSize());
  return _supported;
}

bool IRRPointSplat::makeTexture(const irr::core::dimension2du& size) {
  if (!_marker) {
    irr::video::IImage* one = _driver->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(1, 1));
    if (!one)
      return false;
    one->setPixel(0, 0, irr::video::SColor(0));
    const bool mipMaps = _driver->getTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS);
    _driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, false);
    _marker = _driver->addTexture(MarkerTextureName, one);
    _driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, mipMaps);
    one->drop();
    if (!_marker)
      return false;
  }
  _size = size;
  _nbTouched = 0;
  _minX = _minY = 0;
  _maxX = _maxY = -1;
  if (size.Width == 0 || size.Height == 0)
    return false;
  const size_t nbPixels = static_cast<size_t>(size.Width) * size.Height;
  _buffer.assign(nbPixels, EmptyPair);
  _tileColumns = (size.Width + TILE - 1) / TILE;
  _tiles.assign(static_cast<size_t>(_tileColumns) * ((size.Height + TILE - 1) / TILE), 0);
  _pixels = reinterpret_cast<irr::u32*>(_buffer.data());

  // Made on the first texture unit, which then gets back what it held.
  GLint unit = GL_TEXTURE0, previous = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  if (_texture == 0) {
    GLuint name = 0;
    glGenTextures(1, &name);
    _texture = name;
  }
  glBindTexture(GL_TEXTURE_2D, _texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  while (glGetError() != GL_NO_ERROR) {
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(size.Width * 2), static_cast<GLsizei>(size.Height), 0,
               GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, _buffer.data());
  const bool made = glGetError() == GL_NO_ERROR;
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  glActiveTexture(static_cast<GLenum>(unit));
  return made;
}

void IRRPointSplat::bindAndUpload() {
  // The splat's pieces may take more than one draw: the first binds and uploads.
  if (!_texture || _bound)
    return;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &_previousUnit);
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &_previousTexture);
  glBindTexture(GL_TEXTURE_2D, _texture);
  _bound = true;
  if (_maxX < _minX)
    return;
  // The rows and columns of pairs the points went to, straight from the
  // picture's rows; what lies outside them is not read by this draw.
  GLint rowLength = 0;
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
  const GLsizei stride = static_cast<GLsizei>(_size.Width * 2);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, stride);
  const irr::u32* first = _pixels + static_cast<size_t>(_minY) * static_cast<size_t>(stride) + 2 * _minX;
  glTexSubImage2D(GL_TEXTURE_2D, 0, 2 * _minX, _minY, 2 * (_maxX - _minX + 1), _maxY - _minY + 1, GL_BGRA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, first);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
}

void IRRPointSplat::unbind() {
  if (!_bound)
    return;
  _bound = false;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(_previousTexture));
  glActiveTexture(static_cast<GLenum>(_previousUnit));
}

void IRRPointSplat::emptyPictures() {
  _begun = false;
  std::vector<irr::u64>().swap(_buffer);
  _pixels = nullptr;
  std::vector<irr::u32>().swap(_touched);
  std::vector<unsigned char>().swap(_tiles);
  std::vector<irr::s32>().swap(_columns);
  std::vector<irr::s32>().swap(_rows);
  std::vector<irr::u32>().swap(_pointDepths);
  std::vector<irr::u32>().swap(_pointColours);
  std::vector<irr::video::S3DVertex>().swap(_quads);
  _size = irr::core::dimension2du();
  _nbTouched = 0;
  _minX = _minY = 0;
  _maxX = _maxY = -1;
}

void IRRPointSplat::clearTouched() {
  irr::u64* pairs = reinterpret_cast<irr::u64*>(_pixels);
  for (size_t t = 0; t < _nbTouched; ++t)
    pairs[_touched[t]] = EmptyPair;
  _nbTouched = 0;
}

bool IRRPointSplat::begin(irr::video::IVideoDriver* driver) {
  if (_begun && driver == _driver)
    return true;
  if (!supports(driver))
    return false;
  const irr::core::dimension2du size = driver->getCurrentRenderTargetSize();
  if (size != _size && !makeTexture(size)) {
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

  // What the last frame drew is emptied again.
  clearTouched();
  std::fill(_tiles.begin(), _tiles.end(), 0);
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
  const float m0 = view.M[0], m1 = view.M[1], m2 = view.M[2], m3 = view.M[3], m4 = view.M[4], m5 = view.M[5];
  const float m6 = view.M[6], m7 = view.M[7], m8 = view.M[8], m9 = view.M[9], m10 = view.M[10], m11 = view.M[11];
  const float m12 = view.M[12], m13 = view.M[13], m14 = view.M[14], m15 = view.M[15];
  const float width = view.Width, height = view.Height, left = view.X, bottom = view.Y;
  const int lastColumns = view.Columns, lastRows = view.Rows;
  // Every test on every point (no early outs), so that the loop vectorises; a
  // point outside the view gets finite places all the same.
  for (unsigned i = 0; i < n; ++i) {
    const float x = m0 * px[i] + m4 * py[i] + m8 * pz[i] + m12;
    const float y = m1 * px[i] + m5 * py[i] + m9 * pz[i] + m13;
    const float z = m2 * px[i] + m6 * py[i] + m10 * pz[i] + m14;
    const float w = m3 * px[i] + m7 * py[i] + m11 * pz[i] + m15;
    const bool inside = (w > 0.0f) & (x >= -w) & (x <= w) & (y >= -w) & (y <= w) & (z >= -w) & (z <= w);
    const float invW = inside ? 1.0f / w : 0.0f;
    const float windowX = (x * invW + 1.0f) * 0.5f * width + left;
    const float windowY = (y * invW + 1.0f) * 0.5f * height + bottom;
    const int column = static_cast<int>(windowX * 256.0f + 0.5f) >> 8;
    const int row = static_cast<int>(windowY * 256.0f + 0.5f) >> 8;
    const bool onTarget = inside & (windowX >= 0.0f) & (windowY >= 0.0f) & (column < lastColumns) & (row < lastRows);
    columns[i] = onTarget ? column : -1;
    rows[i] = row;
    depths[i] = static_cast<irr::u32>(static_cast<int>(((z * invW) * 0.5f + 0.5f) * 16777215.0f + 0.5f));
  }
}

//! What the blending adds of each colour: each channel times alpha, rounded,
//! with alpha 255 (the pixel holds points), or 0 for a colour that adds nothing.
void blendedColours(const irr::u32* colours, irr::u32* out, unsigned n) {
  unsigned i = 0;
#ifdef __SSE2__
  // In 16-bit lanes: x / 255 is ((x + 1) * 257) >> 16 for every x up to 65152.
  const __m128i zero = _mm_setzero_si128();
  const __m128i rounding = _mm_set1_epi16(128);
  const __m128i by257 = _mm_set1_epi16(257);
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  auto half = [&](__m128i bytes) {
    const __m128i alpha =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(bytes, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(bytes, alpha), rounding), by257);
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + i));
    const __m128i blended =
        _mm_and_si128(_mm_packus_epi16(half(_mm_unpacklo_epi8(v, zero)), half(_mm_unpackhi_epi8(v, zero))), rgb);
    const __m128i nothing = _mm_cmpeq_epi32(blended, zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_andnot_si128(nothing, _mm_or_si128(blended, opaque)));
  }
#endif
  for (; i < n; ++i) {
    const irr::u32 colour = colours[i];
    const irr::u32 alpha = colour >> 24;
    const irr::u32 red = (((colour >> 16) & 0xFF) * alpha + 127) / 255;
    const irr::u32 green = (((colour >> 8) & 0xFF) * alpha + 127) / 255;
    const irr::u32 blue = ((colour & 0xFF) * alpha + 127) / 255;
    const irr::u32 blended = (red << 16) | (green << 8) | blue;
    out[i] = blended ? 0xFF000000u | blended : 0u;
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
    _pointColours.resize(n);
  }
  const SView view{_viewProjection,
                   _viewX,
                   _viewY,
                   _viewWidth,
                   _viewHeight,
                   static_cast<int>(_size.Width),
                   static_cast<int>(_size.Height)};
  projectPoints(view, x, y, z, _columns.data(), _rows.data(), _pointDepths.data(), n);
  blendedColours(colours, _pointColours.data(), n);
  if (_touched.size() < _nbTouched + n)
    _touched.resize(_nbTouched + n);
  // A point that adds nothing is left out, so that its depth hides nothing.
  int minX = _minX, minY = _minY, maxX = _maxX, maxY = _maxY;
  const size_t width = _size.Width;
  irr::u32* touched = _touched.data();
  unsigned char* tiles = _tiles.data();
  const size_t tileColumns = _tileColumns;
  size_t nbTouched = _nbTouched;
  for (unsigned i = 0; i < n; ++i) {
    const int column = _columns[i];
    const irr::u32 colour = _pointColours[i];
    if (column < 0 || colour == 0)
      continue;
    const int row = _rows[i];
    const size_t at = static_cast<size_t>(row) * width + static_cast<size_t>(column);
    irr::u32* pair = _pixels + 2 * at;
    // Pixels that had no point are noted, to be emptied again.
    touched[nbTouched] = static_cast<irr::u32>(at);
    nbTouched += pair[0] == 0;
    pair[0] = addClamped(pair[0], colour);
    pair[1] = std::min(pair[1], _pointDepths[i]);
    tiles[static_cast<size_t>(row / TILE) * tileColumns + static_cast<size_t>(column / TILE)] = 1;
    minX = std::min(minX, column);
    maxX = std::max(maxX, column);
    minY = std::min(minY, row);
    maxY = std::max(maxY, row);
  }
  _nbTouched = nbTouched;
  _minX = minX;
  _minY = minY;
  _maxX = maxX;
  _maxY = maxY;
}

void IRRPointSplat::draw() {
  if (!_begun)
    return;
  _begun = false;
  if (_maxX < _minX)
    return;

  // Quads over the tiles points went to, a run of tiles side by side in one,
  // kept within the touched rectangle (the texels the frame gave the driver),
  // in the viewport's coordinates. Every pixel left out holds no point.
  auto across = [this](int pixel) { return (static_cast<float>(pixel) - _viewX) / _viewWidth * 2.0f - 1.0f; };
  auto up = [this](int pixel) { return (static_cast<float>(pixel) - _viewY) / _viewHeight * 2.0f - 1.0f; };
  _quads.clear();
  const int tileColumns = static_cast<int>(_tileColumns);
  for (int ty = _minY / TILE; ty <= _maxY / TILE; ++ty) {
    const unsigned char* tiles = _tiles.data() + static_cast<size_t>(ty) * _tileColumns;
    const float bottom = up(std::max(ty * TILE, _minY)), top = up(std::min(ty * TILE + TILE, _maxY + 1));
    for (int tx = _minX / TILE; tx <= _maxX / TILE && tx < tileColumns; ++tx) {
      if (!tiles[tx])
        continue;
      const int first = tx;
      while (tx + 1 <= _maxX / TILE && tiles[tx + 1])
        ++tx;
      const float left = across(std::max(first * TILE, _minX)), right = across(std::min(tx * TILE + TILE, _maxX + 1));
      irr::video::S3DVertex corners[4];
      corners[0].Pos.set(left, bottom, 0.0f);
      corners[1].Pos.set(right, bottom, 0.0f);
      corners[2].Pos.set(right, top, 0.0f);
      corners[3].Pos.set(left, top, 0.0f);
      _quads.insert(_quads.end(), corners, corners + 4);
    }
  }
  const size_t nbQuads = _quads.size() / 4;
  const size_t maxQuads = 16000;
  if (_quadIndices.size() < std::min(nbQuads, maxQuads) * 6) {
    const size_t from = _quadIndices.size() / 6;
    _quadIndices.resize(std::min(nbQuads, maxQuads) * 6);
    for (size_t q = from; q < _quadIndices.size() / 6; ++q) {
      const irr::u16 v = static_cast<irr::u16>(q * 4);
      const irr::u16 six[6] = {v, static_cast<irr::u16>(v + 1), static_cast<irr::u16>(v + 2),
                               v, static_cast<irr::u16>(v + 2), static_cast<irr::u16>(v + 3)};
      std::copy(six, six + 6, _quadIndices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
  }

  irr::video::SMaterial material;
  material.MaterialType = static_cast<irr::video::E_MATERIAL_TYPE>(_material);
  material.MaterialTypeParam = irr::video::pack_textureBlendFunc(irr::video::EBF_ONE, irr::video::EBF_ONE);
  material.Lighting = false;
  material.BackfaceCulling = false;
  material.ZWriteEnable = false;
  material.FogEnable = false;
  material.setTexture(0, _marker);
  material.TextureLayer[0].BilinearFilter = false;
  material.TextureLayer[0].TextureWrapU = irr::video::ETC_CLAMP_TO_EDGE;
  material.TextureLayer[0].TextureWrapV = irr::video::ETC_CLAMP_TO_EDGE;
  _driver->setMaterial(material);
  for (size_t first = 0; first < nbQuads; first += maxQuads) {
    const size_t n = std::min(maxQuads, nbQuads - first);
    _driver->drawIndexedTriangleList(_quads.data() + first * 4, static_cast<irr::u32>(n * 4), _quadIndices.data(),
                                     static_cast<irr::u32>(n * 2));
  }
  unbind();
}

} // namespace IRR
} // namespace SPK
