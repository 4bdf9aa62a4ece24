#ifndef IVROMEL_TESTS_DISPLAY_GAME_STANDINWINDOWMANAGER_H
#define IVROMEL_TESTS_DISPLAY_GAME_STANDINWINDOWMANAGER_H

#include <X11/Xatom.h>
#include <X11/Xlib.h>
// Xlib's macros of these names would rewrite GoogleTest's own.
#undef None
#undef Bool

#include <algorithm>
#include <unistd.h>
#include <vector>

//! What a window manager does with _NET_WM_STATE requests, and no more: it
//! watches the root window and writes each request into the window's
//! _NET_WM_STATE property, as a real one does once it has changed the window.
class CStandInWindowManager {
public:
  struct SRequest {
    Window Target = 0;
    int Format = 0;
    long Action = -1, First = 0, Second = 0, Source = 0;
  };

  //! On the display named (DISPLAY's without a name).
  explicit CStandInWindowManager(const char* name = nullptr) : _display(XOpenDisplay(name)) {
    if (!_display)
      return;
    _state = XInternAtom(_display, "_NET_WM_STATE", False);
    XSelectInput(_display, DefaultRootWindow(_display), SubstructureNotifyMask);
    XSync(_display, False);
  }
  ~CStandInWindowManager() {
    if (_display)
      XCloseDisplay(_display);
  }
  bool open() const { return _display; }
  Atom atom(const char* name) const { return XInternAtom(_display, name, False); }

  //! Serves the requests for window (other programs on the display may send
  //! theirs; 0 for any window) that come within about two seconds, until count have come.
  void serve(Window window, size_t count) {
    for (int i = 0; i < 400 && Requests.size() < count; ++i) {
      XSync(_display, False);
      while (XPending(_display)) {
        XEvent event;
        XNextEvent(_display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == _state &&
            (!window || event.xclient.window == window))
          apply(event.xclient);
      }
      if (Requests.size() < count)
        ::usleep(5000);
    }
  }

  //! The window's _NET_WM_STATE property as it stands.
  std::vector<Atom> state(Window window) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> atoms;
    if (XGetWindowProperty(_display, window, _state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
      const Atom* values = reinterpret_cast<const Atom*>(data);
      atoms.assign(values, values + count);
      XFree(data);
    }
    return atoms;
  }

  std::vector<SRequest> Requests;

private:
  void apply(const XClientMessageEvent& message) {
    SRequest request;
    request.Target = message.window;
    request.Format = message.format;
    request.Action = message.data.l[0];
    request.First = message.data.l[1];
    request.Second = message.data.l[2];
    request.Source = message.data.l[3];
    Requests.push_back(request);
    std::vector<Atom> atoms = state(message.window);
    for (long changed : {request.First, request.Second}) {
      if (!changed)
        continue;
      const auto at = std::find(atoms.begin(), atoms.end(), static_cast<Atom>(changed));
      const bool on = at != atoms.end();
      const bool wanted = request.Action == 2 ? !on : request.Action == 1;
      if (on && !wanted)
        atoms.erase(at);
      else if (!on && wanted)
        atoms.push_back(static_cast<Atom>(changed));
    }
    XChangeProperty(_display, message.window, _state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
    XSync(_display, False);
  }

  Display* _display;
  Atom _state = 0;
};

#endif
