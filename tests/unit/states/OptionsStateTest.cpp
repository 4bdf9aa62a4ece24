// The options screen opened from the main menu of a started engine, driven by
// clicks and key presses through the device.
#include "corvane/logging/ELogLevel.h"
#include "corvane/text/WideText.h"
#include "events/CBindGenerator.h"
#include "events/EInputType.h"
#include "GuiIds.h"
#include "InputNames.h"
#include "states/CMenuState.h"
#include "states/COptionsState.h"
#include "support/EngineProbe.h"
#include "support/RecordingSound.h"

#include <EDriverTypes.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <IFileSystem.h>
#include <IGUICheckBox.h>
#include <IGUIComboBox.h>
#include <IGUIEnvironment.h>
#include <IGUIScrollBar.h>
#include <IGUITabControl.h>
#include <ITimer.h>
#include <IVideoModeList.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using irr::core::recti;
using NPlayerInput::TBindId;
using ::testing::ElementsAre;

std::string text(const irr::gui::IGUIElement* element) { return cvn::toUtf8(element->getText()); }

CBindDescriptor key(const wchar_t* name) { return CBindDescriptor(name); }

// Searches the action table for the row's default key, so expected captions follow the table. An
// action without a row gives an empty string.
std::string defaultKeyOf(NPlayerInput::EId action) {
  for (const NPlayerInput::SActionRow& row : NPlayerInput::Actions)
    if (row.Id == action)
      return cvn::toUtf8(row.DefaultKey);
  return "";
}

//! A video mode list of our own, for the graphics tab.
class CModeList : public irr::video::IVideoModeList {
public:
  // One mode as the list reports it; its place in the vector is the index the screen asks with.
  struct SMode {
    irr::core::dimension2du Size;
    irr::s32 Depth;
  };
  explicit CModeList(std::vector<SMode> modes) : _modes(std::move(modes)) {}

  // With no modes this is the one question that may be asked: the other methods read an element
  // that has to exist.
  irr::s32 getVideoModeCount() const override { return static_cast<irr::s32>(_modes.size()); }
  irr::core::dimension2du getVideoModeResolution(irr::s32 i) const override { return _modes[i].Size; }
  irr::core::dimension2du getVideoModeResolution(const irr::core::dimension2du&,
                                                 const irr::core::dimension2du&) const override {
    return _modes.front().Size;
  }
  irr::s32 getVideoModeDepth(irr::s32 i) const override { return _modes[i].Depth; }
  // Returns a reference into _modes, so it is valid only as long as this list lives.
  const irr::core::dimension2du& getDesktopResolution() const override { return _modes.front().Size; }
  irr::s32 getDesktopDepth() const override { return _modes.front().Depth; }

private:
  std::vector<SMode> _modes;
};

//! The options screen listing the modes of a CModeList.
class COptionsWithModes : public COptionState {
public:
  // The list is borrowed: the screen neither grabs nor drops it, so the test's list has to outlive
  // every query for modes.
  COptionsWithModes(const SEngineConfig& config, CModeList* modes) : COptionState(config, nullptr), _modes(modes) {}

protected:
  // Takes effect only after construction. A call from the base constructor would not get here, and
  // _modes would not be set yet.
  irr::video::IVideoModeList* getVideoModes() const override { return _modes; }

private:
  CModeList* _modes;
};

// Starts each test with the main menu on top of a started engine. Tests open the screen from it or
// push one of their own, then act through the device and let frames apply what was asked.
class OptionsTest : public test::StartedNullEngineTest {
protected:
  void SetUp() override {
    StartedNullEngineTest::SetUp();
    _engine->pushState(new CMenuState);
    // The push is applied during a frame, so the menu can be clicked only after this one.
    test::runFrame(*_engine);
  }

  irr::gui::IGUIEnvironment* gui() { return _engine->getGUIEnvironment(); }
  test::CUserInput user() { return test::CUserInput(_engine->getDevice()); }
  irr::gui::IGUIElement* element(irr::s32 id) { return gui()->getRootGUIElement()->getElementFromId(id, true); }

  //! Clicks the menu's Options button and lets the next frame push the screen.
  COptionState* openFromMenu() {
    user().clickElement(gui(), NGuiId::MenuOptions);
    test::runFrame(*_engine);
    // Null if something else is on top. EXPECT does not end the test, so callers check the pointer
    // again before using it.
    COptionState* options = dynamic_cast<COptionState*>(_engine->getTopState());
    EXPECT_NE(options, nullptr) << "no options screen on top";
    return options;
  }

  void click(irr::s32 id) {
    // A failing ASSERT leaves only this helper, and the calling test goes on. The check still
    // keeps a missing element from being clicked.
    ASSERT_NE(element(id), nullptr) << id;
    user().clickElement(gui(), id);
  }

  //! Frames until the captured input is complete.
  void finishCapture() {
    // The order counts: the first frame runs with the clock as it was, then the clock jumps 50 ms
    // beyond the capture's duration, and the second frame sees that it is over. With a duration of
    // 200 ms the jump is 250, and no real time is spent waiting.
    test::runFrame(*_engine);
    irr::ITimer* timer = _engine->getDevice()->getTimer();
    timer->setTime(timer->getTime() + CBindGenerator::CaptureDuration + 50);
    test::runFrame(*_engine);
  }

