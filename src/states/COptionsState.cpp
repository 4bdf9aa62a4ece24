/*
 * Shows the settings on four tabs, captures new key bindings and hands the result to the engine. A
 * captured binding changes _config at once, while the other settings stay in the widgets until
 * save reads them. A capture spans several calls: OnEvent starts it and feeds it events, and
 * update collects the result. _shownMode and _shownDriver record what the lists showed once the
 * code had filled them, so that a selection made by the code is not saved as the user's choice.
 * The widget pointers are valid only between load and unload.
 */
#include "states/COptionsState.h"

#include "audio/ISoundManager.h"
#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "corvane/text/WideText.h"
#include "effects/CPostProcessor.h"
#include "events/NPlayerInput.h"
#include "GuiIds.h"
#include "InputNames.h"
#include "states/MenuLayout.h"

#include <algorithm>
#include <IGUICheckBox.h>
#include <IGUIComboBox.h>
#include <IGUIEnvironment.h>
#include <IGUIScrollBar.h>
#include <IGUITabControl.h>
#include <IrrlichtDevice.h>
#include <ISceneManager.h>
#include <string>
#include <vector>

using NPlayerInput::TBindId;

namespace {

const wchar_t* const WaitingCaption = L"Waiting...";
const wchar_t* const ConflictCaption = L"/!\\ Bind already in use ";
const wchar_t* const NextStartNote = L"These settings take effect the next time the game starts.";

//! The order in which the rows of the controls tab are made; each row stands
//! by its action's value, so the rows read in action order whatever this is.
const NPlayerInput::EId RowCreationOrder[] = {
    NPlayerInput::Forward, NPlayerInput::Backward, NPlayerInput::Left,   NPlayerInput::Right,
    NPlayerInput::Shoot,   NPlayerInput::Shoot2,   NPlayerInput::ModeUp, NPlayerInput::ModeDown,
};
//! The order in which the binding captions are refreshed.
const NPlayerInput::EId CaptionOrder[] = {
    NPlayerInput::Forward, NPlayerInput::Backward, NPlayerInput::Right, NPlayerInput::Left,
    NPlayerInput::ModeUp,  NPlayerInput::ModeDown, NPlayerInput::Shoot, NPlayerInput::Shoot2,
};

const irr::s32 RowHeight = 20;

std::wstring textOf(const CBindDescriptor& desc) {
  std::wstring text;
  desc.toString(text);
  return text;
}

// A mode of 800 by 600 at 32 bits reads "800 x 600 x 32".
std::wstring modeText(const irr::core::dimension2du& size, irr::s32 depth) {
  return std::to_wstring(size.Width) + L" x " + std::to_wstring(size.Height) + L" x " + std::to_wstring(depth);
}

} // namespace

// update writes captured bindings to _config, which is the screen's own copy; the engine gets them
// only through save. The -1 in _shownMode and _shownDriver is the index Irrlicht gives for a list
// without a selection.
COptionState::COptionState(const SEngineConfig& config, irr::video::ITexture* background)
    : IGameState("Options menu", true, true, true, false, true), _config(config), _background(background), _panelRect(),
      _panel(nullptr), _tabControl(nullptr), _waitingButton(nullptr), _resolutionList(nullptr), _params(), _settings(),
      _driverList(nullptr), _videoModes(nullptr), _shownMode(-1), _shownDriver(-1), _leaving(false) {}

COptionState::~COptionState() {
  cvn::Logger::log(cvn::Notice) << "OPTIONS DESTRUCTOR";
  _generator.reset();
  // unload may have released the background already; the pointer is null then and this call does
  // nothing.
  releaseBackground();
}

bool COptionState::load(irr::scene::ISceneManager* sceneManager) {
  if (!IGameState::load(sceneManager))
    return false;
  // A screen loaded again has to react to Back again.
  _leaving = false;
  _panelRect = OptionsPanelRect;
  buildGui();
  _mainTab = _panel;
  // Done once per load, so that draw has only to show the texture. It is passed for both
  // arguments, so no second texture is needed.
  if (_background)
    if (CPostProcessor* postProcessor = _engine->getPostProcessor())
      postProcessor->applyBlur(_background, _background);
  return true;
}

void COptionState::unload() {
  IGameState::unload();
  // The volume bar plays its value as it moves; what stays is what was saved.
  _engine->setUserSettings(_engine->getUserSettings());
  // The panel held every element below.
  _panel = nullptr;
  _tabControl = nullptr;
  _waitingButton = nullptr;
  _resolutionList = nullptr;
  _driverList = nullptr;
  _videoModes = nullptr;
  releaseBackground();
}

