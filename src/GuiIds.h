#ifndef IVROMEL_GUIIDS_H
#define IVROMEL_GUIIDS_H

#include "events/NPlayerInput.h"

#include <irrTypes.h>

//! Every fixed GUI id of the engine's screens. Screens shown one at a time may
//! share a value (the pause screen's options and quit buttons are the main
//! menu's numbers).
namespace NGuiId {

enum EId : irr::s32 {
  // Engine-wide overlays.
  Console = 1,
  DebugPanel = 2,

  // Main menu.
  MenuPlay = 10,
  MenuOptions = 11,
  MenuScores = 12,
  MenuCredits = 13,
  MenuQuit = 14,
  MenuVersionText = 15,
  MenuYF19 = 16,
  MenuYF21 = 17,
  //! Which craft the next game flies; only when a program takes the craft buttons over.
  MenuCraftCaption = 18,

  // Credits: the element-closed notification it takes.
  CreditsClosed = 20,

  // Pause screen.
  PauseBackToGame = 71,
  PauseOptions = 11,
  PauseAbortGame = 70,
  PauseQuitGame = 14,

  // Options screen: tabs, panel buttons and settings.
  OptionsGraphicsTab = 0,
  OptionsControlsTab = 1,
  OptionsSoundTab = 2,
  OptionsGameplayTab = 3,
  OptionsBack = 30,
  OptionsSave = 31,
  OptionsReset = 32,
  OptionsFullscreen = 35,
  OptionsMotionBlur = 36,
  OptionsBloom = 37,
  OptionsVsync = 38,
  OptionsList = 39,
  OptionsAntialiasing = 41,
  OptionsVolume = 42,
  OptionsSkipDialog = 44,
  OptionsLanguage = 45,
};

//! A clicked button with an id above this one is a binding button.
inline constexpr irr::s32 LastNonBindingId = 71;

//! Binding buttons: BindingBase + BindingActionStride * action + slot.
inline constexpr irr::s32 BindingBase = 10000;
inline constexpr irr::s32 BindingActionStride = 1000;

constexpr irr::s32 ofBinding(const NPlayerInput::TBindId& bind) {
  return BindingBase + BindingActionStride * static_cast<irr::s32>(bind.first) + bind.second;
}

//! The binding of a binding button's id; the slot keeps the id's sign.
constexpr NPlayerInput::TBindId bindingOf(irr::s32 id) {
  const irr::s32 slot = id % 2;
  return NPlayerInput::TBindId(static_cast<NPlayerInput::EId>((id - slot - BindingBase) / BindingActionStride), slot);
}

static_assert(ofBinding(NPlayerInput::TBindId(NPlayerInput::ModeDown, 1)) == 17001);
static_assert(bindingOf(17001) == NPlayerInput::TBindId(NPlayerInput::ModeDown, 1));
static_assert(bindingOf(10000) == NPlayerInput::TBindId(NPlayerInput::Left, 0));
static_assert(ofBinding(NPlayerInput::TBindId(NPlayerInput::Left, 0)) > LastNonBindingId);

} // namespace NGuiId

#endif