  // Text of the button for an action and slot: a key's name, "Unknown " for an empty slot or
  // "Waiting..." during a capture. The button has to exist.
  std::string caption(const TBindId& bind) { return text(element(NGuiId::ofBinding(bind))); }

  irr::gui::IGUITabControl* tabControl(COptionState* options) {
    return static_cast<irr::gui::IGUITabControl*>(test::findChild(options->getMainTab(), irr::gui::EGUIET_TAB_CONTROL));
  }

  //! The message boxes open on the engine's message layer.
  std::vector<irr::gui::IGUIElement*> messageBoxes() {
    std::vector<irr::gui::IGUIElement*> boxes;
    // Looks at direct children only, so elements inside a box are not counted.
    for (irr::gui::IGUIElement* child : _engine->getMessageLayer()->getChildren())
      if (child->getType() == irr::gui::EGUIET_MESSAGE_BOX)
        boxes.push_back(child);
    return boxes;
  }
};

TEST_F(OptionsTest, MenuOpensItOverItselfAndBackReturnsToTheMenu) {
  IGameState* menu = _engine->getTopState();
  clearLog();
  COptionState* options = openFromMenu();
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->getName(), "Options menu");
  EXPECT_TRUE(options->isLoaded());
  // The panel is 480 x 360 and centred on the 800 x 600 screen: (800 - 480) / 2 = 160 and (600 -
  // 360) / 2 = 120. The tab control ends 36 pixels above its lower edge, which leaves room for the
  // three buttons.
  EXPECT_EQ(options->getMainTab()->getAbsolutePosition(), recti(160, 120, 640, 480));
  EXPECT_EQ(tabControl(options)->getAbsolutePosition(), recti(160, 120, 640, 444));
  EXPECT_TRUE(options->getMainTab()->isVisible());
  EXPECT_FALSE(menu->getMainTab()->isVisible());
  // The null driver makes no render targets: the screen opens without a picture.
  EXPECT_EQ(options->getBackground(), nullptr);
  EXPECT_TRUE(logged(cvn::Warning, "Could not capture state [Main menu] for the options"));

  // A double click: two clicks before the next frame applies the pop.
  click(NGuiId::OptionsBack);
  click(NGuiId::OptionsBack);
  EXPECT_TRUE(logged(cvn::Notice, " id clicked :30"));
  test::runFrame(*_engine);
  // Two pops would have taken the menu off the stack as well. The two clicks must count as one.
  EXPECT_EQ(_engine->getTopState(), menu);
  EXPECT_TRUE(_engine->isRunning());
  EXPECT_TRUE(logged(cvn::Notice, "OPTIONS DESTRUCTOR")) << "the stack deletes the screen it popped";
  EXPECT_EQ(element(NGuiId::OptionsSave), nullptr) << "the panel went with the screen";
}

// One expected element; Rect is relative to its parent, which is a tab or the panel itself.
struct SElementCase {
  irr::s32 Id;
  irr::gui::EGUI_ELEMENT_TYPE Type;
  //! The tab it stands on, by caption; empty for the panel.
  const char* Tab;
  recti Rect;
  const char* Caption;
  const char* ToolTip;
};