// Clears the pointer after the removal, because both unload and the destructor call this and the
// texture may be removed only once. Without a driver only the pointer is cleared.
void COptionState::releaseBackground() {
  if (!_background)
    return;
  if (irr::video::IVideoDriver* driver = _engine->getVideoDriver())
    driver->removeTexture(_background);
  _background = nullptr;
}

// Null when there is no device; the code that walks the modes tests for that and leaves the
// resolution list empty.
irr::video::IVideoModeList* COptionState::getVideoModes() const {
  irr::IrrlichtDevice* device = _engine->getDevice();
  return device ? device->getVideoModeList() : nullptr;
}

void COptionState::buildGui() {
  irr::gui::IGUIEnvironment* gui = getGUIEnvironment();
  _panel = gui->addTab(irr::core::recti(0, 0, 0, 0), gui->getRootGUIElement(), -1);
  _panel->setRelativePositionProportional(_panelRect);
  _tabControl = gui->addTabControl(irr::core::recti(0, 0, 0, 0), _panel, true, true, -1);
  _tabControl->setRelativePositionProportional(irr::core::rectf(0.f, 0.f, 1.f, 0.9f));

  buildControlsTab();
  buildGraphicsTab();
  buildSoundTab();
  buildGameplayTab();

  gui->addButton(irr::core::recti(0, 220, 100, 252), _panel, NGuiId::OptionsSave, L"Save", L"Save");
  gui->addButton(irr::core::recti(105, 220, 205, 252), _panel, NGuiId::OptionsReset, L"Reset", L"Resets configuration");
  gui->addButton(irr::core::recti(210, 220, 310, 252), _panel, NGuiId::OptionsBack, L"Back", L"Back to menu");

  // These copies are read after the tabs are built and before setToConfigValues, which needs both:
  // it finds the widgets by their ids and fills them from _params and _settings.
  _params = _engine->getCreationParameters();
  _settings = _engine->getUserSettings();
  setToConfigValues();
}

void COptionState::buildControlsTab() {
  irr::gui::IGUIEnvironment* gui = getGUIEnvironment();
  irr::gui::IGUITab* tab = _tabControl->addTab(L"Controls", NGuiId::OptionsControlsTab);
  for (NPlayerInput::EId action : RowCreationOrder) {
    // The action's value picks the row: action 3 starts at 20 * 3 = 60 and ends at 80.
    const irr::s32 top = RowHeight * action;
    gui->addStaticText(NPlayerInput::actionNames[action], irr::core::recti(0, top, 150, top + RowHeight), true, false,
                       tab, -1, true);
    // The id carries the action and the slot, and update gets them back from it with bindingOf.
    // The caption stays empty until setToConfigValues writes the binding's text.
    gui->addButton(irr::core::recti(155, top, 305, top + RowHeight), tab, NGuiId::ofBinding(TBindId(action, 0)), L"",
                   L"Click to change mapping");
    gui->addButton(irr::core::recti(310, top, 460, top + RowHeight), tab, NGuiId::ofBinding(TBindId(action, 1)), L"",
                   L"Click to change mapping");
  }
}

void COptionState::buildGraphicsTab() {
  irr::gui::IGUIEnvironment* gui = getGUIEnvironment();
  irr::gui::IGUITab* tab = _tabControl->addTab(L"Graphics", NGuiId::OptionsGraphicsTab);

  irr::core::recti rect(10, 10, 200, 40);
  _resolutionList = gui->addComboBox(rect, tab, NGuiId::OptionsList);
  // The library warns each time it is asked for a list it cannot make: ask once.
  _videoModes = getVideoModes();
  std::size_t longest = 0;
  if (irr::video::IVideoModeList* modes = _videoModes)
    for (irr::s32 i = 0; i < modes->getVideoModeCount(); ++i) {
      const std::wstring text = modeText(modes->getVideoModeResolution(i), modes->getVideoModeDepth(i));
      // The mode's index goes along as item data, from which userSettingsOnScreen finds the mode
      // again without parsing the text.
      _resolutionList->addItem(text.c_str(), static_cast<irr::u32>(i));
      longest = std::max(longest, text.size());
    }
  const irr::core::dimension2du minSize(static_cast<irr::u32>(longest), 32);
  _resolutionList->setMinSize(minSize);

  rect += irr::core::vector2di(0, 10);
  _driverList = gui->addComboBox(rect, tab, NGuiId::OptionsList);
  std::vector<std::wstring> drivers;
  getDriverNames(drivers);
  for (const std::wstring& name : drivers)
    _driverList->addItem(name.c_str(), 0);
  _driverList->setMinSize(minSize);

  gui->addCheckBox(false, irr::core::recti(10, 40, 200, 70), tab, NGuiId::OptionsFullscreen, L"Enable fullscreen");
  gui->addCheckBox(false, irr::core::recti(10, 50, 200, 80), tab, NGuiId::OptionsMotionBlur,
                   L"Enable motion blur shader");
  gui->addCheckBox(false, irr::core::recti(10, 60, 200, 90), tab, NGuiId::OptionsBloom, L"Enable bloom shader");
  gui->addCheckBox(false, irr::core::recti(10, 70, 200, 100), tab, NGuiId::OptionsVsync, L"Enable Vsync");
  gui->addCheckBox(false, irr::core::recti(10, 80, 200, 110), tab, NGuiId::OptionsAntialiasing, L"Enable Antialiasing");
  gui->addStaticText(NextStartNote, irr::core::recti(10, 115, 460, 135), false, false, tab, -1, false);
}

