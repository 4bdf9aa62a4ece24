#ifndef IVROMEL_SUSERSETTINGS_H
#define IVROMEL_SUSERSETTINGS_H

#include <dimension2d.h>
#include <EDriverTypes.h>
#include <irrTypes.h>
#include <SIrrCreationParameters.h>

//! The user's choices that the options screen edits beside the configuration
//! record: how the next start opens its device, and the sound volume. The
//! defaults are the 3D library's device defaults with the OpenGL driver.
struct SUserSettings {
  irr::video::E_DRIVER_TYPE Driver = irr::video::EDT_OPENGL;
  irr::core::dimension2du WindowSize{800, 600};
  //! Colour depth of the video mode, in bits per pixel.
  irr::u8 Bits = 16;
  bool Fullscreen = false;
  bool Vsync = false;
  bool Antialiasing = false;
  //! Master volume, 0 (silent) to 100.
  irr::u32 Volume = 100;
  //! The most frames the game draws per second while vsync is off; 0 for no limit.
  irr::u32 FrameRate = 60;

  //! Samples per pixel asked of the device when antialiasing is on.
  static constexpr irr::u8 AntialiasingSamples = 4;
  static constexpr irr::u32 MaxVolume = 100;
  static constexpr irr::u32 MaxFrameRate = 1000;

  //! Writes these choices into the parameters a device is opened with.
  void applyTo(irr::SIrrlichtCreationParameters& parameters) const;

  bool operator==(const SUserSettings& other) const;
  bool operator!=(const SUserSettings& other) const { return !(*this == other); }
};

#endif