TEST_F(OptionsTest, EveryElementHasItsTabCaptionToolTipAndPlace) {
  COptionState* options = openFromMenu();
  ASSERT_NE(options, nullptr);
  irr::gui::IGUITabControl* tabs = tabControl(options);
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->getTabCount(), 4);
  // Listed by position, and the ids do not follow it: Controls has id 1 at position 0, Graphics id
  // 0 at position 1. getTab takes the position, so getTab(1) is the graphics tab throughout.
  const std::pair<irr::s32, const char*> tabIds[] = {{1, "Controls"}, {0, "Graphics"}, {2, "Sound"}, {3, "Gameplay"}};
  for (irr::s32 i = 0; i < 4; ++i) {
    EXPECT_EQ(tabs->getTab(i)->getID(), tabIds[i].first);
    EXPECT_EQ(text(tabs->getTab(i)), tabIds[i].second);
  }
  EXPECT_EQ(tabs->getActiveTab(), 0) << "the controls show first";

  const SElementCase cases[] = {
      {35, irr::gui::EGUIET_CHECK_BOX, "Graphics", recti(10, 40, 200, 70), "Enable fullscreen", ""},
      {36, irr::gui::EGUIET_CHECK_BOX, "Graphics", recti(10, 50, 200, 80), "Enable motion blur shader", ""},
      {37, irr::gui::EGUIET_CHECK_BOX, "Graphics", recti(10, 60, 200, 90), "Enable bloom shader", ""},
      {38, irr::gui::EGUIET_CHECK_BOX, "Graphics", recti(10, 70, 200, 100), "Enable Vsync", ""},
      {41, irr::gui::EGUIET_CHECK_BOX, "Graphics", recti(10, 80, 200, 110), "Enable Antialiasing", ""},
      {42, irr::gui::EGUIET_SCROLL_BAR, "Sound", recti(10, 80, 200, 95), "", ""},
      {44, irr::gui::EGUIET_CHECK_BOX, "Gameplay", recti(10, 40, 200, 70), "Skip dialog", ""},
      {45, irr::gui::EGUIET_COMBO_BOX, "Gameplay", recti(10, 10, 210, 20), "English", ""},
      {31, irr::gui::EGUIET_BUTTON, "", recti(0, 220, 100, 252), "Save", "Save"},
      {32, irr::gui::EGUIET_BUTTON, "", recti(105, 220, 205, 252), "Reset", "Resets configuration"},
      {30, irr::gui::EGUIET_BUTTON, "", recti(210, 220, 310, 252), "Back", "Back to menu"},
  };
  for (const SElementCase& expected : cases) {
    SCOPED_TRACE(expected.Id);
    // The search starts at this screen's panel, so an element of the menu below cannot stand in
    // for a missing one.
    irr::gui::IGUIElement* found = options->getMainTab()->getElementFromId(expected.Id, true);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getType(), expected.Type);
    // An element directly on the panel is given an empty name, the same mark the table uses for
    // it.
    const std::string parent = found->getParent() == options->getMainTab() ? "" : text(found->getParent());
    EXPECT_EQ(parent, expected.Tab);
    EXPECT_EQ(found->getRelativePosition(), expected.Rect);
    EXPECT_EQ(text(found), expected.Caption);
    EXPECT_EQ(cvn::toUtf8(found->getToolTipText().c_str()), expected.ToolTip);
    if (expected.Type == irr::gui::EGUIET_CHECK_BOX) {
      EXPECT_FALSE(static_cast<irr::gui::IGUICheckBox*>(found)->isChecked());
    }
  }
  irr::gui::IGUIScrollBar* volume = static_cast<irr::gui::IGUIScrollBar*>(element(NGuiId::OptionsVolume));
  EXPECT_EQ(volume->getMax(), 100);
  irr::gui::IGUIComboBox* language = static_cast<irr::gui::IGUIComboBox*>(element(NGuiId::OptionsLanguage));
  ASSERT_EQ(language->getItemCount(), 1u);
  EXPECT_STREQ(language->getItem(0), L"English");

  // The three lists of id 39: modes and drivers on the graphics tab, the sound driver.
  std::vector<irr::gui::IGUIComboBox*> lists;
  // Positions 1 and 2 are Graphics and Sound. The children are walked because an id search returns
  // only the first match, and these three lists share one id. The order found is modes, drivers,
  // sound driver, and the checks below index by it.
  for (irr::s32 tab : {1, 2})
    for (irr::gui::IGUIElement* child : tabs->getTab(tab)->getChildren())
      if (child->getType() == irr::gui::EGUIET_COMBO_BOX && child->getID() == NGuiId::OptionsList)
        lists.push_back(static_cast<irr::gui::IGUIComboBox*>(child));
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[0]->getRelativePosition().UpperLeftCorner, irr::core::position2di(10, 10));
  EXPECT_EQ(lists[1]->getRelativePosition().UpperLeftCorner, irr::core::position2di(10, 20));
  EXPECT_EQ(lists[2]->getRelativePosition(), recti(10, 45, 200, 60));
  ASSERT_EQ(lists[2]->getItemCount(), 1u);
  EXPECT_STREQ(lists[2]->getItem(0), L"Fmodex");
  // Nothing registers driver names here, and the null device lists no modes.
  EXPECT_EQ(lists[0]->getItemCount(), 0u);
  EXPECT_EQ(lists[1]->getItemCount(), 0u);

  // One line says when the graphics choices apply.
  bool noted = false;
  for (irr::gui::IGUIElement* child : tabs->getTab(1)->getChildren())
    noted = noted ||
            (child->getType() == irr::gui::EGUIET_STATIC_TEXT && text(child).find("next time") != std::string::npos);
  EXPECT_TRUE(noted);
}