void COptionState::buildSoundTab() {
  irr::gui::IGUIEnvironment* gui = getGUIEnvironment();
  irr::gui::IGUITab* tab = _tabControl->addTab(L"Sound", NGuiId::OptionsSoundTab);
  gui->addComboBox(irr::core::recti(10, 45, 200, 60), tab, NGuiId::OptionsList)->addItem(L"Fmodex", 0);
  irr::gui::IGUIScrollBar* volume =
      gui->addScrollBar(true, irr::core::recti(10, 80, 200, 95), tab, NGuiId::OptionsVolume);
  // With the bar ending at MaxVolume its position is the volume itself, and no scaling is needed
  // when it is shown or saved.
  volume->setMax(SUserSettings::MaxVolume);
}

void COptionState::buildGameplayTab() {
  irr::gui::IGUIEnvironment* gui = getGUIEnvironment();
  irr::gui::IGUITab* tab = _tabControl->addTab(L"Gameplay", NGuiId::OptionsGameplayTab);
  gui->addCheckBox(false, irr::core::recti(10, 40, 200, 70), tab, NGuiId::OptionsSkipDialog, L"Skip dialog");
  irr::gui::IGUIComboBox* language = gui->addComboBox(irr::core::recti(10, 10, 210, 20), tab, -1);
  language->setID(NGuiId::OptionsLanguage);
  language->addItem(L"English", 0);
}

// Fills the widgets in two passes: first from the running device, then showUserSettings lays the
// stored settings over that where they differ. The order matters, as the second pass has to win.
// Used for the first fill and for the Reset button.
void COptionState::setToConfigValues() {
  cvn::Logger::log(cvn::Notice) << "In function [" << __func__ << "] defined in [" << __FILE__ << ":" << __LINE__ << "]"
                                << "GUI set to match saved config values";

  if (irr::video::IVideoModeList* modes = _videoModes) {
    const irr::core::dimension2du screen = _engine->getVideoDriver()->getScreenSize();
    // Compares the size only and does not stop at a match, so of several depths for one size the
    // last stays selected. showUserSettings records that index in _shownMode, and it does not
    // count as a choice of the user.
    for (irr::s32 i = 0; i < modes->getVideoModeCount(); ++i)
      if (modes->getVideoModeResolution(i) == screen)
        _resolutionList->setSelected(i);
  }

  // Two slots per action, matching the two buttons in each row of the controls tab.
  for (NPlayerInput::EId action : CaptionOrder)
    for (int slot = 0; slot < 2; ++slot) {
      const TBindId bind(action, slot);
      // The true makes the search go down into children of children: the buttons lie in a tab, not
      // directly in the tab control.
      irr::gui::IGUIElement* button = _tabControl->getElementFromId(NGuiId::ofBinding(bind), true);
      button->setText(textOf(_config.Bindings.getDescriptor(bind)).c_str());
    }
  // A capture that is still running goes on: its button keeps saying so.
  if (_waitingButton)
    _waitingButton->setText(WaitingCaption);

  checkBox(NGuiId::OptionsFullscreen)->setChecked(_params.Fullscreen);
  showUserSettings();
}

