// Sanitizer builds only. Mesa unloads its OpenGL driver when a test closes
// its last window. What the driver keeps for the life of the process (a few
// hundred bytes of its start-up) then looks leaked to the leak checker, which
// cannot even name it, its module being gone. A display connection of the
// test's own, with the driver loaded for it and never closed, keeps the driver
// loaded and its memory its own.
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace {

const bool driverKept = [] {
  if (!std::getenv("DISPLAY"))
    return false;
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return false;
  int count = 0;
  if (GLXFBConfig* configs = glXGetFBConfigs(display, DefaultScreen(display), &count))
    XFree(configs);
  return true;
}();

} // namespace
