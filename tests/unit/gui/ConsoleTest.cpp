/*
 * Tests the in-game console as a GUI element on a null device: its history, entry line, command
 * buttons, output pane and drawing. Mouse and key events are posted as a user would cause them,
 * and CGuiEventRecorder, set as the device's receiver, keeps the GUI events that come out of the
 * environment. A command leaves the console as an EGET_EDITBOX_ENTER event with the console itself
 * as caller, and its text is read from that caller. For the drawing cases CRecordingSkin replaces
 * the environment's skin, so that the order and the rectangles of drawing calls can be compared.
 */
#include "corvane/logging/ELogLevel.h"
#include "gui/IGUIConsole.h"
#include "support/DeviceFixtures.h"

#include <gmock/gmock.h>
#include <IGUIButton.h>
#include <IGUIEditBox.h>
#include <IGUIFont.h>
#include <IGUIListBox.h>
#include <IGUISkin.h>
#include <IGUISpriteBank.h>

#include <string>
#include <vector>

namespace {

using namespace irr;
using gui::IGUIConsole;

// What the engine's receiver sees of a GUI event.
struct SGuiEvent {
  gui::EGUI_EVENT_TYPE Type;
  gui::IGUIElement* Caller;
  // -1 when the event has no caller.
  s32 CallerId;
  // A copy taken while the event is handled, so later changes to the caller's text do not alter
  // it.
  std::wstring CallerText;
};

class CGuiEventRecorder : public IEventReceiver {
public:
  // Returning false leaves each event unhandled, so that mouse events posted to the device go on
  // to the GUI after passing here. A missing caller or a null text is stored as an empty string,
  // because a std::wstring must not be built from null.
  bool OnEvent(const SEvent& event) override {
    if (event.EventType == EET_GUI_EVENT) {
      gui::IGUIElement* caller = event.GUIEvent.Caller;
      Events.push_back({event.GUIEvent.EventType, caller, caller ? caller->getID() : -1,
                        caller && caller->getText() ? caller->getText() : L""});
    }
    return false;
  }
  // Returns copies in the order of arrival, so they stay valid when Events is cleared.
  std::vector<SGuiEvent> of(gui::EGUI_EVENT_TYPE type) const {
    std::vector<SGuiEvent> found;
    for (const SGuiEvent& e : Events)
      if (e.Type == type)
        found.push_back(e);
    return found;
  }
  std::vector<SGuiEvent> Events;
};

// A skin that draws through the default skin and remembers every drawing call.
struct SDrawCall {
  std::string What;
  gui::IGUIElement* Element;
  video::SColor Color;
  core::rect<s32> Rect;
  // All four values are -1 when the call came without a clipping rectangle.
  core::rect<s32> Clip;
};

class CRecordingSkin : public gui::IGUISkin {
public:
  // Holds a reference of its own: the environment drops the old skin when this one is set, and the
  // getters below still need it.
  explicit CRecordingSkin(gui::IGUISkin* skin) : _skin(skin) { _skin->grab(); }
  ~CRecordingSkin() override { _skin->drop(); }

  std::vector<SDrawCall> Calls;

  // Colours, sizes, fonts and icons are passed on to the wrapped skin, so elements find the same
  // values as before the exchange.
  video::SColor getColor(gui::EGUI_DEFAULT_COLOR c) const override { return _skin->getColor(c); }
  void setColor(gui::EGUI_DEFAULT_COLOR w, video::SColor c) override { _skin->setColor(w, c); }
  s32 getSize(gui::EGUI_DEFAULT_SIZE s) const override { return _skin->getSize(s); }
  const wchar_t* getDefaultText(gui::EGUI_DEFAULT_TEXT t) const override { return _skin->getDefaultText(t); }
  void setDefaultText(gui::EGUI_DEFAULT_TEXT w, const wchar_t* t) override { _skin->setDefaultText(w, t); }
  void setSize(gui::EGUI_DEFAULT_SIZE w, s32 s) override { _skin->setSize(w, s); }
  gui::IGUIFont* getFont(gui::EGUI_DEFAULT_FONT w) const override { return _skin->getFont(w); }
  void setFont(gui::IGUIFont* f, gui::EGUI_DEFAULT_FONT w) override { _skin->setFont(f, w); }
  gui::IGUISpriteBank* getSpriteBank() const override { return _skin->getSpriteBank(); }
  void setSpriteBank(gui::IGUISpriteBank* b) override { _skin->setSpriteBank(b); }
  u32 getIcon(gui::EGUI_DEFAULT_ICON i) const override { return _skin->getIcon(i); }
  void setIcon(gui::EGUI_DEFAULT_ICON i, u32 n) override { _skin->setIcon(i, n); }

