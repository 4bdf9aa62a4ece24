/*
 * Runs the options screen on top of COptionState: load adds the game's own elements to the
 * engine's panel, hides what does not apply, lays everything out and fills in the values. Edits
 * gather in the pause descriptors, the two volume fields and the base class's configuration; Save
 * hands them to the settings keeper, while Reset and unload go back to what the keeper holds.
 * OnEvent decides who gets an event: Escape first, then a running capture, then focus and tab
 * keys, then clicks and scroll bars, with the rest left to the base class. A capture starts with a
 * click, is fed by OnEvent and ends in update or through Escape.
 */
#include "game/screens/CGameOptionsState.h"

#include "audio/ISoundManager.h"
#include "audio/openal/COpenALDriver.h"
#include "CGameEngine.h"
#include "events/EInputType.h"
#include "events/NPlayerInput.h"
#include "game/screens/PauseKey.h"
#include "game/SettingsFile.h"
#include "game/SettingsKeeper.h"
#include "GuiIds.h"

#include <algorithm>
#include <IGUICheckBox.h>
#include <IGUIComboBox.h>
#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IGUIScrollBar.h>
#include <IGUISkin.h>
#include <IGUITabControl.h>
#include <IrrlichtDevice.h>
#include <IVideoDriver.h>

using irr::core::recti;
using NPlayerInput::TBindId;

namespace {

const wchar_t* const WaitingCaption = L"Press a key...";
const wchar_t* const VolumeNames[3] = {L"Master volume", L"Music volume", L"Effects volume"};
// Runs parallel to VolumeNames and _volumeLabels, so the three must keep the same order. Index 0
// is the engine's own bar; addGameElements creates bars from index 1 on.
const irr::s32 VolumeIds[3] = {NGuiId::OptionsVolume, CGameOptionsState::MusicVolume, CGameOptionsState::EffectsVolume};

//! The rows of the controls tab, top to bottom.
const NPlayerInput::EId ActionRows[] = {
    NPlayerInput::Forward, NPlayerInput::Backward, NPlayerInput::Left,   NPlayerInput::Right,
    NPlayerInput::Shoot,   NPlayerInput::Shoot2,   NPlayerInput::ModeUp, NPlayerInput::ModeDown,
};

//! The buttons below the tabs, left to right.
const irr::s32 BottomButtons[] = {NGuiId::OptionsSave, NGuiId::OptionsReset, CGameOptionsState::DefaultsButton,
                                  NGuiId::OptionsBack};

const irr::s32 Margin = 8;
const irr::s32 Gap = 6;

// Checks the decoded action and slot as well as the lower bound, because the base alone would also
// let through higher ids that stand for no action or a third slot.
bool isBindingId(irr::s32 id) {
  if (id < NGuiId::BindingBase)
    return false;
  const TBindId bind = NGuiId::bindingOf(id);
  return bind.first >= 0 && bind.first < NPlayerInput::ActionCount && (bind.second == 0 || bind.second == 1);
}

irr::s32 textWidth(irr::gui::IGUIFont* font, const std::wstring& text) {
  return static_cast<irr::s32>(font->getDimension(text.c_str()).Width);
}

bool isFocusable(irr::gui::IGUIElement* e) {
  switch (e->getType()) {
  case irr::gui::EGUIET_BUTTON:
  case irr::gui::EGUIET_CHECK_BOX:
  case irr::gui::EGUIET_COMBO_BOX:
  case irr::gui::EGUIET_SCROLL_BAR:
    return e->isVisible() && e->isEnabled();
  default:
    return false;
  }
}

// Depth first. A focusable child is taken whole and not entered, so the small buttons inside a
// scroll bar or combo box do not become stops of their own. Hidden children are skipped with
// everything below them, and a nested tab control is not entered.
void collectFocusable(irr::gui::IGUIElement* parent, std::vector<irr::gui::IGUIElement*>& out) {
  for (irr::gui::IGUIElement* child : parent->getChildren()) {
    if (!child->isVisible())
      continue;
    if (isFocusable(child))
      out.push_back(child);
    else if (child->getType() != irr::gui::EGUIET_TAB_CONTROL)
      collectFocusable(child, out);
  }
}

//! Top to bottom, then left to right.
bool readingOrder(irr::gui::IGUIElement* a, irr::gui::IGUIElement* b) {
  const irr::core::position2di pa = a->getAbsolutePosition().UpperLeftCorner;
  const irr::core::position2di pb = b->getAbsolutePosition().UpperLeftCorner;
  // Only elements with exactly the same top count as one row: (114, 8) comes before (366, 8), and
  // both come before (8, 32). The layout gives both slots of an action the same top for this
  // reason to hold.
  return pa.Y != pb.Y ? pa.Y < pb.Y : pa.X < pb.X;
}

} // namespace

