#ifndef IVROMEL_TESTS_SUPPORT_DEVICEFIXTURES_H
#define IVROMEL_TESTS_SUPPORT_DEVICEFIXTURES_H

#include "support/LogCapture.h"

#include <IGUIEnvironment.h>
#include <IrrlichtDevice.h>
#include <ISceneManager.h>

namespace test {

//! A device on the null driver: scene managers, GUI and timer, no window.
class NullDeviceTest : public LoggedTest {
protected:
  void SetUp() override;
  void TearDown() override;

  irr::IrrlichtDevice* _device = nullptr;
  irr::video::IVideoDriver* _driver = nullptr;
  irr::scene::ISceneManager* _smgr = nullptr;
  irr::gui::IGUIEnvironment* _gui = nullptr;
};

//! A windowed OpenGL device on the X display (800 x 600 unless changed before SetUp).
class GLDeviceTest : public LoggedTest {
protected:
  void SetUp() override;
  void TearDown() override;

  irr::core::dimension2du _windowSize{800, 600};
  irr::IrrlichtDevice* _device = nullptr;
  irr::video::IVideoDriver* _driver = nullptr;
  irr::scene::ISceneManager* _smgr = nullptr;
  irr::gui::IGUIEnvironment* _gui = nullptr;
};

//! Creates a device with the library's start-up chatter kept off standard output.
irr::IrrlichtDevice* createQuietDevice(irr::video::E_DRIVER_TYPE driver, const irr::core::dimension2du& size);

//! Reads the back buffer of the current frame (call before endScene) into an
//! A8R8G8B8 image, top row first. The caller drops it. OpenGL drivers only.
irr::video::IImage* readBackBuffer(irr::video::IVideoDriver* driver);

//! Counts the pixels of an image whose red, green or blue exceeds threshold.
unsigned countLitPixels(irr::video::IImage* image, unsigned threshold = 16);

} // namespace test

#endif