  // The drawing methods from here on stop at the record and do not call the wrapped skin. Those
  // without a single colour of their own store 0.
  void draw3DButtonPaneStandard(gui::IGUIElement* e, const core::rect<s32>& r, const core::rect<s32>* c) override {
    record("button", e, 0, r, c);
  }
  void draw3DButtonPanePressed(gui::IGUIElement* e, const core::rect<s32>& r, const core::rect<s32>* c) override {
    record("button pressed", e, 0, r, c);
  }
  void draw3DSunkenPane(gui::IGUIElement* e, video::SColor bg, bool, bool, const core::rect<s32>& r,
                        const core::rect<s32>* c) override {
    record("sunken", e, bg, r, c);
  }
  core::rect<s32> draw3DWindowBackground(gui::IGUIElement* e, bool, video::SColor, const core::rect<s32>& r,
                                         const core::rect<s32>* c, core::rect<s32>*) override {
    record("window", e, 0, r, c);
    // Gives back the whole rectangle as the client area and leaves the last argument untouched.
    return r;
  }
  void draw3DMenuPane(gui::IGUIElement* e, const core::rect<s32>& r, const core::rect<s32>* c) override {
    record("menu", e, 0, r, c);
  }
  void draw3DToolBar(gui::IGUIElement* e, const core::rect<s32>& r, const core::rect<s32>* c) override {
    record("toolbar", e, 0, r, c);
  }
  void draw3DTabButton(gui::IGUIElement* e, bool, const core::rect<s32>& r, const core::rect<s32>* c,
                       gui::EGUI_ALIGNMENT) override {
    record("tab", e, 0, r, c);
  }
  void draw3DTabBody(gui::IGUIElement* e, bool, bool, const core::rect<s32>& r, const core::rect<s32>* c, s32,
                     gui::EGUI_ALIGNMENT) override {
    record("tab body", e, 0, r, c);
  }
  void drawIcon(gui::IGUIElement* e, gui::EGUI_DEFAULT_ICON, const core::position2di p, u32, u32, bool,
                const core::rect<s32>* c) override {
    // An icon comes with a point and no size, so it is kept as an empty rectangle at that point.
    record("icon", e, 0, core::rect<s32>(p, p), c);
  }
  void draw2DRectangle(gui::IGUIElement* e, const video::SColor& color, const core::rect<s32>& r,
                       const core::rect<s32>* c) override {
    record("rectangle", e, color, r, c);
  }

private:
  void record(const char* what, gui::IGUIElement* e, video::SColor color, const core::rect<s32>& r,
              const core::rect<s32>* c) {
    Calls.push_back({what, e, color, r, c ? *c : core::rect<s32>(-1, -1, -1, -1)});
  }
  gui::IGUISkin* _skin;
};

class ConsoleTest : public test::NullDeviceTest {
protected:
  void SetUp() override {
    NullDeviceTest::SetUp();
    _device->setEventReceiver(&_receiver);
    // Built as the engine builds its console.
    _console = new IGUIConsole(_gui, core::rect<s32>(0, 0, 800, 100), _gui->getRootGUIElement(), 1);
    // The root element took its own reference when the console was created as its child. Giving up
    // the one from new leaves the parent as owner, and _console stays valid as long as it remains
    // in the tree.
    _console->drop();
    _console->setVisible(false);
    _console->setBackgroundColor(video::SColor(100, 100, 100, 100));
    _console->addCommand(L"Test", L"print('Test reussi')");
    _console->setVisible(true);
    _gui->getRootGUIElement()->bringToFront(_console);
  }
  void TearDown() override {
    // Detached first, so that nothing sent while the device is torn down reaches the recorder.
    _device->setEventReceiver(nullptr);
    NullDeviceTest::TearDown();
  }