const irr::video::SColor CGameOptionsState::FocusColour(255, 255, 200, 40);

// Copies the keeper's pause inputs and volumes into fields that the screen edits, so the keeper's
// settings stay as they were until keepGameSettings runs. The element pointers start null and are
// filled by load.
CGameOptionsState::CGameOptionsState(const SEngineConfig& config, irr::video::ITexture* background,
                                     CSettingsKeeper& settings)
    : COptionState(config, background), _keeper(settings), _music(settings.settings().MusicVolume),
      _effects(settings.settings().EffectsVolume), _captureButton(nullptr), _tabs(nullptr), _volumeLabels() {
  _pause = settings.settings().Pause;
  _padPause = settings.settings().PadPause;
}

// Shoot2 is tested before the table, so its entry there is not used for display. A number outside
// the actions gives an empty string instead of reading past the table.
std::wstring CGameOptionsState::actionName(int action) {
  if (action == NPlayerInput::Shoot2)
    return L"Missile";
  return action >= 0 && action < NPlayerInput::ActionCount ? NPlayerInput::actionNames[action] : L"";
}

std::wstring CGameOptionsState::slotText(const CBindDescriptor& desc) {
  if (desc.isUnknown())
    return L"\u2014";
  if (desc.getType() == JoyButton)
    return L"Pad button " + std::to_wstring(desc.getJoystickButton());
  std::wstring text;
  desc.toString(text);
  return text;
}

// The cast gives null both for a missing sound manager and for one of another class, so both read
// as "None".
std::wstring CGameOptionsState::soundDriverName(CGameEngine& engine) {
  return dynamic_cast<audio::COpenALDriver*>(engine.getSoundManager()) ? L"OpenAL Soft" : L"None";
}

// Scales the settings to fractions of MaxVolume: a setting of half the maximum becomes 0.5. The
// cast comes before the division, as dividing the integers would give 0 for everything below the
// maximum. Without a sound manager nothing happens.
void CGameOptionsState::applyVolumes(CGameEngine& engine, const SGameSettings& settings) {
  if (audio::ISoundManager* sound = engine.getSoundManager()) {
    sound->setMusicVolume(static_cast<float>(settings.MusicVolume) / SUserSettings::MaxVolume);
    sound->setEffectsVolume(static_cast<float>(settings.EffectsVolume) / SUserSettings::MaxVolume);
  }
}

// Searches the whole tree under the main tab, not just its direct children. Gives null before the
// main tab exists or when the id is not found; most callers use the result unchecked, so the ids
// they pass have to be on the screen.
irr::gui::IGUIElement* CGameOptionsState::element(irr::s32 id) const {
  return getMainTab() ? getMainTab()->getElementFromId(id, true) : nullptr;
}

// The cast is unchecked: id must belong to a scroll bar.
irr::gui::IGUIScrollBar* CGameOptionsState::bar(irr::s32 id) const {
  return static_cast<irr::gui::IGUIScrollBar*>(element(id));
}

// The order matters: the elements must exist before layOut can place them, tabs without content go
// before the sizes are set, and showGameSettings needs the bars and labels in place.
bool CGameOptionsState::load(irr::scene::ISceneManager* sceneManager) {
  if (!COptionState::load(sceneManager))
    return false;
  _tabs = nullptr;
  for (irr::gui::IGUIElement* child : getMainTab()->getChildren())
    if (child->getType() == irr::gui::EGUIET_TAB_CONTROL)
      _tabs = static_cast<irr::gui::IGUITabControl*>(child);
  addGameElements();
  hideWhatTheGameLacks();
  layOut();
  showGameSettings();
  return true;
}

// Clears the pointers into the GUI before the base class unloads. Moving a bar is heard at once,
// so a volume that was tried but not kept has to be undone here from the keeper's settings.
void CGameOptionsState::unload() {
  _capture.reset();
  _captureButton = nullptr;
  _tabs = nullptr;
  for (irr::gui::IGUIStaticText*& label : _volumeLabels)
    label = nullptr;
  applyVolumes(*_engine, _keeper.settings());
  COptionState::unload();
}