TEST_F(OptionsTest, RowsStandInActionOrderWithTheBindingsAsCaptions) {
  COptionState* options = openFromMenu();
  ASSERT_NE(options, nullptr);
  irr::gui::IGUIElement* controls = tabControl(options)->getTab(0);
  // The row is worked out from the label's position and then checked against the action's name, so
  // a label in the wrong row fails even if every name is present.
  std::vector<std::string> labels;
  for (irr::gui::IGUIElement* child : controls->getChildren())
    if (child->getType() == irr::gui::EGUIET_STATIC_TEXT) {
      const irr::s32 top = child->getRelativePosition().UpperLeftCorner.Y;
      // Rows are 20 high, so the top edge gives the action: 40 / 20 is action 2. Any remainder
      // would make the index below meaningless.
      ASSERT_EQ(top % 20, 0);
      const irr::s32 action = top / 20;
      EXPECT_EQ(child->getRelativePosition(), recti(0, top, 150, top + 20));
      EXPECT_EQ(text(child), cvn::toUtf8(NPlayerInput::actionNames[action]));
      labels.push_back(text(child));
    }
  EXPECT_EQ(labels.size(), 8u);

  for (int action = 0; action < NPlayerInput::ActionCount; ++action)
    for (int slot = 0; slot < 2; ++slot) {
      const TBindId bind(static_cast<NPlayerInput::EId>(action), slot);
      SCOPED_TRACE(NGuiId::ofBinding(bind));
      irr::gui::IGUIElement* button = controls->getElementFromId(NGuiId::ofBinding(bind), false);
      ASSERT_NE(button, nullptr);
      // Both slots are 150 wide, the second starting 5 pixels after the first ends at 305. For
      // action 3 the buttons lie between 60 and 80.
      EXPECT_EQ(button->getRelativePosition(),
                recti(slot ? 310 : 155, 20 * action, slot ? 460 : 305, 20 * action + 20));
      EXPECT_EQ(cvn::toUtf8(button->getToolTipText().c_str()), "Click to change mapping");
      // Only the first slot has a default key. The space after "Unknown" belongs to the caption.
      EXPECT_EQ(text(button), slot ? "Unknown " : "Key " + defaultKeyOf(bind.first));
    }
  // Showing the slots made an entry for each.
  EXPECT_EQ(options->getConfig().Bindings.getBinds().size(), 16u);
}

TEST_F(OptionsTest, PuttingTheGuiInLineNamesThisFunctionFileAndLine) {
  clearLog();
  openFromMenu();
  // The expected line number is read from the source, so edits that move the log call do not break
  // the test. It is the first line containing __LINE__ that counts; another one added above it
  // would be taken instead.
  std::ifstream source(IVROMEL_SOURCE_DIR "/src/states/COptionsState.cpp");
  std::string line;
  int logLine = 0;
  // Counts from 1 as __LINE__ does and stops at the first match. If the source cannot be opened,
  // logLine stays 0 and the next check ends the test.
  for (int number = 1; !logLine && std::getline(source, line); ++number)
    if (line.find("__LINE__") != std::string::npos)
      logLine = number;
  ASSERT_GT(logLine, 0);
  const int at =
      indexOf("In function [setToConfigValues] defined in [src/states/COptionsState.cpp:" + std::to_string(logLine) +
              "]GUI set to match saved config values");
  // The index is used on records() below, and -1 would mean the line was never logged.
  ASSERT_GE(at, 0);
  EXPECT_EQ(records()[at].Level, cvn::Notice);
}

TEST_F(OptionsTest, CapturingTheKeyAlreadyInTheSlotStoresItAgain) {
  COptionState* options = openFromMenu();
  ASSERT_NE(options, nullptr);
  const TBindId forward(NPlayerInput::Forward, 0);
  click(NGuiId::ofBinding(forward));
  EXPECT_EQ(caption(forward), "Waiting...");
  EXPECT_TRUE(options->isCapturing());
  clearLog();
  user().tap(irr::KEY_UP, 0);
  // A frame without moving the clock: the key has arrived, but the capture's time is not up.
  test::runFrame(*_engine);
  EXPECT_TRUE(options->isCapturing()) << "the capture swallows its input for 200 ms";
  EXPECT_TRUE(logged(cvn::Notice, "Waiting new bind"));

  finishCapture();
  EXPECT_TRUE(logged(cvn::Notice, "Generation finished"));
  EXPECT_FALSE(options->isCapturing());
  // The key is in use, but by this very slot, so it must not be refused as a conflict.
  EXPECT_TRUE(messageBoxes().empty());
  EXPECT_EQ(caption(forward), "Key up");
  EXPECT_EQ(options->getConfig().Bindings.getBinds().at(forward), key(L"up"));
}

TEST_F(OptionsTest, AKeyThatAnotherActionUsesIsRefusedWithAMessageBox) {
  COptionState* options = openFromMenu();
  ASSERT_NE(options, nullptr);
  const TBindId shoot2(NPlayerInput::Shoot, 1);
  // Pins the number, because the click below uses it directly.
  ASSERT_EQ(NGuiId::ofBinding(shoot2), 14001);
  click(14001);
  // The left arrow is the default of the Left action, so it collides with another action's first
  // slot.
  user().tap(irr::KEY_LEFT, 0);
  finishCapture();

  const std::vector<irr::gui::IGUIElement*> boxes = messageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(text(boxes[0]), "/!\\ Bind already in use ");
  irr::gui::IGUIElement* message = test::findChild(boxes[0], irr::gui::EGUIET_STATIC_TEXT);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(text(message), "Bind [Key left] already bound to other bind [Left]");
  EXPECT_EQ(_engine->getMode(), IGameEngine::Modal);
  // The refusal restores the caption from "Waiting..." and changes neither binding: the slot stays
  // empty and Left keeps its key.
  EXPECT_EQ(caption(shoot2), "Unknown ");
  EXPECT_TRUE(options->getConfig().Bindings.getBinds().at(shoot2).isUnknown());
  EXPECT_EQ(options->getConfig().Bindings.getBinds().at(TBindId(NPlayerInput::Left, 0)), key(L"left"));

  ASSERT_NE(test::findButton(boxes[0], L"OK"), nullptr);
  // The button is found by its caption and clicked at its centre on the screen. No frame is run
  // afterwards: the click itself closes the box and takes the engine out of Modal.
  user().click(test::centreOf(test::findButton(boxes[0], L"OK")));
  EXPECT_TRUE(messageBoxes().empty());
  EXPECT_EQ(_engine->getMode(), IGameEngine::Running);
}

