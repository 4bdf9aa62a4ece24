/*
 * Steps through the frames of a sheet by accumulated time and works out each frame's rectangle
 * from its grid position. load has to come first, since the grid, the range and the frame size all
 * come from it.
 */
#include "effects/ISprite.h"

#include <ITexture.h>

bool ISprite::load(irr::video::ITexture* texture, const irr::s32& columns, const irr::s32& rows) {
  if (!texture)
    return false;
  _texture = texture;
  setFrameCount(columns, rows);
  // Must follow setFrameCount, because the range is clamped to the grid's frame count.
  setFrameRange(0, getFrameCount() - 1);
  const irr::core::dimension2d<irr::u32>& size = texture->getSize();
  // Integer division: a sheet 100 wide with 3 columns gives frames 33 wide and leaves one texel
  // column over.
  _frameSize = irr::core::dimension2d<irr::s32>(static_cast<irr::s32>(size.Width) / _framesX,
                                                static_cast<irr::s32>(size.Height) / _framesY);
  return true;
}

bool ISprite::update(const irr::u32& elapsed) {
  _accumulated += elapsed;
  if (_accumulated < _frameDuration)
    return false;
  // Excess time is dropped, so one call moves at most one frame: with a duration of 20, an elapsed
  // 50 still advances by one.
  _accumulated = 0;
  // Tested before stepping, so the last frame also stays up for its full duration.
  if (_currentFrame == _lastFrame) {
    if (!_loop)
      return true;
    _currentFrame = static_cast<irr::s32>(_firstFrame);
  } else {
    // A range may run backwards: first 5 and last 2 plays 5, 4, 3, 2.
    _currentFrame += _lastFrame > _currentFrame ? 1 : -1;
  }
  return false;
}

void ISprite::setFrameCount(const irr::s32& columns, const irr::s32& rows) {
  _framesX = irr::core::max_(columns, 1);
  _framesY = irr::core::max_(rows, 1);
}

irr::s32 ISprite::getFrameCount() const { return _framesX * _framesY; }

void ISprite::setFrameRange(const irr::s32& first, const irr::s32& last) {
  // Before any load the frame count is 0; the lower limit keeps top at 0 instead of -1.
  const irr::s32 top = irr::core::max_(getFrameCount() - 1, 0);
  _firstFrame = static_cast<irr::u32>(irr::core::s32_clamp(first, 0, top));
  _lastFrame = irr::core::s32_clamp(last, 0, top);
  _currentFrame = static_cast<irr::s32>(_firstFrame);
}

bool ISprite::gridPosition(const irr::s32& frame, irr::s32& a, irr::s32& b) const {
  // setFrameCount stores at least 1, so this catches a grid not yet set, which would divide by
  // zero below.
  if (_framesX < 1 || _framesY < 1)
    return false;
  a = frame % _framesX;
  b = (frame - a) / _framesY;
  return true;
}

irr::core::rect<irr::s32> ISprite::getFrameRect(const irr::s32& frame) const {
  irr::s32 a = 0, b = 0;
  if (!gridPosition(frame, a, b))
    return irr::core::rect<irr::s32>(0, 0, 0, 0);
  const irr::core::position2d<irr::s32> corner(_frameSize.Height * b, _frameSize.Width * a);
  return irr::core::rect<irr::s32>(corner, _frameSize);
}