void CGameOptionsState::addGameElements() {
  irr::gui::IGUIEnvironment* gui = getGUIEnvironment();
  // The 10 by 10 rectangles in this method are placeholders; layOut gives each element its real
  // place.
  gui->addButton(recti(0, 0, 10, 10), getMainTab(), DefaultsButton, L"Defaults", L"The default keys");
  irr::gui::IGUIElement* controls = element(NGuiId::OptionsControlsTab);
  // Has no id of its own: layOut recognises it by the text "Pause", so a change of wording must be
  // made in both places.
  gui->addStaticText(L"Pause", recti(0, 0, 10, 10), true, false, controls, -1, true);
  gui->addButton(recti(0, 0, 10, 10), controls, PauseButton, L"",
                 L"Click to change the pause key (Escape always pauses too)");
  gui->addButton(recti(0, 0, 10, 10), controls, PadPauseButton, L"",
                 L"Click to change the pause button (Escape always pauses too)");

  irr::gui::IGUIElement* sound = element(NGuiId::OptionsSoundTab);
  for (int i = 0; i < 3; ++i) {
    _volumeLabels[i] = gui->addStaticText(L"", recti(0, 0, 10, 10), false, false, sound, -1, false);
    // The master bar comes with the engine's screen, so only the music and effects bars are
    // created; all three get a label.
    if (i > 0)
      gui->addScrollBar(true, recti(0, 0, 10, 10), sound, VolumeIds[i])->setMax(SUserSettings::MaxVolume);
  }
  gui->addStaticText(L"Sound driver", recti(0, 0, 10, 10), false, false, sound, -1, false);
  for (irr::gui::IGUIElement* child : sound->getChildren())
    if (child->getType() == irr::gui::EGUIET_COMBO_BOX) {
      irr::gui::IGUIComboBox* driver = static_cast<irr::gui::IGUIComboBox*>(child);
      // Replaces whatever the list offered with a single entry naming the driver in use.
      driver->clear();
      driver->addItem(soundDriverName(*_engine).c_str(), 0);
    }

  irr::gui::IGUIElement* graphics = element(NGuiId::OptionsGraphicsTab);
  // layOut pairs these labels with the tab's combo boxes by position, the first label with the
  // first list, and knows them by their texts. Keep both the order and the wording.
  gui->addStaticText(L"Screen mode", recti(0, 0, 10, 10), false, false, graphics, -1, false);
  gui->addStaticText(L"Video driver", recti(0, 0, 10, 10), false, false, graphics, -1, false);
}

void CGameOptionsState::hideWhatTheGameLacks() {
  // Nothing reads these two: the game has neither shader.
  element(NGuiId::OptionsMotionBlur)->setVisible(false);
  element(NGuiId::OptionsBloom)->setVisible(false);
  // No dialogs, and one language.
  element(NGuiId::OptionsSkipDialog)->setVisible(false);
  irr::gui::IGUIComboBox* language = static_cast<irr::gui::IGUIComboBox*>(element(NGuiId::OptionsLanguage));
  // A list with one entry, or none, offers no choice.
  if (language->getItemCount() <= 1)
    language->setVisible(false);
  // A tab with nothing left to set goes.
  for (irr::s32 i = _tabs->getTabCount() - 1; i >= 0; --i) {
    // One visible direct child is enough to keep the tab. The loop runs from the last tab down, so
    // that removing one does not shift the indexes still to be visited.
    bool shown = false;
    for (irr::gui::IGUIElement* child : _tabs->getTab(i)->getChildren())
      shown = shown || child->isVisible();
    if (!shown) {
      // Out of the tab control's list, then out of the screen.
      irr::gui::IGUITab* tab = _tabs->getTab(i);
      // Holds a reference of our own while the tab control and then the parent let go of the tab,
      // so the pointer stays valid until the drop below.
      tab->grab();
      _tabs->removeTab(i);
      tab->remove();
      tab->drop();
    }
  }
  // Removing tabs may have changed which index is the open one, so the screen starts on the first
  // tab left.
  _tabs->setActiveTab(0);
}