TEST_F(OptionsTest, EscapeDuringACaptureIsLoggedAndLeftToOthers) {
  COptionState* options = openFromMenu();
  ASSERT_NE(options, nullptr);
  const TBindId shoot(NPlayerInput::Shoot, 0);
  click(NGuiId::ofBinding(shoot));
  clearLog();
  user().tap(irr::KEY_ESCAPE, 0);
  // One line for the press and one for the release.
  EXPECT_THAT(texts(),
              ElementsAre("ESCAPE touche, devrait stopper tout bind", "ESCAPE touche, devrait stopper tout bind"));
  // Lets the whole duration pass. A capture that had accepted Escape would be complete after this.
  finishCapture();
  EXPECT_TRUE(options->isCapturing()) << "Escape neither ends nor feeds the capture";
  EXPECT_EQ(caption(shoot), "Waiting...");

  // The next key is still taken, although the clock has already moved beyond one duration: time
  // passing without accepted input does not end a capture.
  user().tap(irr::KEY_SPACE, L' ');
  finishCapture();
  EXPECT_FALSE(options->isCapturing());
  EXPECT_EQ(caption(shoot), "Key space");
  EXPECT_EQ(options->getConfig().Bindings.getBinds().at(shoot), key(L"space"));
}

TEST_F(OptionsTest, AJoystickButtonIsCapturedLikeAKey) {
  COptionState* options = openFromMenu();
  ASSERT_NE(options, nullptr);
  const TBindId shoot(NPlayerInput::Shoot, 1);
  click(NGuiId::ofBinding(shoot));
  // The library posts the held buttons of a joystick on every poll.
  for (irr::u32 held : {1u << 3, 1u << 3, 0u}) {
    // Value-initialised, so the fields not set below are zero and the axes report no movement.
    irr::SEvent event{};
    event.EventType = irr::EET_JOYSTICK_INPUT_EVENT;
    // A bit mask with one bit per button: 1 << 3 is 8 and means button 3 alone. The same state
    // comes twice, as from a held button, and then 0 for its release.
    event.JoystickEvent.ButtonStates = held;
    // The library's value for a hat that is not pressed. The zero from the initialisation would
    // mean a direction.
    event.JoystickEvent.POV = 65535;
    _engine->getDevice()->postEventFromUser(event);
  }
  finishCapture();
  EXPECT_EQ(caption(shoot), "JoyButton ");
  // The caption names just the kind of input, so the button number has to be checked in the stored
  // descriptor.
  const CBindDescriptor& stored = options->getConfig().Bindings.getBinds().at(shoot);
  ASSERT_EQ(stored.getType(), JoyButton);
  EXPECT_EQ(stored.getJoystickButton(), 3u);
}

TEST_F(OptionsTest, ASecondBindingButtonDuringACaptureDoesNothing) {
  COptionState* options = openFromMenu();
  ASSERT_NE(options, nullptr);
  const TBindId first(NPlayerInput::Shoot, 0), second(NPlayerInput::ModeDown, 1);
  click(NGuiId::ofBinding(first));
  clearLog();
  // The click arrives while the first slot is waiting. It must neither start a capture of its own
  // nor be taken as input for the running one.
  click(NGuiId::ofBinding(second));
  EXPECT_TRUE(logged(cvn::Notice, " id clicked :17001"));
  EXPECT_FALSE(logged(cvn::Notice, "Event processed by state")) << "the click is not consumed";
  EXPECT_EQ(caption(second), "Unknown ");
  EXPECT_EQ(caption(first), "Waiting...");

  // The key goes to the slot that was waiting first, which shows the capture survived the second
  // click.
  user().tap(irr::KEY_KEY_X, L'x');
  finishCapture();
  EXPECT_EQ(caption(first), "Key x");
  EXPECT_EQ(caption(second), "Unknown ");
  EXPECT_EQ(options->getConfig().Bindings.getBinds().at(first), key(L"x"));
  EXPECT_TRUE(options->getConfig().Bindings.getBinds().at(second).isUnknown());
}

