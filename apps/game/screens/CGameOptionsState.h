#ifndef IVROMEL_GAME_SCREENS_CGAMEOPTIONSSTATE_H
#define IVROMEL_GAME_SCREENS_CGAMEOPTIONSSTATE_H

#include "events/CBindDescriptor.h"
#include "events/CBindGenerator.h"
#include "states/COptionsState.h"

#include <IGUIButton.h>
#include <IGUIStaticText.h>
#include <irrTypes.h>

#include <memory>
#include <string>
#include <vector>

class CGameEngine;
class CSettingsKeeper;
struct SGameSettings;

//! The game's options screen: the engine's, laid out anew for the game's font
//! at the screen's size, with what the game lacks hidden (motion blur, bloom,
//! dialogs, a second language, an empty list), the game's sound driver, the
//! master, music and effects volumes with their values, the pause key and
//! button beside the engine's actions, "Defaults", and keyboard use: Tab and Shift-Tab move
//! the focus (framed), Left and Right change tabs, Enter presses, Escape
//! cancels a capture or leaves.
class CGameOptionsState : public COptionState {
public:
  //! Ids of the game's own elements, among the engine's options ids.
  enum EId : irr::s32 {
    DefaultsButton = 33,
    PauseButton = 34,
    MusicVolume = 46,
    EffectsVolume = 47,
    PadPauseButton = 48
  };

  //! settings holds the game's part of the file (pause key, music and effects
  //! volumes) and keeps it at Save.
  CGameOptionsState(const SEngineConfig& config, irr::video::ITexture* background, CSettingsKeeper& settings);

  bool OnEvent(const irr::SEvent& event) override;
  bool load(irr::scene::ISceneManager* sceneManager) override;
  //! Also puts the music and effects volumes back to the saved ones.
  void unload() override;
  void update(const irr::u32& elapsedMs) override;
  //! The engine's drawing, the focus frame, and a solid backing behind message boxes.
  void draw() override;

  //! Whether a binding button waits for the input to bind.
  bool isCapturing() const { return _capture != nullptr; }
  //! The pause key as edited on screen.
  const CBindDescriptor& getPauseKey() const { return _pause; }
  //! The pause input's second slot as edited on screen.
  const CBindDescriptor& getPadPause() const { return _padPause; }
  irr::u32 getMusicVolume() const { return _music; }
  irr::u32 getEffectsVolume() const { return _effects; }

  //! An action's name on the game's screens ("Missile" for the engine's second weapon).
  static std::wstring actionName(int action);
  //! A slot's caption: the input's name ("Pad button N" for a gamepad's), an em dash for an empty slot.
  static std::wstring slotText(const CBindDescriptor& desc);
  //! The sound driver as the player reads it: "OpenAL Soft", or "None" without a device.
  static std::wstring soundDriverName(CGameEngine& engine);
  //! Applies the music and effects volumes of settings to the engine's sound manager.
  static void applyVolumes(CGameEngine& engine, const SGameSettings& settings);
  //! The colour of the focus frame.
  static const irr::video::SColor FocusColour;

private:
  void addGameElements();
  void hideWhatTheGameLacks();
  void layOut();
  void refreshCaptions();
  void refreshVolumeLabels();
  void showGameSettings();
  //! The elements Tab visits, in order: the open tab's, then the buttons below.
  std::vector<irr::gui::IGUIElement*> focusOrder() const;
  void moveFocus(bool backwards);
  void switchTab(int step);
  void startCapture(irr::gui::IGUIElement* button);
  void endCapture(const CBindDescriptor* captured);
  void restoreDefaults();
  void resetToSaved();
  void keepGameSettings();
  bool leave();
  irr::gui::IGUIElement* element(irr::s32 id) const;
  irr::gui::IGUIScrollBar* bar(irr::s32 id) const;

  CSettingsKeeper& _keeper;
  CBindDescriptor _pause;
  CBindDescriptor _padPause;
  irr::u32 _music;
  irr::u32 _effects;
  std::unique_ptr<CBindGenerator> _capture;
  irr::gui::IGUIElement* _captureButton;
  irr::gui::IGUITabControl* _tabs;
  irr::gui::IGUIStaticText* _volumeLabels[3];
};

#endif