  void mouse(EMOUSE_INPUT_EVENT what, s32 x, s32 y) {
    SEvent e;
    e.EventType = EET_MOUSE_INPUT_EVENT;
    e.MouseInput.Event = what;
    e.MouseInput.X = x;
    e.MouseInput.Y = y;
    e.MouseInput.Wheel = 0.f;
    e.MouseInput.Shift = false;
    e.MouseInput.Control = false;
    // The left button counts as held during the press only; for the move and the release the state
    // is 0.
    e.MouseInput.ButtonStates = what == EMIE_LMOUSE_PRESSED_DOWN ? EMBSM_LEFT : 0;
    // Goes through the device, so the recorder sees the event before the GUI does. key() posts
    // straight to the GUI environment instead, to get at its return value.
    _device->postEventFromUser(e);
  }
  // The press moves the focus, and a button reports its click on the release, so both are needed
  // at the same point.
  void click(s32 x, s32 y) {
    mouse(EMIE_MOUSE_MOVED, x, y);
    mouse(EMIE_LMOUSE_PRESSED_DOWN, x, y);
    mouse(EMIE_LMOUSE_LEFT_UP, x, y);
  }
  //! Posts a key through the GUI environment; returns whether some element consumed it.
  bool key(EKEY_CODE code, bool down = true, wchar_t ch = 0) {
    SEvent e;
    e.EventType = EET_KEY_INPUT_EVENT;
    e.KeyInput.Key = code;
    e.KeyInput.Char = ch;
    e.KeyInput.PressedDown = down;
    e.KeyInput.Shift = false;
    e.KeyInput.Control = false;
    return _gui->postEventFromUser(e);
  }
  // Every character uses the same key code, as the edit box takes its text from Char. For "x=1" it
  // gets three presses carrying x, = and 1.
  void type(const std::wstring& text) {
    for (wchar_t c : text) {
      key(KEY_KEY_A, true, c);
      key(KEY_KEY_A, false, c);
    }
  }
  std::wstring entry() const { return _console->getEditBox()->getText(); }

  CGuiEventRecorder _receiver;
  IGUIConsole* _console = nullptr;
};

TEST_F(ConsoleTest, BuildsHistoryEntryLineAndCommandButton) {
  EXPECT_EQ(_console->getType(), gui::EGUIET_ELEMENT);
  gui::IGUIListBox* history = _console->getHistoryList();
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(history->getParent(), _console);
  // The history is 200 high in a console of 100, and the entry line (50 to 70) and the buttons (70
  // to 100) lie over it. This is why the tests click at y 60 for the entry line and at y 85 for a
  // button.
  EXPECT_EQ(history->getRelativePosition(), core::rect<s32>(0, 0, 800, 200));
  ASSERT_EQ(history->getItemCount(), 1u);
  // The history shows the label of the command, while its code is kept as the button's tooltip.
  EXPECT_STREQ(history->getListItem(0), L"Test");
  EXPECT_EQ(_console->getEditBox()->getParent(), _console);
  EXPECT_EQ(_console->getEditBox()->getRelativePosition(), core::rect<s32>(0, 50, 800, 70));
  EXPECT_EQ(entry(), L"Console");
  // -1 means that no entry has been recalled yet.
  EXPECT_EQ(_console->getHistoryIndex(), -1);
  ASSERT_EQ(_console->getCommandButtons().size(), 1u);
  gui::IGUIButton* button = _console->getCommandButtons()[0];
  EXPECT_EQ(button->getParent(), _console);
  EXPECT_EQ(button->getRelativePosition(), core::rect<s32>(0, 70, 100, 100));
  EXPECT_STREQ(button->getText(), L"Test");
  EXPECT_EQ(button->getToolTipText(), L"print('Test reussi')");
}

TEST_F(ConsoleTest, TestButtonSendsItsCodeAsTheConsolesCommand) {
  click(50, 85);

  EXPECT_EQ(entry(), L"print('Test reussi')");
  // The receiver gets the command through the caller's getText(), so the console must return the
  // code and not a caption.
  EXPECT_STREQ(_console->getText(), L"print('Test reussi')");
  const std::vector<SGuiEvent> entered = _receiver.of(gui::EGET_EDITBOX_ENTER);
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0].Caller, _console);
  EXPECT_EQ(entered[0].CallerId, 1);
  EXPECT_EQ(entered[0].CallerText, L"print('Test reussi')");
  // The console consumes the button's own event and sends the enter event in its place.
  EXPECT_TRUE(_receiver.of(gui::EGET_BUTTON_CLICKED).empty()) << "the click itself stays inside the console";
}

