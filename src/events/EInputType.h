#ifndef IVROMEL_EVENTS_EINPUTTYPE_H
#define IVROMEL_EVENTS_EINPUTTYPE_H

//! The kinds of physical input a binding can describe.
enum EInputType : int { Unknown = 0, Key = 1, JoyButton = 2, JoyAxis = 3, JoyPov = 4, MouseWheel = 5, MouseButton = 6 };

#endif
