/*
 * Draws a red glow along the screen's edges from two values, the peak of the last hit and the time
 * left; strength derives the fade from them on demand.
 */
#include "game/feel/CHitFlash.h"

#include <algorithm>

void CHitFlash::trigger(irr::f32 strength) {
  const irr::f32 s = std::clamp(strength, 0.f, 1.f);
  if (s <= 0.f)
    return;
  // Must come before _leftMs is refilled: a peak of 1 with 175 ms left has faded to 0.25, so a hit
  // of 0.35 replaces it.
  _peak = std::max(s, this->strength());
  _leftMs = DurationMs;
}

void CHitFlash::update(irr::u32 elapsedMs) { _leftMs -= std::min(_leftMs, elapsedMs); }

irr::f32 CHitFlash::strength() const {
  // Eases out: most of the glow goes in the first half.
  const irr::f32 t = static_cast<irr::f32>(_leftMs) / static_cast<irr::f32>(DurationMs);
  return _peak * t * t;
}

// Tops out at 200, never fully opaque; the 0.5 rounds to the nearest step.
irr::u32 CHitFlash::edgeAlpha() const { return static_cast<irr::u32>(std::min(1.f, strength()) * 200.f + 0.5f); }

void CHitFlash::draw(irr::video::IVideoDriver* driver) const {
  if (!isShown() || !driver)
    return;
  const irr::core::dimension2du screen = driver->getScreenSize();
  const irr::s32 w = static_cast<irr::s32>(screen.Width), h = static_cast<irr::s32>(screen.Height);
  // Taken from the peak, not the fading strength, so the bands keep their width while they pale.
  const irr::f32 reach = Reach * (0.6f + 0.4f * std::min(1.f, _peak));
  const irr::s32 band = std::max(2, static_cast<irr::s32>(reach * static_cast<irr::f32>(std::min(w, h))));
  // The clear end has the same red, so only the opacity changes across a band.
  const irr::video::SColor edge(edgeAlpha(), 255, 20, 10), clear(0, 255, 20, 10);
  // draw2DRectangle's corner colours: upper left, upper right, lower left, lower right.
  driver->draw2DRectangle(irr::core::recti(0, 0, w, band), edge, edge, clear, clear);
  driver->draw2DRectangle(irr::core::recti(0, h - band, w, h), clear, clear, edge, edge);
  driver->draw2DRectangle(irr::core::recti(0, 0, band, h), edge, clear, edge, clear);
  driver->draw2DRectangle(irr::core::recti(w - band, 0, w, h), clear, edge, clear, edge);
}
