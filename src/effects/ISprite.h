#ifndef IVROMEL_EFFECTS_ISPRITE_H
#define IVROMEL_EFFECTS_ISPRITE_H

#include <ITexture.h>

//! A frame animation cut from a texture sheet laid out as a grid of equal frames.
//! On a square grid the frames run down the first column, then down the next.
class ISprite {
public:
  virtual ~ISprite() = default;

  //! Takes the sheet (not owned) cut into columns x rows frames and plays all of them.
  //! False, and nothing changes, for a null texture.
  virtual bool load(irr::video::ITexture* texture, const irr::s32& columns, const irr::s32& rows);
  //! Advances the animation by elapsed milliseconds. True once a non-looping animation
  //! has shown its last frame for a whole frame duration.
  virtual bool update(const irr::u32& elapsed);

  //! Each count is stored as at least 1.
  void setFrameCount(const irr::s32& columns, const irr::s32& rows);
  irr::s32 getFrameCount() const;
  //! Both ends are clamped to the frames of the grid; the animation restarts at first.
  void setFrameRange(const irr::s32& first, const irr::s32& last);

  //! The texels of a frame on the sheet; empty while the sprite has no grid.
  irr::core::rect<irr::s32> getFrameRect(const irr::s32& frame) const;

  irr::video::ITexture* getTexture() const { return _texture; }
  irr::u32 getFirstFrame() const { return _firstFrame; }
  irr::s32 getLastFrame() const { return _lastFrame; }
  irr::s32 getCurrentFrame() const { return _currentFrame; }
  const irr::core::dimension2d<irr::s32>& getFrameSize() const { return _frameSize; }
  irr::u32 getFrameDuration() const { return _frameDuration; }

protected:
  //! Where frame lies in the grid: a = frame mod columns, b = (frame - a) / rows.
  //! False while the grid is empty (never loaded).
  bool gridPosition(const irr::s32& frame, irr::s32& a, irr::s32& b) const;

  irr::video::ITexture* _texture = nullptr;
  irr::u32 _firstFrame = 0;
  irr::s32 _lastFrame = 0;
  irr::s32 _currentFrame = 0;
  irr::s32 _framesX = 0;
  irr::s32 _framesY = 0;
  irr::u32 _frameDuration = 20;
  irr::u32 _accumulated = 0;
  bool _loop = false;
  irr::core::dimension2d<irr::s32> _frameSize{0, 0};
};

#endif