// Works out all positions from the font's size and the panel's size, from the bottom buttons up to
// each tab. Rows are placed with a running top that is advanced after, or in the sound tab before,
// each row.
void CGameOptionsState::layOut() {
  irr::gui::IGUIFont* font = getGUIEnvironment()->getSkin()->getFont();
  // Measured on a capital, a descender and the em dash that slotText shows for an empty slot. A
  // line height of 12 gives the minimum row of 22; one of 20 gives a row of 28.
  const irr::s32 lineHeight = static_cast<irr::s32>(font->getDimension(L"Ag\u2014").Height);
  const irr::s32 row = std::max(22, lineHeight + 8);
  const recti panel = getMainTab()->getAbsolutePosition();
  const irr::s32 width = panel.getWidth(), height = panel.getHeight();

  // Save, Reset, Defaults and Back in a row below the tabs.
  const irr::s32 buttonTop = height - row - 12;
  // With a height of 400 and a row of 28 the buttons run from 360 to 392, which leaves Margin
  // below them, and the tabs end at 354.
  _tabs->setRelativePosition(recti(0, 0, width, buttonTop - Gap));
  // Four buttons share what two margins and three gaps leave: a width of 640 gives (640 - 16 - 18)
  // / 4 = 151, with left edges at 8, 165, 322 and 479.
  const irr::s32 buttonWidth = (width - 2 * Margin - 3 * Gap) / 4;
  for (int i = 0; i < 4; ++i) {
    const irr::s32 left = Margin + i * (buttonWidth + Gap);
    element(BottomButtons[i])->setRelativePosition(recti(left, buttonTop, left + buttonWidth, buttonTop + row + 4));
  }
  element(NGuiId::OptionsReset)->setToolTipText(L"Drops the changes made since the last Save");

  // Controls: the action's name, then its two slots.
  irr::gui::IGUIElement* controls = element(NGuiId::OptionsControlsTab);
  // Taken from the controls tab, but used for the graphics and sound tabs as well.
  const irr::s32 tabWidth = controls->getRelativePosition().getWidth();
  std::vector<irr::gui::IGUIElement*> names;
  for (irr::gui::IGUIElement* child : controls->getChildren())
    if (child->getType() == irr::gui::EGUIET_STATIC_TEXT)
      names.push_back(child);
  irr::s32 nameWidth = 0;
  for (int action = 0; action < NPlayerInput::ActionCount; ++action)
    nameWidth = std::max(nameWidth, textWidth(font, actionName(action)));
  nameWidth += 2 * Margin;
  // With a tab width of 620 and a name width of 100 each slot gets (620 - 16 - 100 - 12) / 2 =
  // 246. The slots then start at 114 and 366, and the second ends at 612, one margin from the
  // edge.
  const irr::s32 slotWidth = (tabWidth - 2 * Margin - nameWidth - 2 * Gap) / 2;
  const irr::s32 slotLeft[2] = {Margin + nameWidth + Gap, Margin + nameWidth + 2 * Gap + slotWidth};
  const irr::s32 controlRow = row + 2;
  irr::s32 top = Margin;
  for (NPlayerInput::EId action : ActionRows) {
    for (irr::gui::IGUIElement* name : names)
      if (NPlayerInput::actionNames[action] == std::wstring(name->getText()) || actionName(action) == name->getText()) {
        // Changes the text only for Shoot2, where the engine's name gives way to "Missile". The
        // test above accepts either name, so a label already renamed still finds its row.
        name->setText(actionName(action).c_str());
        static_cast<irr::gui::IGUIStaticText*>(name)->setTextAlignment(irr::gui::EGUIA_UPPERLEFT,
                                                                       irr::gui::EGUIA_CENTER);
        name->setRelativePosition(recti(Margin, top, Margin + nameWidth, top + row));
      }
    for (int slot = 0; slot < 2; ++slot)
      element(NGuiId::ofBinding(TBindId(action, slot)))
          ->setRelativePosition(recti(slotLeft[slot], top, slotLeft[slot] + slotWidth, top + row));
    top += controlRow;
  }
  for (irr::gui::IGUIElement* child : controls->getChildren()) {
    // The pause row follows the last action row, since top has moved past all of ActionRows: with
    // a row of 22 it lies at 8 + 8 * 24 = 200.
    const bool pauseName =
        child->getType() == irr::gui::EGUIET_STATIC_TEXT && std::wstring(child->getText()) == L"Pause";
    if (pauseName) {
      child->setRelativePosition(recti(Margin, top, Margin + nameWidth, top + row));
      static_cast<irr::gui::IGUIStaticText*>(child)->setTextAlignment(irr::gui::EGUIA_UPPERLEFT,
                                                                      irr::gui::EGUIA_CENTER);
    }
  }
  element(PauseButton)->setRelativePosition(recti(slotLeft[0], top, slotLeft[0] + slotWidth, top + row));
  element(PadPauseButton)->setRelativePosition(recti(slotLeft[1], top, slotLeft[1] + slotWidth, top + row));

  // Graphics: the two lists with their labels, the check boxes, the note.
  irr::gui::IGUIElement* graphics = element(NGuiId::OptionsGraphicsTab);
  // A static text counts as a label only if it has no id and one of the two texts from
  // addGameElements; the others in the tab are treated as notes.
  std::vector<irr::gui::IGUIElement*> lists, labels, notes;
  for (irr::gui::IGUIElement* child : graphics->getChildren())
    if (child->getType() == irr::gui::EGUIET_COMBO_BOX)
      lists.push_back(child);
    else if (child->getType() == irr::gui::EGUIET_STATIC_TEXT)
      (child->getID() == -1 &&
               (std::wstring(child->getText()) == L"Screen mode" || std::wstring(child->getText()) == L"Video driver")
           ? labels
           : notes)
          .push_back(child);
  irr::s32 labelWidth = 0;
  for (irr::gui::IGUIElement* label : labels)
    labelWidth = std::max(labelWidth, textWidth(font, label->getText()));
  labelWidth += Margin;
  top = Margin;
  for (std::size_t i = 0; i < lists.size() && i < labels.size(); ++i) {
    irr::gui::IGUIComboBox* list = static_cast<irr::gui::IGUIComboBox*>(lists[i]);
    // An empty list disappears together with its label, and the continue skips the step of top, so
    // the next pair moves up into the free row.
    const bool empty = list->getItemCount() == 0;
    list->setVisible(!empty);
    labels[i]->setVisible(!empty);
    if (empty)
      continue;
    // A minimum size left on the list could keep it larger than the rectangle set below.
    list->setMinSize(irr::core::dimension2du(0, 0));
    labels[i]->setRelativePosition(recti(Margin, top, Margin + labelWidth, top + row));
    static_cast<irr::gui::IGUIStaticText*>(labels[i])->setTextAlignment(irr::gui::EGUIA_UPPERLEFT,
                                                                        irr::gui::EGUIA_CENTER);
    list->setRelativePosition(recti(Margin + labelWidth + Gap, top, tabWidth - Margin, top + row));
    top += row + Gap;
  }
  for (irr::s32 id : {NGuiId::OptionsFullscreen, NGuiId::OptionsVsync, NGuiId::OptionsAntialiasing}) {
    element(id)->setRelativePosition(recti(Margin, top, tabWidth - Margin, top + row));
    top += row;
  }
  for (irr::gui::IGUIElement* note : notes) {
    top += Gap;
    static_cast<irr::gui::IGUIStaticText*>(note)->setWordWrap(true);
    // Division rounded up: a text 1000 wide in 604 pixels gives (1000 + 603) / 604 = 2 lines.
    const irr::s32 lines = (textWidth(font, note->getText()) + tabWidth - 2 * Margin - 1) / (tabWidth - 2 * Margin);
    note->setRelativePosition(recti(Margin, top, tabWidth - Margin, top + lines * (lineHeight + 2) + 2));
  }

  // Sound: the driver, then each volume with its value.
  irr::gui::IGUIElement* sound = element(NGuiId::OptionsSoundTab);
  irr::s32 soundLabelWidth = textWidth(font, L"Sound driver");
  // Measured with a three-digit value, so the column stays wide enough while the number changes.
  for (const wchar_t* name : VolumeNames)
    soundLabelWidth = std::max(soundLabelWidth, textWidth(font, std::wstring(name) + L": 100"));
  soundLabelWidth += Margin;
  const irr::s32 valueLeft = Margin + soundLabelWidth + Gap;
  top = Margin;
  // The driver's list and its label share the first row, so top stays put in this loop; the volume
  // loop steps it before each row instead.
  for (irr::gui::IGUIElement* child : sound->getChildren())
    if (child->getType() == irr::gui::EGUIET_COMBO_BOX) {
      child->setRelativePosition(recti(valueLeft, top, tabWidth - Margin, top + row));
    } else if (child->getType() == irr::gui::EGUIET_STATIC_TEXT && std::wstring(child->getText()) == L"Sound driver") {
      child->setRelativePosition(recti(Margin, top, Margin + soundLabelWidth, top + row));
      static_cast<irr::gui::IGUIStaticText*>(child)->setTextAlignment(irr::gui::EGUIA_UPPERLEFT,
                                                                      irr::gui::EGUIA_CENTER);
    }
  for (int i = 0; i < 3; ++i) {
    top += row + Gap;
    _volumeLabels[i]->setRelativePosition(recti(Margin, top, Margin + soundLabelWidth, top + row));
    _volumeLabels[i]->setTextAlignment(irr::gui::EGUIA_UPPERLEFT, irr::gui::EGUIA_CENTER);
    // Three pixels less above and below make the bar slimmer than its row.
    bar(VolumeIds[i])->setRelativePosition(recti(valueLeft, top + 3, tabWidth - Margin, top + row - 3));
  }
}

