#ifndef IVROMEL_PARTICLES_IRR_IRRPOINTSPLAT_H
#define IVROMEL_PARTICLES_IRR_IRRPOINTSPLAT_H

#include "particles/Types.h"

#include <IVideoDriver.h>

#include <vector>

namespace SPK {
namespace IRR {

//! Additive one-pixel points gathered on the CPU into a picture of the render
//! target's height and twice its width, each pixel of the target a pair of
//! texels side by side: the sum of the points' colours (each times its alpha)
//! and the depth of the nearest one. It is then drawn over the target in one
//! pass that keeps a pixel where that nearest point passes the depth test.
//! That gives the pixels of the points drawn one by one through the driver
//! (whose blending adds the same integer amounts, clamped), for a fraction of
//! what a software rasteriser spends on each point it sets up; only a pixel
//! whose points lie on both sides of a surface differs.
//!
//! The picture is the splat's own OpenGL texture: of each frame only the rows
//! and columns its points went to are handed to the driver, and nothing at all
//! when no point was added; the pass covers only the tiles of 8 x 8 pixels
//! that hold points, within those rows and columns.
//!
//! One for the process; it follows the driver it is used with, and needs
//! OpenGL with GLSL 1.30 or later.
class IRRPointSplat {
public:
  static IRRPointSplat& get();

  //! Makes ready for the points of this frame in the driver's current render
  //! target and view (a no-op after the first call of a frame); false when the
  //! driver cannot draw the splat, and nothing may be added.
  bool begin(irr::video::IVideoDriver* driver);
  //! Adds n points, at places in the world given by rows of coordinates, with
  //! their colours (0xAARRGGBB, drawn with source-alpha, one blending) to the
  //! frame begun. A point whose colour adds nothing is left out.
  void add(const float* x, const float* y, const float* z, const irr::u32* colours, unsigned n);
  //! Draws the points added since begin over the render target and empties the pictures.
  void draw();
  //! Whether points wait to be drawn.
  bool pending() const { return _begun; }

  //! Gives back the memory of the pictures kept between frames (the next
  //! begin makes them again); the driver is not touched.
  void emptyPictures();

  //! Whether the driver can draw a splat (compiling its shader on first use).
  bool supports(irr::video::IVideoDriver* driver);

private:
  IRRPointSplat() = default;

  bool makeTexture(const irr::core::dimension2du& size);
  //! Binds the picture to the first texture unit and hands it the rectangle
  //! touched this frame (called from the shader's constants, once the driver
  //! has set its own textures for the draw).
  void bindAndUpload();
  void unbind();
  friend class CSplatConstants;
  //! Empties the pixels points went to since the last time.
  void clearTouched();
  void forgetDriver();

  irr::video::IVideoDriver* _driver = nullptr;
  bool _checked = false;
  bool _supported = false;
  irr::s32 _material = -1;
  //! Stands for the picture in the draw's material, and tells a driver made
  //! where an earlier one was (it does not hold this texture).
  irr::video::ITexture* _marker = nullptr;
  //! The picture's OpenGL name (0 when none), and what the first texture unit
  //! held before the draw.
  unsigned _texture = 0;
  int _previousTexture = 0;
  int _previousUnit = 0;
  bool _bound = false;
  //! The render target's size, in pixels (the texture is twice as wide).
  irr::core::dimension2du _size;

  bool _begun = false;
  float _viewProjection[16] = {};
  //! The viewport in the driver's pixels, from the bottom left.
  float _viewX = 0, _viewY = 0, _viewWidth = 0, _viewHeight = 0;
  //! Per pixel of the target, its colour then its depth; a pixel without
  //! points holds colour 0 and the largest depth.
  std::vector<irr::u64> _buffer;
  irr::u32* _pixels = nullptr;
  //! Per point of an add: its pixel's column (or -1 off the target) and row,
  //! its depth and its colour as the blending adds it.
  std::vector<irr::s32> _columns;
  std::vector<irr::s32> _rows;
  std::vector<irr::u32> _pointDepths;
  std::vector<irr::u32> _pointColours;
  //! The pixels points went to since they were last emptied.
  std::vector<irr::u32> _touched;
  size_t _nbTouched = 0;
  //! Per tile of TILE x TILE pixels, whether a point went to it since begin;
  //! the draw covers only those.
  static constexpr int TILE = 8;
  std::vector<unsigned char> _tiles;
  size_t _tileColumns = 0;
  std::vector<irr::video::S3DVertex> _quads;
  std::vector<irr::u16> _quadIndices;
  //! Rows and columns touched since begin (empty when the low is above the high).
  int _minX = 0, _minY = 0, _maxX = -1, _maxY = -1;
};

} // namespace IRR
} // namespace SPK

#endif