TEST_F(OptionsTest, SaveHandsTheWorkingCopyOverAndBackWithoutSaveDiscardsEdits) {
  std::vector<std::pair<SEngineConfig, SUserSettings>> saved;
  // Each call of the handler adds one pair, so the size of saved is the number of saves and the
  // pair shows what was handed over.
  _engine->setConfigSavedHandler(
      [&saved](const SEngineConfig& config, const SUserSettings& user) { saved.emplace_back(config, user); });
  COptionState* options = openFromMenu();
  ASSERT_NE(options, nullptr);
  const TBindId shoot(NPlayerInput::Shoot, 0), forward(NPlayerInput::Forward, 1);
  click(NGuiId::ofBinding(shoot));
  user().tap(irr::KEY_SPACE, L' ');
  finishCapture();
  clearLog();

  click(NGuiId::OptionsSave);
  EXPECT_TRUE(logged(cvn::Notice, "Config saved"));
  EXPECT_TRUE(logged(cvn::Notice, "Event processed by state"));
  EXPECT_TRUE(_engine->getConfig() == options->getConfig());
  EXPECT_EQ(_engine->getConfig().Bindings.getBinds().size(), 16u) << "the empty slots come along as Unknown";
  EXPECT_EQ(_engine->getConfig().Bindings.getBinds().at(shoot), key(L"space"));
  ASSERT_EQ(saved.size(), 1u);
  // The handler receives what the engine itself holds after the save, both the configuration and
  // the user settings.
  EXPECT_TRUE(saved[0].first == _engine->getConfig());
  EXPECT_TRUE(saved[0].second == _engine->getUserSettings());

  // An edit after the save is lost by Back.
  click(NGuiId::ofBinding(forward));
  user().tap(irr::KEY_KEY_W, L'w');
  finishCapture();
  // The edit is in the screen's working copy only. The engine's configuration is read after Back
  // to show it never got there.
  EXPECT_EQ(options->getConfig().Bindings.getBinds().at(forward), key(L"w"));
  click(NGuiId::OptionsBack);
  test::runFrame(*_engine);
  EXPECT_TRUE(_engine->getConfig().Bindings.getBinds().at(forward).isUnknown());
  // Still the one call from Save: leaving the screen does not report a configuration.
  EXPECT_EQ(saved.size(), 1u);

  // The next screen starts from what was saved.
  openFromMenu();
  EXPECT_EQ(caption(shoot), "Key space");
  EXPECT_EQ(caption(forward), "Unknown ");
}

TEST_F(OptionsTest, ResetShowsTheWorkingCopiesAgainAndKeepsARunningCaptureWaiting) {
  // Without registered names the driver list stays empty, as the test of all elements shows.
  registerDriverName(L"OpenGL", irr::video::EDT_OPENGL);
  registerDriverName(L"Burning's Video", irr::video::EDT_BURNINGSVIDEO);
  COptionState* options = openFromMenu();
  ASSERT_NE(options, nullptr);
  irr::gui::IGUICheckBox* vsync = static_cast<irr::gui::IGUICheckBox*>(element(NGuiId::OptionsVsync));
  irr::gui::IGUIScrollBar* volume = static_cast<irr::gui::IGUIScrollBar*>(element(NGuiId::OptionsVolume));
  EXPECT_EQ(volume->getPos(), 100);
  // Both are set on the elements directly and not by a click, so the screen is not told about
  // them. Reset has to bring back the stored values, unchecked and 100.
  vsync->setChecked(true);
  volume->setPos(30);
  const TBindId shoot(NPlayerInput::Shoot, 0), left(NPlayerInput::Left, 1);
  click(NGuiId::ofBinding(shoot));
  user().tap(irr::KEY_SPACE, L' ');
  finishCapture();
  // Leaves a second capture open on purpose, so Reset meets one finished binding and one still
  // waiting.
  click(NGuiId::ofBinding(left));

  click(NGuiId::OptionsReset);
  EXPECT_FALSE(vsync->isChecked());
  EXPECT_EQ(volume->getPos(), 100);
  EXPECT_EQ(caption(shoot), "Key space") << "binding edits are in the working copy already";
  EXPECT_EQ(caption(left), "Waiting...");
  EXPECT_TRUE(options->isCapturing());
  // The capture goes on after Reset and not just its caption: the next key still lands in the
  // slot.
  user().tap(irr::KEY_KEY_A, L'a');
  finishCapture();
  EXPECT_EQ(caption(left), "Key a");
}