// Limits the stored volumes to the maximum while they are still unsigned, then converts them for
// the bars. Setting a position from code sends no change event, so the labels are refreshed by
// hand.
void CGameOptionsState::showGameSettings() {
  bar(MusicVolume)->setPos(static_cast<irr::s32>(std::min(_music, SUserSettings::MaxVolume)));
  bar(EffectsVolume)->setPos(static_cast<irr::s32>(std::min(_effects, SUserSettings::MaxVolume)));
  refreshCaptions();
  refreshVolumeLabels();
}

// Rewrites the caption of each binding and pause button from the edited values. The button being
// captured is left out, or its "Press a key..." prompt would be overwritten.
void CGameOptionsState::refreshCaptions() {
  CBindCollectionPlayer bindings = getConfig().Bindings;
  for (int action = 0; action < NPlayerInput::ActionCount; ++action)
    for (int slot = 0; slot < 2; ++slot) {
      const TBindId bind(static_cast<NPlayerInput::EId>(action), slot);
      irr::gui::IGUIElement* button = element(NGuiId::ofBinding(bind));
      if (button != _captureButton)
        button->setText(slotText(bindings.getDescriptor(bind)).c_str());
    }
  if (element(PauseButton) != _captureButton)
    element(PauseButton)->setText(slotText(_pause).c_str());
  if (element(PadPauseButton) != _captureButton)
    element(PadPauseButton)->setText(slotText(_padPause).c_str());
}

