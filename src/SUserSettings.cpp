/*
 * Copies the display choices into Irrlicht's device parameters and compares whole settings. Volume
 * and FrameRate count in the comparison but are not passed to the device.
 */
#include "SUserSettings.h"

#include <SIrrCreationParameters.h>

void SUserSettings::applyTo(irr::SIrrlichtCreationParameters& parameters) const {
  parameters.DriverType = Driver;
  parameters.WindowSize = WindowSize;
  parameters.Bits = Bits;
  parameters.Fullscreen = Fullscreen;
  parameters.Vsync = Vsync;
  // Writes 4 when antialiasing is on; when off, 0 replaces whatever count parameters held.
  parameters.AntiAlias = Antialiasing ? AntialiasingSamples : 0;
}

bool SUserSettings::operator==(const SUserSettings& other) const {
  return Driver == other.Driver && WindowSize == other.WindowSize && Bits == other.Bits &&
         Fullscreen == other.Fullscreen && Vsync == other.Vsync && Antialiasing == other.Antialiasing &&
         Volume == other.Volume && FrameRate == other.FrameRate;
}
