/*
 * Opens Irrlicht devices for the fixtures, on the null driver or in an OpenGL window, and reads
 * frames back for checking. Both SetUps start the log capture first, then take driver, scene
 * manager and GUI from the new device; TearDown gives the device up.
 */
#include "support/DeviceFixtures.h"

#include "corvane/video/BackBuffer.h"

#include <irrlicht.h>

#include <cstdlib>

namespace test {

irr::IrrlichtDevice* createQuietDevice(irr::video::E_DRIVER_TYPE driver, const irr::core::dimension2du& size) {
  irr::SIrrlichtCreationParameters params;
  params.DriverType = driver;
  params.WindowSize = size;
  params.LoggingLevel = irr::ELL_NONE;
  params.Bits = 32;
  irr::IrrlichtDevice* device = irr::createDeviceEx(params);
  // Logging is off while the device is created and comes back at warning level, so later problems
  // still show.
  if (device)
    device->getLogger()->setLogLevel(irr::ELL_WARNING);
  return device;
}

void NullDeviceTest::SetUp() {
  LoggedTest::SetUp();
  _device = createQuietDevice(irr::video::EDT_NULL, {800, 600});
  // A failed assertion leaves SetUp here, before the null device is used; TearDown still runs,
  // hence its own check.
  ASSERT_NE(_device, nullptr);
  _driver = _device->getVideoDriver();
  _smgr = _device->getSceneManager();
  _gui = _device->getGUIEnvironment();
}

void NullDeviceTest::TearDown() {
  if (_device)
    _device->drop();
  _device = nullptr;
}

void GLDeviceTest::SetUp() {
  LoggedTest::SetUp();
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "display tests need an X display (make test starts Xvfb)";
  _device = createQuietDevice(irr::video::EDT_OPENGL, _windowSize);
  ASSERT_NE(_device, nullptr) << "could not open an OpenGL window";
  _driver = _device->getVideoDriver();
  _smgr = _device->getSceneManager();
  _gui = _device->getGUIEnvironment();
}

void GLDeviceTest::TearDown() {
  if (_device) {
    // Closing is a request that the device takes up in run, so one run comes before the drop.
    _device->closeDevice();
    _device->run();
    _device->drop();
  }
  _device = nullptr;
}

irr::video::IImage* readBackBuffer(irr::video::IVideoDriver* driver) { return cvn::captureBackBuffer(driver); }

unsigned countLitPixels(irr::video::IImage* image, unsigned threshold) {
  unsigned lit = 0;
  const irr::core::dimension2du size = image->getDimension();
  for (unsigned y = 0; y < size.Height; ++y)
    for (unsigned x = 0; x < size.Width; ++x) {
      const irr::video::SColor c = image->getPixel(x, y);
      // One channel above the threshold is enough: at 16, (0, 17, 0) counts and (16, 16, 16) does
      // not.
      if (c.getRed() > threshold || c.getGreen() > threshold || c.getBlue() > threshold)
        ++lit;
    }
  return lit;
}

} // namespace test