// Reads the bars rather than the volume fields, so the master volume, which has no field here, is
// covered too.
void CGameOptionsState::refreshVolumeLabels() {
  for (int i = 0; i < 3; ++i)
    _volumeLabels[i]->setText(
        (std::wstring(VolumeNames[i]) + L": " + std::to_wstring(bar(VolumeIds[i])->getPos())).c_str());
}

// Sorts only the open tab's elements; the bottom buttons are appended afterwards in their fixed
// order. Because of them the list is not empty even for a tab without anything to focus, and
// moveFocus relies on that.
std::vector<irr::gui::IGUIElement*> CGameOptionsState::focusOrder() const {
  std::vector<irr::gui::IGUIElement*> order;
  if (irr::gui::IGUITab* tab = _tabs->getTab(_tabs->getActiveTab()))
    collectFocusable(tab, order);
  std::stable_sort(order.begin(), order.end(), readingOrder);
  for (irr::s32 id : BottomButtons)
    order.push_back(element(id));
  return order;
}

// Wraps at both ends. With 12 stops, going back from index 0 gives (0 + 11) % 12 = 11; adding
// count - 1 keeps the unsigned index from falling below zero. If the focus is not on a stop, it
// goes to the first one, or to the last when moving backwards.
void CGameOptionsState::moveFocus(bool backwards) {
  const std::vector<irr::gui::IGUIElement*> order = focusOrder();
  irr::gui::IGUIEnvironment* gui = getGUIEnvironment();
  const auto at = std::find(order.begin(), order.end(), gui->getFocus());
  const std::size_t count = order.size();
  std::size_t next = backwards ? count - 1 : 0;
  if (at != order.end()) {
    const std::size_t index = static_cast<std::size_t>(at - order.begin());
    next = backwards ? (index + count - 1) % count : (index + 1) % count;
  }
  gui->setFocus(order[next]);
}

void CGameOptionsState::switchTab(int step) {
  const irr::s32 count = _tabs->getTabCount();
  // Stops at the first and last tab instead of wrapping. The clamp needs at least one tab.
  const irr::s32 next = std::clamp(_tabs->getActiveTab() + step, 0, count - 1);
  irr::gui::IGUIEnvironment* gui = getGUIEnvironment();
  irr::gui::IGUIElement* focus = gui->getFocus();
  const bool inOldTab = focus && _tabs->isMyChild(focus);
  _tabs->setActiveTab(next);
  // Focus on a bottom button stays where it is. Focus in the tabs, outside the panel or nowhere
  // moves to the new tab's first stop in reading order, or to Save if the tab has none.
  if (inOldTab || !focus || !getMainTab()->isMyChild(focus)) {
    std::vector<irr::gui::IGUIElement*> order;
    collectFocusable(_tabs->getTab(next), order);
    std::stable_sort(order.begin(), order.end(), readingOrder);
    gui->setFocus(order.empty() ? element(NGuiId::OptionsSave) : order.front());
  }
}

// Called only while no capture runs, since OnEvent consumes everything else during one. The button
// is remembered so that endCapture knows which slot to fill.
void CGameOptionsState::startCapture(irr::gui::IGUIElement* button) {
  _capture.reset(new CBindGenerator);
  _captureButton = button;
  button->setText(WaitingCaption);
}