TEST_F(OptionsTest, SaveStoresTheGraphicsAndSoundChoicesForTheNextStartAndShowsThemAgain) {
  registerDriverName(L"OpenGL", irr::video::EDT_OPENGL);
  registerDriverName(L"Burning's Video", irr::video::EDT_BURNINGSVIDEO);
  CModeList modes({{{640, 480}, 32}, {{1024, 768}, 24}, {{800, 600}, 16}});
  // Pushed directly, because the menu's button would open a screen without this mode list.
  _engine->pushState(new COptionsWithModes(_engine->getConfig(), &modes));
  test::runFrame(*_engine);
  COptionState* options = dynamic_cast<COptionState*>(_engine->getTopState());
  ASSERT_NE(options, nullptr);

  irr::gui::IGUIElement* graphics = tabControl(options)->getTab(1);
  std::vector<irr::gui::IGUIComboBox*> lists;
  for (irr::gui::IGUIElement* child : graphics->getChildren())
    if (child->getType() == irr::gui::EGUIET_COMBO_BOX)
      lists.push_back(static_cast<irr::gui::IGUIComboBox*>(child));
  ASSERT_EQ(lists.size(), 2u);
  irr::gui::IGUIComboBox* modeList = lists[0];
  irr::gui::IGUIComboBox* driverList = lists[1];
  ASSERT_EQ(driverList->getItemCount(), 2u);
  // Items do not stand in the order of registration: Burning's Video was registered second and
  // comes first. Selecting 0 below therefore means Burning's Video.
  EXPECT_STREQ(driverList->getItem(0), L"Burning's Video");
  EXPECT_EQ(driverList->getSelected(), 1) << "the driver of the next start, OpenGL";

  // Item 1 is 1024 x 768 with 24 bits, so size and depth must both come from the same entry.
  modeList->setSelected(1);
  driverList->setSelected(0);
  static_cast<irr::gui::IGUICheckBox*>(element(NGuiId::OptionsAntialiasing))->setChecked(true);
  static_cast<irr::gui::IGUIScrollBar*>(element(NGuiId::OptionsVolume))->setPos(40);
  click(NGuiId::OptionsSave);
  const SUserSettings& saved = _engine->getUserSettings();
  EXPECT_EQ(saved.WindowSize, irr::core::dimension2du(1024, 768));
  EXPECT_EQ(saved.Bits, 24);
  EXPECT_EQ(saved.Driver, irr::video::EDT_BURNINGSVIDEO);
  EXPECT_TRUE(saved.Antialiasing);
  EXPECT_FALSE(saved.Vsync);
  EXPECT_EQ(saved.Volume, 40u);
  // The choice goes into the settings for the next start, while the running device keeps its null
  // driver.
  EXPECT_EQ(_engine->getCreationParameters().DriverType, irr::video::EDT_NULL) << "this run's device stays";

  // Open again: the choices waiting for the next start are shown, not this run's.
  click(NGuiId::OptionsBack);
  test::runFrame(*_engine);
  _engine->pushState(new COptionsWithModes(_engine->getConfig(), &modes));
  test::runFrame(*_engine);
  options = dynamic_cast<COptionState*>(_engine->getTopState());
  ASSERT_NE(options, nullptr);
  // The old pointers belong to the screen that was just popped, so they must be replaced before
  // the lists are read again.
  lists.clear();
  for (irr::gui::IGUIElement* child : tabControl(options)->getTab(1)->getChildren())
    if (child->getType() == irr::gui::EGUIET_COMBO_BOX)
      lists.push_back(static_cast<irr::gui::IGUIComboBox*>(child));
  EXPECT_EQ(lists[0]->getSelected(), 1);
  EXPECT_EQ(lists[1]->getSelected(), 0);
  EXPECT_TRUE(static_cast<irr::gui::IGUICheckBox*>(element(NGuiId::OptionsAntialiasing))->isChecked());
  EXPECT_EQ(static_cast<irr::gui::IGUIScrollBar*>(element(NGuiId::OptionsVolume))->getPos(), 40);
}

// A mode list and the item expected to be selected, -1 for none.
struct SModeCase {
  const char* Name;
  std::vector<CModeList::SMode> Modes;
  irr::s32 Selected;
};

void PrintTo(const SModeCase& c, std::ostream* out) { *out << c.Name; }

class OptionsModeTest : public OptionsTest, public ::testing::WithParamInterface<SModeCase> {
protected:
  //! The minimum size an element keeps, as it writes it out.
  irr::core::position2di minSizeOf(irr::gui::IGUIElement* element) {
    // The attribute store comes with a reference for the caller, which drop gives back. The size
    // is copied out before that.
    irr::io::IAttributes* attributes = _engine->getDevice()->getFileSystem()->createEmptyAttributes();
    element->serializeAttributes(attributes);
    const irr::core::position2di size = attributes->getAttributeAsPosition2d("MinSize");
    attributes->drop();
    return size;
  }
};

// The screen is 800 x 600: the last mode of that size is selected, whatever its
// depth; without one the list keeps the library's choice, its first item.
TEST_P(OptionsModeTest, ModeListSelectsTheLastModeOfTheScreensSize) {
  CModeList modes(GetParam().Modes);
  _engine->pushState(new COptionsWithModes(_engine->getConfig(), &modes));
  test::runFrame(*_engine);
  COptionState* options = dynamic_cast<COptionState*>(_engine->getTopState());
  ASSERT_NE(options, nullptr);
  // Searches only the tab's direct children and takes the first match. The driver list has the
  // same id, so this gives the mode list only because it comes first on the tab.
  irr::gui::IGUIComboBox* list =
      static_cast<irr::gui::IGUIComboBox*>(tabControl(options)->getTab(1)->getElementFromId(NGuiId::OptionsList));
  // Has to hold before the loop, which uses the item's index on the case's modes.
  ASSERT_EQ(list->getItemCount(), GetParam().Modes.size());
  // Length in characters of the longest item: "1024 x 768 x 24" has 15, "800 x 600 x 16" has 14.
  // The list uses that number as its minimum width.
  std::size_t longest = 0;
  for (irr::u32 i = 0; i < list->getItemCount(); ++i) {
    const CModeList::SMode& mode = GetParam().Modes[i];
    const std::string expected =
        std::to_string(mode.Size.Width) + " x " + std::to_string(mode.Size.Height) + " x " + std::to_string(mode.Depth);
    EXPECT_EQ(cvn::toUtf8(list->getItem(i)), expected);
    // Each item carries its index in the mode list, which leads from a selected item back to its
    // mode.
    EXPECT_EQ(list->getItemData(i), i);
    longest = std::max(longest, expected.size());
  }
  // The library raises a minimum width of 0 to 1.
  EXPECT_EQ(minSizeOf(list), irr::core::position2di(std::max(1, static_cast<irr::s32>(longest)), 32));
  EXPECT_EQ(list->getRelativePosition(), recti(10, 10, 200, 42)) << "30 pixels high, raised to the minimum";
  EXPECT_EQ(list->getSelected(), GetParam().Selected);

  // Saving without touching the list keeps the mode, whatever item it shows.
  click(NGuiId::OptionsSave);
  // In the first case the list shows item 2 with 32 bits, yet 16 stays stored; in the second it
  // shows 640 x 480, yet 800 x 600 stays. Only a changed selection may replace the mode.
  EXPECT_EQ(_engine->getUserSettings().WindowSize, irr::core::dimension2du(800, 600));
  EXPECT_EQ(_engine->getUserSettings().Bits, 16);
}