TEST_F(ConsoleTest, LaterCommandButtonCoversTheEarlierOne) {
  _console->addCommand(L"Other", L"print(2)");
  ASSERT_EQ(_console->getCommandButtons().size(), 2u);
  EXPECT_EQ(_console->getCommandButtons()[1]->getRelativePosition(),
            _console->getCommandButtons()[0]->getRelativePosition());

  // Both buttons fill the same rectangle, and the one added last is on top and takes the click.
  click(50, 85);
  EXPECT_EQ(entry(), L"print(2)");
  ASSERT_EQ(_receiver.of(gui::EGET_EDITBOX_ENTER).size(), 1u);
}

TEST_F(ConsoleTest, EnterInTheEntryLineSendsTheTypedCommand) {
  click(10, 60); // focus the entry line
  // Without this the typed text would be added to the "Console" that the entry line starts with.
  _console->setCommandText(L"");
  type(L"x=1");
  EXPECT_TRUE(key(KEY_RETURN));

  const std::vector<SGuiEvent> entered = _receiver.of(gui::EGET_EDITBOX_ENTER);
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0].Caller, _console);
  EXPECT_EQ(entered[0].CallerText, L"x=1");
  // Still just the "Test" from SetUp(); adding a sent command takes a call of
  // pushCommandToHistory().
  EXPECT_EQ(_console->getHistoryList()->getItemCount(), 1u) << "the console does not store commands itself";
}

TEST_F(ConsoleTest, UpAndDownKeysWalkTheHistory) {
  click(10, 60);
  const wchar_t* const console = L"Console";
  // One key press with the entry text, history index and log record expected after it. The steps
  // build on each other: the index goes from -1 to 0 and then stays there, since "Test" is the
  // single entry.
  struct SStep {
    EKEY_CODE Key;
    const wchar_t* Entry;
    s32 Index;
    const char* Record;
  } steps[] = {
      {KEY_UP, console, -1, "previousCommand"}, // nothing before the start
      {KEY_DOWN, L"Test", 0, "next console command"},
      {KEY_DOWN, L"Test", 0, "next console command"}, // already at the last entry
      {KEY_UP, L"Test", 0, "previousCommand"},        // already at the first entry
  };
  for (const SStep& s : steps) {
    SCOPED_TRACE(s.Record);
    // Cleared per step, so that each press must log exactly one record, even when the index does
    // not move.
    clearLog();
    EXPECT_TRUE(key(s.Key));
    EXPECT_EQ(entry(), s.Entry);
    EXPECT_EQ(_console->getHistoryIndex(), s.Index);
    EXPECT_EQ(texts(cvn::Notice), std::vector<std::string>{s.Record});
  }
  EXPECT_EQ(_console->getHistoryList()->getSelected(), 0);

  // The recalled text leaves the cursor at its end.
  type(L"!");
  EXPECT_EQ(entry(), L"Test!");

  // Replaces the edited "Test!". After both pushes the history holds "Test", "one" and "two" at 0
  // to 2, and the index stands at 3, one past the last, so that the first key up finds "two" and
  // the second "one".
  _console->setCommandText(L"one");
  _console->pushCommandToHistory();
  _console->setCommandText(L"two");
  _console->pushCommandToHistory();
  // Pushing also empties the entry line.
  EXPECT_EQ(entry(), L"");
  EXPECT_EQ(_console->getHistoryIndex(), 3);
  EXPECT_TRUE(key(KEY_UP));
  EXPECT_EQ(entry(), L"two");
  EXPECT_EQ(_console->getHistoryIndex(), 2);
  EXPECT_TRUE(key(KEY_UP));
  EXPECT_EQ(entry(), L"one");
  EXPECT_EQ(_console->getHistoryList()->getSelected(), 1);
}

TEST_F(ConsoleTest, KeysReachingTheConsoleAreConsumedOnPressOnly) {
  // Puts the focus on the console itself and not on its entry line, so the keys come to its own
  // handler. It consumes the press of Q without typing it and lets releases through, and neither Q
  // nor the release of the up key changes the entry or logs anything.
  _gui->setFocus(_console);
  EXPECT_TRUE(key(KEY_KEY_Q, true, L'q'));
  EXPECT_FALSE(key(KEY_KEY_Q, false, L'q'));
  EXPECT_FALSE(key(KEY_UP, false));
  EXPECT_EQ(entry(), L"Console");
  EXPECT_TRUE(records().empty());
}

