/*
 * Finds the X window behind the Irrlicht driver and sends the window manager a request to add or
 * remove its fullscreen state. Success means that the request went out, not that the window
 * manager obeyed it.
 */
#include "game/Fullscreen.h"

#include <EDriverTypes.h>
#include <SExposedVideoData.h>

#include <X11/Xlib.h>

namespace {

// The actions of a _NET_WM_STATE request.
const long StateRemove = 0;
const long StateAdd = 1;
// The request comes from an ordinary program.
const long SourceApplication = 1;

} // namespace

bool requestWindowFullscreen(irr::video::IVideoDriver* driver, bool fullscreen, std::string& problem) {
  if (!driver || driver->getDriverType() != irr::video::EDT_OPENGL) {
    problem = "only the OpenGL driver shows an X window";
    return false;
  }
  const irr::video::SExposedVideoData& data = driver->getExposedVideoData();
  Display* display = static_cast<Display*>(data.OpenGLLinux.X11Display);
  const Window window = static_cast<Window>(data.OpenGLLinux.X11Window);
  if (!display || !window) {
    problem = "the driver shows no X window";
    return false;
  }
  // Read for the root window of the screen the window is on, to which the request goes.
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) {
    problem = "the X window cannot be read";
    return false;
  }
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.display = display;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = fullscreen ? StateAdd : StateRemove;
  event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
  // No second state changes with this request.
  event.xclient.data.l[2] = 0;
  event.xclient.data.l[3] = SourceApplication;
  // The two substructure masks are what brings the event to the window manager, which selects them
  // on the root window.
  if (!XSendEvent(display, attributes.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event)) {
    problem = "the request could not be sent to the X server";
    return false;
  }
  // XSendEvent only queues the request in Xlib's buffer.
  XFlush(display);
  return true;
}