// In the first case items 0 and 2 both have the screen's size and the later one wins, giving 2. An
// empty list has nothing to select, hence -1.
INSTANTIATE_TEST_SUITE_P(
    Lists, OptionsModeTest,
    ::testing::Values(SModeCase{"TwoDepthsOfTheSize", {{{800, 600}, 16}, {{1024, 768}, 24}, {{800, 600}, 32}}, 2},
                      SModeCase{"WithoutTheSize", {{{640, 480}, 32}, {{1024, 768}, 24}}, 0},
                      SModeCase{"Empty", {}, -1}),
    [](const ::testing::TestParamInfo<SModeCase>& info) { return info.param.Name; });

} // namespace

TEST_F(OptionsTest, TheVolumeBarPlaysAsItMovesAndOnlySaveKeepsIt) {
  std::vector<std::string> journal;
  // The pointer is kept, so the test can read the volume the engine sets on it.
  auto* sound = new test::CRecordingSound(&journal);
  _engine->useSoundManager(sound);
  SUserSettings settings = _engine->getUserSettings();
  settings.Volume = 80;
  _engine->setUserSettings(settings);
  // Settings hold a whole number from 0 to 100 and the sound a share of one: 80 becomes 0.8.
  EXPECT_FLOAT_EQ(sound->MasterVolume, 0.8f) << "the stored volume reaches the sound";

  COptionState* options = openFromMenu();
  ASSERT_NE(options, nullptr);
  // The library takes a position here. For Sound the id and the position are both 2; for Controls
  // and Graphics they differ, so their ids would not do.
  tabControl(options)->setActiveTab(NGuiId::OptionsSoundTab);
  // A bar finds its thumb when it is drawn.
  test::runFrame(*_engine);
  irr::gui::IGUIElement* bar = element(NGuiId::OptionsVolume);
  ASSERT_NE(bar, nullptr);
  // The thumb, dragged from where 80 puts it (between the end buttons) towards the left end.
  const irr::core::recti track = bar->getAbsolutePosition();
  // Turns a share of the bar's width into a point on its middle line. The bar is 190 wide, so 0.7
  // is 133 pixels from its left edge and 0.3 is 57.
  const auto along = [&](float share) {
    return irr::core::position2di(track.UpperLeftCorner.X + static_cast<irr::s32>(track.getWidth() * share),
                                  track.getCenter().Y);
  };
  user().drag(along(0.7f), along(0.3f));
  // Where the drag ends depends on the size of the thumb and the end buttons, so the position is
  // read back and only required to be lower than 80.
  const irr::s32 moved = static_cast<irr::gui::IGUIScrollBar*>(bar)->getPos();
  ASSERT_LT(moved, 80);
  EXPECT_FLOAT_EQ(sound->MasterVolume, moved / 100.f) << "heard while the bar moves";

  click(NGuiId::OptionsBack);
  test::runFrame(*_engine);
  EXPECT_FLOAT_EQ(sound->MasterVolume, 0.8f) << "leaving without Save keeps the saved volume";

  options = openFromMenu();
  ASSERT_NE(options, nullptr);
  tabControl(options)->setActiveTab(NGuiId::OptionsSoundTab);
  test::runFrame(*_engine);
  // along still works, although the first bar went with its screen: it uses the copied rectangle,
  // and the new bar stands in the same place.
  user().drag(along(0.7f), along(0.3f));
  click(NGuiId::OptionsSave);
  click(NGuiId::OptionsBack);
  test::runFrame(*_engine);
  // Adding 0.5 rounds to the nearest whole number. The cast alone cuts off the fraction, so a
  // product of 28.9999 would give 28 and not 29.
  EXPECT_EQ(_engine->getUserSettings().Volume, static_cast<irr::u32>(sound->MasterVolume * 100.f + 0.5f));
  // Without this a drag that changed nothing would pass the comparison above, with 80 on both
  // sides.
  EXPECT_LT(sound->MasterVolume, 0.8f) << "saved, the new volume stays";
}
