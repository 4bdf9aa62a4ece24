/*
 * Sets a swap interval of one through GLX, trying the EXT, MESA and SGI controls in that order and
 * stopping at the first that works. An attempt goes ahead only when the extension is listed and
 * its function has an address, and it counts only when the call raises no X error. Otherwise
 * control falls through to the next one.
 */
#include "game/Vsync.h"

#include <IVideoDriver.h>

#include <GL/glx.h>

#include <cstring>
#include <sstream>

namespace {

// Compares whole words: a substring search would also accept a name that merely begins a longer
// one. A null list reads as empty.
bool offers(const char* extensions, const std::string& name) {
  std::istringstream words(extensions ? extensions : "");
  std::string word;
  while (words >> word)
    if (word == name)
      return true;
  return false;
}

// An address alone proves no support, since GLX may return one for a function the driver lacks;
// hence the check with offers first.
template <class TFunction> TFunction glxFunction(const char* name) {
  return reinterpret_cast<TFunction>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

int xErrors = 0;
int countXError(Display*, XErrorEvent*) {
  ++xErrors;
  return 0;
}

//! Runs request with X errors counted instead of ending the process; true when it
//! reported success and the server raised no error.
template <class TRequest> bool withoutXErrors(Display* display, TRequest request) {
  // Errors of earlier requests reach the previous handler here and stay out of the count.
  XSync(display, False);
  xErrors = 0;
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(countXError);
  const bool done = request();
  // X errors arrive late: waiting for the server brings them in while countXError is still
  // installed.
  XSync(display, False);
  XSetErrorHandler(previous);
  return done && xErrors == 0;
}

} // namespace

bool requestVsync(irr::video::IVideoDriver* driver, std::string& problem) {
  if (!driver || driver->getDriverType() != irr::video::EDT_OPENGL) {
    problem = "vsync needs the OpenGL driver";
    return false;
  }
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable drawable = glXGetCurrentDrawable();
  if (!display || !drawable) {
    problem = "no OpenGL context is current";
    return false;
  }
  const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));

  typedef void (*TSwapIntervalEXT)(Display*, GLXDrawable, int);
  typedef int (*TSwapInterval)(int);
  typedef int (*TSwapIntervalMESA)(unsigned);
  if (offers(extensions, "GLX_EXT_swap_control"))
    if (TSwapIntervalEXT swap = glxFunction<TSwapIntervalEXT>("glXSwapIntervalEXT"))
      if (withoutXErrors(display, [&] {
            // This call returns nothing, so the X error count alone decides.
            swap(display, drawable, 1);
            return true;
          }))
        return true;
  if (offers(extensions, "GLX_MESA_swap_control"))
    if (TSwapIntervalMESA swap = glxFunction<TSwapIntervalMESA>("glXSwapIntervalMESA"))
      if (withoutXErrors(display, [&] { return swap(1) == 0; }))
        return true;
  if (offers(extensions, "GLX_SGI_swap_control"))
    if (TSwapInterval swap = glxFunction<TSwapInterval>("glXSwapIntervalSGI"))
      if (withoutXErrors(display, [&] { return swap(1) == 0; }))
        return true;
  problem = "the OpenGL driver offers no swap control";
  return false;
}
