#ifndef IVROMEL_GAME_FULLSCREEN_H
#define IVROMEL_GAME_FULLSCREEN_H

#include <IVideoDriver.h>

#include <string>

//! Asks the window manager to show the driver's X window over the whole screen
//! or as a window again (the _NET_WM_STATE_FULLSCREEN state of its
//! _NET_WM_STATE, by a client message to the root window). False, with the
//! reason in problem, when the driver shows no X window (every driver but OpenGL).
bool requestWindowFullscreen(irr::video::IVideoDriver* driver, bool fullscreen, std::string& problem);

#endif