void COptionState::showUserSettings() {
  // Choices saved earlier in this run wait for the next start; they are what
  // Save would store again, so the screen shows them rather than the device's.
  irr::video::IVideoModeList* modes = _videoModes;
  // Here the depth has to match too: stored settings of 800 x 600 at 16 bits do not select the
  // 32-bit entry of that size.
  if (modes && (_settings.WindowSize != _params.WindowSize || _settings.Bits != _params.Bits))
    for (irr::s32 i = 0; i < modes->getVideoModeCount(); ++i)
      if (modes->getVideoModeResolution(i) == _settings.WindowSize && modes->getVideoModeDepth(i) == _settings.Bits)
        _resolutionList->setSelected(i);
  if (_settings.Fullscreen != _params.Fullscreen)
    checkBox(NGuiId::OptionsFullscreen)->setChecked(_settings.Fullscreen);

  // The list holds names, not driver types, so the stored type is turned into its name and
  // compared as text. A driver without a name, or with one that is not listed, leaves the
  // selection as it is.
  if (const std::wstring* driver = findDriverName(_settings.Driver))
    for (irr::u32 i = 0; i < _driverList->getItemCount(); ++i)
      if (*driver == _driverList->getItem(i))
        _driverList->setSelected(static_cast<irr::s32>(i));
  // Recorded after the last selection made by code, so that an index that differs later comes from
  // the user. Recording it earlier would make the code's own selection look like a choice.
  _shownMode = _resolutionList->getSelected();
  _shownDriver = _driverList->getSelected();
  checkBox(NGuiId::OptionsVsync)->setChecked(_settings.Vsync);
  checkBox(NGuiId::OptionsAntialiasing)->setChecked(_settings.Antialiasing);
  // Limited before the conversion to a signed type: a stored value beyond the range of that type
  // could turn negative.
  volumeBar()->setPos(static_cast<irr::s32>(std::min(_settings.Volume, SUserSettings::MaxVolume)));
}

// Starts from a copy of _settings, so whatever has no widget here, or a list the user has not
// touched, keeps its stored value.
SUserSettings COptionState::userSettingsOnScreen() const {
  SUserSettings settings = _settings;
  irr::video::IVideoModeList* modes = _videoModes;
  // A list shows its first item until something is selected: only a selection
  // the user changed is a choice.
  const irr::s32 mode = _resolutionList->getSelected();
  if (modes && mode >= 0 && mode != _shownMode) {
    // The selection is a position in the list, and the item data gives the index of the mode,
    // which is checked against the count before use.
    const irr::s32 index = static_cast<irr::s32>(_resolutionList->getItemData(static_cast<irr::u32>(mode)));
    if (index < modes->getVideoModeCount()) {
      settings.WindowSize = modes->getVideoModeResolution(index);
      settings.Bits = static_cast<irr::u8>(modes->getVideoModeDepth(index));
    }
  }
  const irr::s32 driver = _driverList->getSelected();
  if (driver >= 0 && driver != _shownDriver) {
    irr::video::E_DRIVER_TYPE type;
    // Goes back from the name to the type; when the name is not known, the driver stays as stored.
    if (findDriverType(_driverList->getItem(static_cast<irr::u32>(driver)), type))
      settings.Driver = type;
  }
  settings.Fullscreen = checkBox(NGuiId::OptionsFullscreen)->isChecked();
  settings.Vsync = checkBox(NGuiId::OptionsVsync)->isChecked();
  settings.Antialiasing = checkBox(NGuiId::OptionsAntialiasing)->isChecked();
  // Limited to 0 before it becomes unsigned, since -1 would turn into 4294967295.
  settings.Volume = static_cast<irr::u32>(std::max(0, volumeBar()->getPos()));
  return settings;
}

// The cast relies on the id alone, so an id passed here has to belong to a check box made by one
// of the build methods. Callers use the result without a test, and an id that is not on the panel
// gives null.
irr::gui::IGUICheckBox* COptionState::checkBox(irr::s32 id) const {
  return static_cast<irr::gui::IGUICheckBox*>(_panel->getElementFromId(id, true));
}

irr::gui::IGUIScrollBar* COptionState::volumeBar() const {
  return static_cast<irr::gui::IGUIScrollBar*>(_panel->getElementFromId(NGuiId::OptionsVolume, true));
}

// Takes the widgets' values into _settings first, so that a later Reset shows what was saved here.
// The settings stored in the engine are also the ones unload applies again, so a saved volume
// outlasts the screen. Returning true marks the click as taken.
bool COptionState::save() {
  _settings = userSettingsOnScreen();
  _engine->setUserSettings(_settings);
  _engine->saveConfig(_config);
  return true;
}

// Sets the generator and the button together, because update reads the button without a check once
// a result arrives.
void COptionState::startCapture(irr::gui::IGUIElement* button) {
  _generator.reset(new CBindGenerator);
  _waitingButton = button;
  _waitingButton->setText(WaitingCaption);
}

