// The yardstick of the start-up benchmark: a bare program that opens the
// OpenGL device the engine opens (the library's default creation parameters,
// OpenGL driver), draws one frame and closes it.
#include <irrlicht.h>

int main() {
  irr::SIrrlichtCreationParameters parameters;
  parameters.DriverType = irr::video::EDT_OPENGL;
  irr::IrrlichtDevice* device = irr::createDeviceEx(parameters);
  if (!device)
    return 1;
  device->run();
  irr::video::IVideoDriver* driver = device->getVideoDriver();
  driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0));
  driver->endScene();
  device->closeDevice();
  device->run();
  device->drop();
  return 0;
}
