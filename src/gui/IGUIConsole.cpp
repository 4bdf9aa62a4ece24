/*
 * Runs a console element with an entry box, a history list, command buttons and an output pane
 * made on first use. Enter in the box or a click on a command button leaves through emitCommand as
 * an event whose caller is the console. Printed lines first wait in a ring of OutputLinesKept
 * slots and reach the list box together when the console is drawn, the list is asked for or the
 * pane is scrolled. takeFocus and releaseFocus share a counted reference to the element that had
 * the focus before.
 */
#include "gui/IGUIConsole.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"

#include <IGUIEditBox.h>
#include <IGUIEnvironment.h>
#include <IGUIListBox.h>
#include <IGUIScrollBar.h>
#include <IGUISkin.h>
#include <irrArray.h>
#include <irrString.h>
#include <rect.h>
#include <SColor.h>

#include <cwchar>

namespace irr {
namespace gui {

namespace {

// takeFocus compares the entry box with this text to tell whether the greeting is still in place.
const wchar_t* const FirstEntryText = L"Console";

//! Characters past which a waiting line's string gives its room back once shown.
const std::size_t LongLine = 256;

//! Darker than the console's own background: the pane lies over the game.
const video::SColor OutputBackground(190, 20, 22, 30);

// Indexed by a line's Kind, so the rows must follow the order of the enumeration.
const video::SColor OutputColours[EGCL_COUNT] = {
    video::SColor(255, 165, 170, 190), // the command
    video::SColor(255, 235, 235, 235), // printed
    video::SColor(255, 140, 225, 140), // a value
    video::SColor(255, 255, 120, 100), // a failure
};

//! The scroll bar that a list box makes for itself.
IGUIScrollBar* scrollBarOf(IGUIListBox* list) {
  for (IGUIElement* child : list->getChildren())
    if (child->getType() == EGUIET_SCROLL_BAR)
      return static_cast<IGUIScrollBar*>(child);
  return 0;
}

//! Whether element hangs in the environment's tree and is shown with all its parents.
bool isOnScreen(IGUIEnvironment* environment, IGUIElement* element) {
  // An element taken out of the tree runs out of parents before it meets the root, and so does a
  // null one at once; both give false.
  for (; element; element = element->getParent()) {
    if (element == environment->getRootGUIElement())
      return true;
    if (!element->isVisible())
      return false;
  }
  return false;
}

} // namespace

IGUIConsole::IGUIConsole(IGUIEnvironment* environment, core::rect<s32> rectangle, IGUIElement* parent, s32 id)
    : IGUIElement(EGUIET_ELEMENT, environment, parent, id, rectangle), _historyIndex(-1), _editBox(0), _historyList(0),
      _outputList(0), _pendingFirst(0), _pendingCount(0), _focusBefore(0) {
  const s32 w = rectangle.getWidth();
  const s32 h = rectangle.getHeight();

  _historyList = Environment->addListBox(core::rect<s32>(0, 0, w, 200), 0, -1, false);
  addChild(_historyList);
  _historyList->setAutoScrollEnabled(true);
  _historyList->addItem(L"Test");

  _editBox = Environment->addEditBox(FirstEntryText, core::rect<s32>(0, h - 50, w, h - 30), false, 0, -1);
  addChild(_editBox);
  _editBox->setDrawBorder(true);
  _editBox->setMultiLine(false);
  _editBox->setAutoScroll(true);
}

// Gives back the reference that takeFocus grabbed, in case releaseFocus was not called since.
IGUIConsole::~IGUIConsole() {
  if (_focusBefore)
    _focusBefore->drop();
}

IGUIConsole* IGUIConsole::setBackgroundColor(video::SColor color) {
  _backgroundColor = color;
  return this;
}

bool IGUIConsole::addCommand(const wchar_t* name, const wchar_t* code) {
  const s32 h = DesiredRect.getHeight();
  // The code travels as the button's tooltip text, from where OnEvent copies it into the entry box
  // on a click.
  _commandButtons.push_back(Environment->addButton(core::rect<s32>(0, h - 30, 100, h), this, -1, name, code));
  return true;
}

void IGUIConsole::selectHistoryEntry(u32 index) {
  // This also stops steps before the first entry: Up at index 0 passes -1, which as u32 is
  // 4294967295. A list box selection of -1 ends here in the same way.
  if (index >= _historyList->getItemCount())
    return;
  _editBox->setText(_historyList->getListItem(index));
  _historyList->setSelected(static_cast<s32>(index));

  // A made-up End key press puts the cursor behind the text, so that typing continues the entry.
  SEvent end;
  end.EventType = EET_KEY_INPUT_EVENT;
  end.KeyInput.Char = 0;
  end.KeyInput.Key = KEY_END;
  end.KeyInput.PressedDown = true;
  end.KeyInput.Shift = false;
  end.KeyInput.Control = false;
  _editBox->OnEvent(end);

  _historyIndex = static_cast<s32>(index);
}

void IGUIConsole::setCommandText(const wchar_t* text) { _editBox->setText(text); }

void IGUIConsole::pushCommandToHistory() {
  _historyList->addItem(_editBox->getText());
  _editBox->setText(L"");
  // One past the newest entry: with 3 entries the index is 3, so Up selects entry 2 and Down finds
  // nothing.
  _historyIndex = static_cast<s32>(_historyList->getItemCount());
}

const wchar_t* IGUIConsole::getText() const { return _editBox->getText(); }

void IGUIConsole::draw() {
  if (!IsVisible)
    return;
  // Must precede the drawing below, or lines added since the last frame would appear a frame late.
  showPendingOutput();
  if (IGUISkin* skin = Environment->getSkin()) {
    skin->draw2DRectangle(this, _backgroundColor, AbsoluteRect, &AbsoluteClippingRect);
    if (_outputList && _outputList->isVisible()) {
      const core::rect<s32> clip = _outputList->getAbsoluteClippingRect();
      skin->draw2DRectangle(this, OutputBackground, _outputList->getAbsolutePosition(), &clip);
    }
  }
  IGUIElement::draw();
}

void IGUIConsole::createOutputList() {
  const s32 w = DesiredRect.getWidth();
  const s32 h = DesiredRect.getHeight();
  _outputList = Environment->addListBox(core::rect<s32>(0, h, w, h + OutputHeight), this, -1, false);
  // The pane lies below the console's own rectangle.
  _outputList->setNotClipped(true);
  _outputList->setAutoScrollEnabled(false);
}

void IGUIConsole::addOutput(const wchar_t* text, EGUI_CONSOLE_LINE kind) {
  addOutput(L"", text ? text : L"", text ? std::wcslen(text) : 0, kind);
}

// The text needs no terminator, since length bounds it; the prefix does need one.
void IGUIConsole::addOutput(const wchar_t* prefix, const wchar_t* text, std::size_t length, EGUI_CONSOLE_LINE kind) {
  if (!_outputList)
    createOutputList();
  _outputList->setVisible(true);
  if (_pendingOutput.empty())
    _pendingOutput.resize(OutputLinesKept);
  SPendingLine* line;
  if (_pendingCount < OutputLinesKept) {
    // The slot after the newest waiting line, wrapping at the end. If the ring had 4 slots, with
    // first at 3 and 2 lines waiting, the next line would go to (3 + 2) % 4 = 1.
    line = &_pendingOutput[(_pendingFirst + _pendingCount) % OutputLinesKept];
    ++_pendingCount;
  } else {
    // The oldest waiting line gives way.
    line = &_pendingOutput[_pendingFirst];
    _pendingFirst = (_pendingFirst + 1) % OutputLinesKept;
  }
  // assign and append reuse the room the slot's string already has.
  line->Text.assign(prefix).append(text, length);
  // Keeps Kind a valid index into OutputColours.
  line->Kind = kind < EGCL_COUNT ? kind : EGCL_PRINTED;
}

// Null until the first addOutput call, which creates the list.
IGUIListBox* IGUIConsole::getOutputList() {
  showPendingOutput();
  return _outputList;
}

void IGUIConsole::showPendingOutput() {
  // Past this test the list exists, because addOutput creates it before it counts a line.
  if (_pendingCount == 0)
    return;
  // More waiting lines than the list keeps push every line it holds out.
  if (_pendingCount >= OutputLinesKept)
    _outputList->clear();
  for (u32 i = 0; i < _pendingCount; ++i) {
    SPendingLine& line = _pendingOutput[(_pendingFirst + i) % OutputLinesKept];
    // Trimming happens inside the loop, before each insertion, so one large batch cannot take the
    // list beyond OutputLinesTrimmed.
    if (_outputList->getItemCount() >= OutputLinesTrimmed)
      keepRecentOutput();
    const u32 index = _outputList->addItem(line.Text.c_str());
    _outputList->setItemOverrideColor(index, EGUI_LBC_TEXT, OutputColours[line.Kind]);
    _outputList->setItemOverrideColor(index, EGUI_LBC_TEXT_HIGHLIGHT, OutputColours[line.Kind]);
    // A long line's room is not kept for the short ones that follow.
    if (line.Text.capacity() > LongLine)
      std::wstring().swap(line.Text);
  }
  _pendingFirst = 0;
  _pendingCount = 0;
  scrollOutputToEnd();
}

// The list must hold at least OutputLinesKept items, or the unsigned subtraction below would wrap.
// Texts and colours are copied out first because clear() discards them, and the items are then
// added again from index 0, which keeps i valid for the colours.
void IGUIConsole::keepRecentOutput() {
  const u32 count = _outputList->getItemCount();
  core::array<core::stringw> texts;
  core::array<video::SColor> colours;
  for (u32 i = count - OutputLinesKept; i < count; ++i) {
    texts.push_back(_outputList->getListItem(i));
    colours.push_back(_outputList->getItemOverrideColor(i, EGUI_LBC_TEXT));
  }
  _outputList->clear();
  for (u32 i = 0; i < texts.size(); ++i) {
    _outputList->addItem(texts[i].c_str());
    _outputList->setItemOverrideColor(i, EGUI_LBC_TEXT, colours[i]);
    _outputList->setItemOverrideColor(i, EGUI_LBC_TEXT_HIGHLIGHT, colours[i]);
  }
}

void IGUIConsole::scrollOutputPages(s32 pages) {
  showPendingOutput();
  // A page is three quarters of the pane's height, so some lines stay in view across a step: a
  // height of 200 would move by 150. The clamp holds the position within the bar's range.
  if (IGUIScrollBar* bar = _outputList ? scrollBarOf(_outputList) : 0)
    bar->setPos(core::clamp(bar->getPos() + pages * (OutputHeight * 3) / 4, bar->getMin(), bar->getMax()));
}

void IGUIConsole::scrollOutputToEnd() {
  if (IGUIScrollBar* bar = scrollBarOf(_outputList))
    bar->setPos(bar->getMax());
}

void IGUIConsole::takeFocus() {
  IGUIElement* focus = Environment->getFocus();
  // Only focus from outside is remembered, so a second call while the console has the focus keeps
  // the element noted first. The new element is grabbed before the old one is dropped: if they are
  // the same, dropping first could destroy it.
  if (!contains(focus)) {
    if (focus)
      focus->grab();
    if (_focusBefore)
      _focusBefore->drop();
    _focusBefore = focus;
  }
  Environment->setFocus(_editBox);
  if (core::stringw(FirstEntryText) == _editBox->getText()) {
    // Ctrl+A selects the whole text; what is typed next replaces it.
    SEvent selectAll;
    selectAll.EventType = EET_KEY_INPUT_EVENT;
    selectAll.KeyInput.Char = L'a';
    selectAll.KeyInput.Key = KEY_KEY_A;
    selectAll.KeyInput.PressedDown = true;
    selectAll.KeyInput.Shift = false;
    selectAll.KeyInput.Control = true;
    _editBox->OnEvent(selectAll);
  }
}

void IGUIConsole::releaseFocus() {
  IGUIElement* before = _focusBefore;
  _focusBefore = 0;
  // If the focus has already gone elsewhere, it is left there. The reference keeps the earlier
  // element alive but not in the tree or visible, hence the isOnScreen test before it gets the
  // focus back.
  if (hasFocus()) {
    if (before && isOnScreen(Environment, before))
      Environment->setFocus(before);
    else
      Environment->removeFocus(Environment->getFocus());
  }
  // Dropped last, as this may be the reference that kept the element alive through the calls
  // above.
  if (before)
    before->drop();
}

bool IGUIConsole::hasFocus() const { return contains(Environment->getFocus()); }

bool IGUIConsole::contains(IGUIElement* element) const {
  for (; element; element = element->getParent())
    if (element == this)
      return true;
  return false;
}

// Calling the base class's OnEvent directly hands the event towards the parent without passing
// through this class's own handler again.
bool IGUIConsole::emitCommand(const SEvent& event) {
  SEvent command = event;
  command.EventType = EET_GUI_EVENT;
  command.GUIEvent.EventType = EGET_EDITBOX_ENTER;
  command.GUIEvent.Caller = this;
  return IGUIElement::OnEvent(command);
}

bool IGUIConsole::OnEvent(const SEvent& event) {
  if (event.EventType == EET_KEY_INPUT_EVENT) {
    if (!event.KeyInput.PressedDown)
      return false;
    if (event.KeyInput.Key == KEY_UP) {
      cvn::Logger::log(cvn::Notice) << "previousCommand";
      selectHistoryEntry(static_cast<u32>(_historyIndex - 1));
    } else if (event.KeyInput.Key == KEY_DOWN) {
      cvn::Logger::log(cvn::Notice) << "next console command";
      selectHistoryEntry(static_cast<u32>(_historyIndex + 1));
    } else if (event.KeyInput.Key == KEY_PRIOR) {
      scrollOutputPages(-1);
    } else if (event.KeyInput.Key == KEY_NEXT) {
      scrollOutputPages(1);
    }
    // Every key press that arrives here counts as handled, even one without an action, so it goes
    // no further up the tree.
    return true;
  }

  if (event.EventType == EET_GUI_EVENT) {
    IGUIElement* caller = event.GUIEvent.Caller;
    switch (event.GUIEvent.EventType) {
    case EGET_BUTTON_CLICKED:
      if (contains(caller)) {
        // Filling the entry box first makes a click look like a typed command: whoever receives
        // the event can read it with getText().
        _editBox->setText(caller->getToolTipText().c_str());
        return emitCommand(event);
      }
      break;
    case EGET_LISTBOX_SELECTED_AGAIN:
      if (caller == _historyList) {
        selectHistoryEntry(static_cast<u32>(_historyList->getSelected()));
        Environment->setFocus(_editBox);
      }
      return false;
    case EGET_EDITBOX_ENTER:
      if (caller == _editBox)
        return emitCommand(event);
      break;
    default:
      break;
    }
  }
  return IGUIElement::OnEvent(event);
}

} // namespace gui
} // namespace irr