bool COptionState::OnEvent(const irr::SEvent& event) {
  // During a capture the generator sees events before the rest of this method, and what it takes
  // goes no further: a click meant as a new binding does not press a button here as well.
  if (_generator) {
    if (event.EventType == irr::EET_KEY_INPUT_EVENT && event.KeyInput.Key == irr::KEY_ESCAPE)
      cvn::Logger::log(cvn::Notice) << "ESCAPE touche, devrait stopper tout bind";
    else if (_generator->processEvent(_engine->getDevice()->getTimer()->getTime(), event))
      return true;
  }
  if (event.EventType != irr::EET_GUI_EVENT || !event.GUIEvent.Caller)
    return false;
  const irr::s32 id = event.GUIEvent.Caller->getID();

  if (event.GUIEvent.EventType == irr::gui::EGET_SCROLL_BAR_CHANGED && id == NGuiId::OptionsVolume) {
    // Lets the user hear the volume while moving the bar, without storing it. The cast makes this
    // a division of floats: a bar at half of MaxVolume gives 0.5, where whole numbers would give
    // 0.
    if (audio::ISoundManager* sound = _engine->getSoundManager())
      sound->setMasterVolume(static_cast<float>(volumeBar()->getPos()) / SUserSettings::MaxVolume);
    return false;
  }
  if (event.GUIEvent.EventType != irr::gui::EGET_BUTTON_CLICKED)
    return false;
  cvn::Logger::log(cvn::Notice) << " id clicked :" << id;
  // Ids above LastNonBindingId are the ones ofBinding makes, so a single test covers all binding
  // buttons.
  if (id > NGuiId::LastNonBindingId) {
    // One capture at a time: a second would replace the running generator and leave the first
    // button saying that it waits.
    if (_generator)
      return false;
    // Only the binding buttons of the controls tab carry such ids.
    irr::gui::IGUIElement* button = _tabControl->getElementFromId(id, true);
    if (!button)
      return false;
    startCapture(button);
    return true;
  }
  switch (id) {
  case NGuiId::OptionsSave:
    return save();
  case NGuiId::OptionsReset:
    setToConfigValues();
    return false;
  case NGuiId::OptionsBack:
    // A second click before the pop is applied would pop the screen below as well.
    if (!_leaving)
      _engine->popState();
    _leaving = true;
    return true;
  default:
    return false;
  }
}

// Asks the running capture for its result on each update. Until there is one, the method returns
// early and the capture goes on.
void COptionState::update(const irr::u32&) {
  if (!_generator)
    return;
  cvn::Logger::log(cvn::Notice) << "Waiting new bind";
  CBindDescriptor desc;
  // Uses the same device timer as the events passed on in OnEvent, so that the generator's times
  // can be compared.
  if (!_generator->takeResult(_engine->getDevice()->getTimer()->getTime(), desc))
    return;
  cvn::Logger::log(cvn::Notice) << "Generation finished";

  const TBindId target = NGuiId::bindingOf(_waitingButton->getID());
  // The value given here is only a start: the condition below reads it after findId has reported a
  // match.
  TBindId found(NPlayerInput::Left, 0);
  // Finding the input on the very slot being set is no conflict: pressing the key that slot
  // already has goes to the else branch and sets it again. A match on any other slot, even of the
  // same action, is refused.
  if (_config.Bindings.findId(desc, found) && found != target) {
    const std::wstring message =
        L"Bind [" + textOf(desc) + L"] already bound to other bind [" + NPlayerInput::actionNames[found.first] + L"]";
    _engine->showMessageBox(ConflictCaption, cvn::toUtf8(message));
    // The binding was not changed, so the old text comes back in place of the waiting caption.
    _waitingButton->setText(textOf(_config.Bindings.getDescriptor(target)).c_str());
  } else {
    // Changes only this screen's _config; Save is what passes it to the engine.
    _config.Bindings.setBind(target, desc);
    _waitingButton->setText(textOf(desc).c_str());
  }
  // Cleared together with the generator, because setToConfigValues takes a set button for a
  // capture that is still running and would mark it as waiting.
  _waitingButton = nullptr;
  _generator.reset();
}

void COptionState::draw() {
  // Drawn before the panel, which would otherwise be covered. Without a post-processor the panel
  // is drawn alone.
  if (_background)
    if (CPostProcessor* postProcessor = _engine->getPostProcessor())
      postProcessor->drawFullScreen(_background);
  _panel->draw();
}