TEST_F(ConsoleTest, ClickingTheSelectedHistoryEntryAgainRecallsIt) {
  _console->setCommandText(L"one");
  _console->pushCommandToHistory();
  // The history shows above the entry line; its second item sits just below the first.
  const s32 itemHeight = _gui->getSkin()->getFont()->getDimension(L"A").Height + 4;
  const s32 y = itemHeight + itemHeight / 2;
  // The list is still without a selected second row, so this click makes the selection; the same
  // click again is what recalls the entry.
  click(10, y);
  ASSERT_EQ(_console->getHistoryList()->getSelected(), 1);
  // Empty because pushing "one" cleared the line.
  EXPECT_EQ(entry(), L"") << "a first click only selects";
  click(10, y);
  EXPECT_EQ(entry(), L"one");
  EXPECT_EQ(_console->getHistoryIndex(), 1);
  // The focus moves to the entry line, so the recalled command can be edited or sent at once.
  EXPECT_EQ(_gui->getFocus(), _console->getEditBox());
}

TEST_F(ConsoleTest, EventsFromOutsideTheConsolePassThroughUnchanged) {
  // A tooltip that would pass for a command, on a button that is not the console's. Parent 0 puts
  // it under the root element.
  gui::IGUIButton* outside = _gui->addButton(core::rect<s32>(0, 200, 50, 230), 0, 7, L"x", L"os.exit()");
  gui::IGUIEditBox* otherBox = _gui->addEditBox(L"y", core::rect<s32>(0, 240, 50, 260), true, 0, 8);
  for (gui::IGUIElement* caller : {static_cast<gui::IGUIElement*>(outside), static_cast<gui::IGUIElement*>(otherBox)}) {
    SEvent e;
    e.EventType = EET_GUI_EVENT;
    e.GUIEvent.Caller = caller;
    e.GUIEvent.Element = 0;
    // These are the two event types the console acts on for its own children, so only the caller
    // tells them apart.
    e.GUIEvent.EventType = caller == outside ? gui::EGET_BUTTON_CLICKED : gui::EGET_EDITBOX_ENTER;
    _receiver.Events.clear();
    // Handed to the console directly, as these callers are not below it and their events would not
    // come its way.
    _console->OnEvent(e);
    ASSERT_EQ(_receiver.Events.size(), 1u);
    EXPECT_EQ(_receiver.Events[0].Type, e.GUIEvent.EventType);
    EXPECT_EQ(_receiver.Events[0].Caller, caller);
  }
  // Neither the button's tooltip nor the box's text has been taken as a command.
  EXPECT_EQ(entry(), L"Console");
}

TEST_F(ConsoleTest, DrawsBackgroundThenChildrenAndNothingWhenHidden) {
  // A second button in the same place, so that the drawing order of the two can be checked as
  // well.
  _console->addCommand(L"Other", L"print(2)");
  CRecordingSkin* skin = new CRecordingSkin(_gui->getSkin());
  _gui->setSkin(skin);
  // setSkin() took a reference, so the environment now keeps the skin alive and the pointer can
  // still be used while it is set.
  skin->drop();

  _console->setVisible(false);
  _console->draw();
  EXPECT_TRUE(skin->Calls.empty());

  _console->setVisible(true);
  _console->draw();
  ASSERT_FALSE(skin->Calls.empty());
  // The console draws its own background before any child; the reference stays valid because
  // nothing is drawn after this.
  const SDrawCall& background = skin->Calls[0];
  EXPECT_EQ(background.What, "rectangle");
  EXPECT_EQ(background.Element, _console);
  EXPECT_EQ(background.Color, video::SColor(100, 100, 100, 100));
  EXPECT_EQ(background.Rect, _console->getAbsolutePosition());
  EXPECT_EQ(background.Clip, _console->getAbsoluteClippingRect());

  // Joins calls in a row for the same element, as one element may draw several parts: A, A, B
  // becomes A, B. An element drawn again later would appear twice and fail the comparison.
  std::vector<gui::IGUIElement*> drawn;
  for (size_t i = 1; i < skin->Calls.size(); ++i)
    if (drawn.empty() || drawn.back() != skin->Calls[i].Element)
      drawn.push_back(skin->Calls[i].Element);
  EXPECT_EQ(drawn,
            (std::vector<gui::IGUIElement*>{_console->getHistoryList(), _console->getEditBox(),
                                            _console->getCommandButtons()[0], _console->getCommandButtons()[1]}));
}

