#ifndef IVROMEL_STATES_COPTIONSSTATE_H
#define IVROMEL_STATES_COPTIONSSTATE_H

#include "events/CBindGenerator.h"
#include "SEngineConfig.h"
#include "states/IGameState.h"
#include "SUserSettings.h"

#include <boost/scoped_ptr.hpp>
#include <IGUICheckBox.h>
#include <IGUIComboBox.h>
#include <IGUIScrollBar.h>
#include <IGUITabControl.h>
#include <ISceneManager.h>
#include <ITexture.h>
#include <IVideoModeList.h>
#include <SIrrCreationParameters.h>

//! The options screen: a panel of four tabs (controls, graphics, sound,
//! gameplay) and Save, Reset and Back over a blurred picture of the screen it
//! was opened from. A click on a binding button captures the next key or
//! joystick button for that binding, refusing an input that another binding
//! already uses. Save hands the edited copy of the configuration to the engine.
class COptionState : public IGameState {
public:
  //! background is the picture to blur and show behind the panel, or null. The
  //! screen takes it over and removes it from the video driver when it ends.
  COptionState(const SEngineConfig& config, irr::video::ITexture* background);
  ~COptionState() override;

  //! While a capture runs every event but Escape is offered to it first.
  bool OnEvent(const irr::SEvent& event) override;
  //! Builds the panel and blurs the background in place.
  bool load(irr::scene::ISceneManager* sceneManager) override;
  //! Removes the panel and releases the scene manager, then the background.
  void unload() override;
  //! The background over the whole screen, then the panel.
  void draw() override;
  //! Ends a capture once its input is complete: stores the binding, or shows
  //! the conflict and keeps the old one.
  void update(const irr::u32& elapsedMs) override;

  //! Puts every element in line with the working copies: video mode, binding
  //! captions, fullscreen, then the choices saved for the next start.
  void setToConfigValues();
  //! Hands the working copy to the engine (with the choices on screen as the
  //! user settings); always true.
  bool save();

  //! The working copy of the configuration.
  const SEngineConfig& getConfig() const { return _config; }
  //! The working copy of the user settings, as last saved or loaded.
  const SUserSettings& getUserSettings() const { return _settings; }
  bool isCapturing() const { return static_cast<bool>(_generator); }
  irr::video::ITexture* getBackground() const { return _background; }

protected:
  //! The video modes the graphics tab lists: the device's.
  virtual irr::video::IVideoModeList* getVideoModes() const;
  //! Replaces the working copy's bindings; the captions are the caller's to refresh.
  void setBindings(const CBindCollectionPlayer& bindings) { _config.Bindings = bindings; }

private:
  void buildGui();
  void buildControlsTab();
  void buildGraphicsTab();
  void buildSoundTab();
  void buildGameplayTab();
  void startCapture(irr::gui::IGUIElement* button);
  //! Selects on screen what the next start will use where it differs from this one's.
  void showUserSettings();
  //! The user settings as the elements on screen show them.
  SUserSettings userSettingsOnScreen() const;
  irr::gui::IGUICheckBox* checkBox(irr::s32 id) const;
  irr::gui::IGUIScrollBar* volumeBar() const;
  void releaseBackground();

  SEngineConfig _config;
  irr::video::ITexture* _background;
  boost::scoped_ptr<CBindGenerator> _generator;
  irr::core::rect<irr::f32> _panelRect;
  irr::gui::IGUITab* _panel;
  irr::gui::IGUITabControl* _tabControl;
  irr::gui::IGUIElement* _waitingButton;
  irr::gui::IGUIComboBox* _resolutionList;
  irr::SIrrlichtCreationParameters _params;
  //! Working copy of the user settings: replaced by the choices on screen at Save.
  SUserSettings _settings;
  irr::gui::IGUIComboBox* _driverList;
  //! The list the graphics tab was built from.
  irr::video::IVideoModeList* _videoModes;
  //! What the lists showed after the last setToConfigValues.
  irr::s32 _shownMode;
  irr::s32 _shownDriver;
  //! Set by Back until the pop is applied.
  bool _leaving;
};

#endif