// A null captured means the capture was cancelled: the slot keeps its input and only the caption
// comes back. Otherwise the input is stored unless another slot holds it, in which case a message
// box names the holder and nothing changes.
void CGameOptionsState::endCapture(const CBindDescriptor* captured) {
  irr::gui::IGUIElement* button = _captureButton;
  // Cleared before refreshCaptions at the end, which would otherwise skip this button and leave
  // the prompt on it.
  _capture.reset();
  _captureButton = nullptr;
  if (captured) {
    const bool pause = button->getID() == PauseButton || button->getID() == PadPauseButton;
    // For an action's button this refers to _padPause as well, but it is used only in the pause
    // branch.
    CBindDescriptor& pauseSlot = button->getID() == PauseButton ? _pause : _padPause;
    const CBindDescriptor& otherPause = button->getID() == PauseButton ? _padPause : _pause;
    // The starting value has no meaning; holder is read only after findId has found the input.
    TBindId holder(NPlayerInput::Left, 0);
    // Capturing the input a slot already has is no conflict, but the same action's other slot is
    // one: a key in slot 0 of Forward is refused for slot 1. For a pause button any action holding
    // the input counts.
    const bool heldByAction =
        getConfig().Bindings.findId(*captured, holder) && (pause || holder != NGuiId::bindingOf(button->getID()));
    const bool heldByPause = pause ? *captured == otherPause : (*captured == _pause || *captured == _padPause);
    if (heldByAction || heldByPause) {
      const std::wstring name = heldByPause ? L"Pause" : actionName(holder.first);
      _engine->showMessageBox(L"Key already in use", (slotText(*captured) + L" is already bound to " + name +
                                                      L".\nChoose another one, or change " + name + L" first.")
                                                         .c_str());
    } else if (pause) {
      pauseSlot = *captured;
    } else {
      CBindCollectionPlayer bindings = getConfig().Bindings;
      bindings.setBind(NGuiId::bindingOf(button->getID()), *captured);
      setBindings(bindings);
    }
  }
  refreshCaptions();
}

// Changes only the bindings and the two pause inputs. The volumes stay, and the keeper is not
// told, so Reset can still undo this.
void CGameOptionsState::restoreDefaults() {
  const SGameSettings defaults = defaultSettings();
  setBindings(defaults.Config.Bindings);
  _pause = defaults.Pause;
  _padPause = defaults.PadPause;
  refreshCaptions();
}

// Takes the bindings from the engine's configuration, not from getConfig(), which carries the
// edits made on this screen. It leaves the widgets alone; OnEvent calls showGameSettings
// afterwards.
void CGameOptionsState::resetToSaved() {
  setBindings(_engine->getConfig().Bindings);
  _pause = _keeper.settings().Pause;
  _padPause = _keeper.settings().PadPause;
  _music = _keeper.settings().MusicVolume;
  _effects = _keeper.settings().EffectsVolume;
  _engine->setUserSettings(_engine->getUserSettings());
  applyVolumes(*_engine, _keeper.settings());
}

void CGameOptionsState::keepGameSettings() {
  // Starts from the keeper's current settings, so that the fields this screen does not edit keep
  // their values.
  SGameSettings settings = _keeper.settings();
  // These two setters make the new pause inputs count at once for pressesPauseKey.
  setGamePauseKey(_pause);
  setGamePausePadButton(_padPause);
  settings.Pause = _pause;
  settings.PadPause = _padPause;
  settings.MusicVolume = _music;
  settings.EffectsVolume = _effects;
  // Written with the engine's part by the engine's save, in one write.
  _keeper.keep(settings);
}

// Escape leaves by way of a made-up click on Back, handed straight to the base class, so both ways
// out run the same code.
bool CGameOptionsState::leave() {
  irr::SEvent click;
  click.EventType = irr::EET_GUI_EVENT;
  click.GUIEvent.Caller = element(NGuiId::OptionsBack);
  click.GUIEvent.Element = nullptr;
  click.GUIEvent.EventType = irr::gui::EGET_BUTTON_CLICKED;
  return COptionState::OnEvent(click);
}