TEST_F(ConsoleTest, OutputPaneAppearsBelowTheConsoleWithItsFirstLine) {
  // The pane is made when there is output to show, so a console without output has none.
  EXPECT_EQ(_console->getOutputList(), nullptr) << "no pane, no change to the console's own children";
  _console->addOutput(L"> 1+1", gui::EGCL_COMMAND);
  _console->addOutput(L"2", gui::EGCL_RESULT);
  gui::IGUIListBox* pane = _console->getOutputList();
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(pane->isVisible());
  // Starts at 100, where the console ends, and is as wide as the console.
  EXPECT_EQ(pane->getAbsolutePosition(), core::rect<s32>(0, 100, 800, 300));
  EXPECT_EQ(pane->getAbsoluteClippingRect(), pane->getAbsolutePosition()) << "not clipped by the console";
  ASSERT_EQ(pane->getItemCount(), 2u);
  // Commands and results are told apart by their text colour.
  EXPECT_NE(pane->getItemOverrideColor(0, gui::EGUI_LBC_TEXT), pane->getItemOverrideColor(1, gui::EGUI_LBC_TEXT));
  EXPECT_EQ(_console->getHistoryList()->getItemCount(), 1u) << "output is not history";

  CRecordingSkin* skin = new CRecordingSkin(_gui->getSkin());
  _gui->setSkin(skin);
  skin->drop();
  _console->draw();
  // Call 0 is the console's background, so call 1 must exist before it is read as the pane's.
  ASSERT_GE(skin->Calls.size(), 2u);
  EXPECT_EQ(skin->Calls[1].What, "rectangle");
  EXPECT_EQ(skin->Calls[1].Rect, pane->getAbsolutePosition()) << "the pane's own background";
}

TEST_F(ConsoleTest, OutputPaneKeepsTheRecentLines) {
  const u32 kept = IGUIConsole::OutputLinesKept;
  const u32 trimmed = IGUIConsole::OutputLinesTrimmed;
  // Shown as they come, the list grows up to its limit and then drops the older lines.
  for (u32 i = 0; i < trimmed + 5; ++i) {
    _console->addOutput(core::stringw(i).c_str(), gui::EGCL_PRINTED);
    // addOutput() just queues a line; asking for the list moves the queue into it. Doing so after
    // each line makes the list itself grow to its limit.
    _console->getOutputList();
  }
  gui::IGUIListBox* pane = _console->getOutputList();
  EXPECT_EQ(pane->getItemCount(), kept + 5);
  EXPECT_EQ(core::stringw(pane->getListItem(0)), core::stringw(trimmed - kept));
  EXPECT_EQ(core::stringw(pane->getListItem(kept + 4)), core::stringw(trimmed + 4));
  // Lines of one kind must keep their colour when older ones are removed above them.
  EXPECT_EQ(pane->getItemOverrideColor(0, gui::EGUI_LBC_TEXT),
            pane->getItemOverrideColor(kept + 4, gui::EGUI_LBC_TEXT));

  // Many lines between two looks: only the newest ones are ever built.
  for (u32 i = 0; i < 5000; ++i)
    _console->addOutput(core::stringw(i).c_str(), gui::EGCL_RESULT);
  // Read through the old pointer, because getOutputList() would bring the waiting lines in.
  EXPECT_EQ(pane->getItemCount(), kept + 5) << "nothing reaches the list before it is drawn";
  _console->draw();
  // More lines waited than are kept, so the earlier content is gone, the 5 extra lines included,
  // and the list holds 5000 - kept to 4999.
  EXPECT_EQ(pane->getItemCount(), kept);
  EXPECT_EQ(core::stringw(pane->getListItem(0)), core::stringw(5000 - kept));
  EXPECT_EQ(core::stringw(pane->getListItem(kept - 1)), core::stringw(4999));
}

} // namespace
