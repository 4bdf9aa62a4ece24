#ifndef IVROMEL_GAME_FEEL_CHITFLASH_H
#define IVROMEL_GAME_FEEL_CHITFLASH_H

#include <irrTypes.h>
#include <IVideoDriver.h>

//! A short red glow along the edges of the screen when the player's craft is hit: it comes at
//! once and fades out over DurationMs. A harder hit glows stronger and wider; a hit while it
//! glows starts it again from the stronger of the two.
class CHitFlash {
public:
  static constexpr irr::u32 DurationMs = 350;
  //! The glow reaches this share of the screen's smaller side in from each edge, at full strength.
  static constexpr irr::f32 Reach = 0.16f;

  //! strength from 0 (nothing) to 1 (the hardest hit), clamped.
  void trigger(irr::f32 strength);
  void update(irr::u32 elapsedMs);
  //! How strong it is now: 0 when it is not shown.
  irr::f32 strength() const;
  bool isShown() const { return strength() > 0.f; }
  //! The opacity at the very edge now, 0 to 255.
  irr::u32 edgeAlpha() const;

  //! Over whatever was drawn: four bands, opaque red at the edge, clear inwards.
  void draw(irr::video::IVideoDriver* driver) const;

private:
  irr::f32 _peak = 0.f;
  irr::u32 _leftMs = 0;
};

#endif