bool CGameOptionsState::OnEvent(const irr::SEvent& event) {
  if (event.EventType == irr::EET_KEY_INPUT_EVENT && event.KeyInput.Key == irr::KEY_ESCAPE) {
    // The press has done the work already; the release is consumed so that nothing else reacts to
    // it. Since Escape is dealt with ahead of the capture, it can't be bound.
    if (!event.KeyInput.PressedDown)
      return true;
    if (_capture) {
      endCapture(nullptr);
      return true;
    }
    return leave();
  }
  // While a capture runs, nothing else on the screen takes input.
  if (_capture) {
    // Uses the same timer as takeResult in update, so that both see one time scale.
    _capture->processEvent(_engine->getDevice()->getTimer()->getTime(), event);
    return true;
  }

  if (event.EventType == irr::EET_KEY_INPUT_EVENT && event.KeyInput.PressedDown) {
    irr::gui::IGUIElement* focus = getGUIEnvironment()->getFocus();
    const bool onBar = focus && focus->getType() == irr::gui::EGUIET_SCROLL_BAR;
    switch (event.KeyInput.Key) {
    case irr::KEY_TAB:
      moveFocus(event.KeyInput.Shift);
      return true;
    case irr::KEY_LEFT:
    case irr::KEY_RIGHT:
      // Left unhandled, so that the focused bar can move by the key instead of the tab changing.
      if (onBar)
        return false;
      switchTab(event.KeyInput.Key == irr::KEY_LEFT ? -1 : 1);
      return true;
    default:
      return false;
    }
  }
  if (event.EventType != irr::EET_GUI_EVENT || !event.GUIEvent.Caller)
    return COptionState::OnEvent(event);
  const irr::s32 id = event.GUIEvent.Caller->getID();
  // The base class sees the change first. The new level is then applied to the sound at once and
  // noted in the field for Save; a move of the master bar only refreshes the labels here.
  if (event.GUIEvent.EventType == irr::gui::EGET_SCROLL_BAR_CHANGED) {
    const bool handled = COptionState::OnEvent(event);
    if (audio::ISoundManager* sound = _engine->getSoundManager()) {
      if (id == MusicVolume)
        sound->setMusicVolume(static_cast<float>(bar(MusicVolume)->getPos()) / SUserSettings::MaxVolume);
      if (id == EffectsVolume)
        sound->setEffectsVolume(static_cast<float>(bar(EffectsVolume)->getPos()) / SUserSettings::MaxVolume);
    }
    if (id == MusicVolume)
      _music = static_cast<irr::u32>(std::max(0, bar(MusicVolume)->getPos()));
    if (id == EffectsVolume)
      _effects = static_cast<irr::u32>(std::max(0, bar(EffectsVolume)->getPos()));
    refreshVolumeLabels();
    return handled;
  }
  if (event.GUIEvent.EventType != irr::gui::EGET_BUTTON_CLICKED)
    return COptionState::OnEvent(event);
  if (isBindingId(id) || id == PauseButton || id == PadPauseButton) {
    startCapture(event.GUIEvent.Caller);
    return true;
  }
  switch (id) {
  case DefaultsButton:
    restoreDefaults();
    return true;
  case NGuiId::OptionsReset: {
    // The saved values have to be back in the fields before the base class handles the click, and
    // the widgets are filled last, from the result of both.
    resetToSaved();
    const bool handled = COptionState::OnEvent(event);
    showGameSettings();
    return handled;
  }
  case NGuiId::OptionsSave:
    // Must come before the base class handles the click, or the file would be written without the
    // game's values.
    keepGameSettings();
    return COptionState::OnEvent(event);
  default:
    return COptionState::OnEvent(event);
  }
}

void CGameOptionsState::update(const irr::u32& elapsedMs) {
  COptionState::update(elapsedMs);
  CBindDescriptor captured;
  // takeResult fills captured only when it succeeds. endCapture destroys the generator, so
  // _capture must not be used after this call.
  if (_capture && _capture->takeResult(_engine->getDevice()->getTimer()->getTime(), captured))
    endCapture(&captured);
}

void CGameOptionsState::draw() {
  COptionState::draw();
  irr::video::IVideoDriver* driver = _engine->getVideoDriver();
  irr::gui::IGUIElement* focus = getGUIEnvironment()->getFocus();
  if (focus && getMainTab()->isMyChild(focus) && focus->isVisible()) {
    const recti at = focus->getAbsolutePosition();
    // Two nested outlines make a frame two pixels thick. Around (100, 50)-(200, 70) they are (99,
    // 49)-(200, 70) and (98, 48)-(201, 71); the lower right corner already lies just past the
    // element, so it moves out by one less.
    for (irr::s32 i = 1; i <= 2; ++i) {
      const recti frame(at.UpperLeftCorner - irr::core::position2di(i, i),
                        at.LowerRightCorner + irr::core::position2di(i - 1, i - 1));
      driver->draw2DRectangleOutline(frame, FocusColour);
    }
  }
  // The skin's translucent windows would let the panel show through a message box.
  std::vector<irr::gui::IGUIElement*> pending(1, getGUIEnvironment()->getRootGUIElement());
  // Walks the whole GUI from the root, because a message box need not be under the main tab.
  // Hidden elements are passed over with their children, and a box found is not searched further.
  while (!pending.empty()) {
    irr::gui::IGUIElement* e = pending.back();
    pending.pop_back();
    if (!e->isVisible())
      continue;
    if (e->getType() == irr::gui::EGUIET_MESSAGE_BOX) {
      driver->draw2DRectangle(irr::video::SColor(255, 40, 44, 56), e->getAbsolutePosition());
      continue;
    }
    for (irr::gui::IGUIElement* child : e->getChildren())
      pending.push_back(child);
  }
}
