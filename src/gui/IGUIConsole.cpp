#include "gui/IGUIConsole.h"

#include "corvane/logging/Logger.h"

namespace irr {
namespace gui {

IGUIConsole::IGUIConsole(IGUIEnvironment* environment, core::rect<s32> rectangle, IGUIElement* parent, s32 id)
    : IGUIElement(EGUIET_ELEMENT, environment, parent, id, rectangle), _historyIndex(-1), _editBox(0), _historyList(0) {
  const s32 w = rectangle.getWidth();
  const s32 h = rectangle.getHeight();

  _historyList = Environment->addListBox(core::rect<s32>(0, 0, w, 200), 0, -1, false);
  addChild(_historyList);
  _historyList->setAutoScrollEnabled(true);
  _historyList->addItem(L"Test");

  _editBox = Environment->addEditBox(L"Console", core::rect<s32>(0, h - 50, w, h - 30), false, 0, -1);
  addChild(_editBox);
  _editBox->setDrawBorder(true);
  _editBox->setMultiLine(false);
  _editBox->setAutoScroll(true);
}

IGUIConsole* IGUIConsole::setBackgroundColor(video::SColor color) {
  _backgroundColor = color;
  return this;
}

bool IGUIConsole::addCommand(const wchar_t* name, const wchar_t* code) {
  const s32 h = DesiredRect.getHeight();
  _commandButtons.push_back(Environment->addButton(core::rect<s32>(0, h - 30, 100, h), this, -1, name, code));
  return true;
}

void IGUIConsole::selectHistoryEntry(u32 index) {
  if (index >= _historyList->getItemCount())
    return;
  _editBox->setText(_historyList->getListItem(index));
  _historyList->setSelected(static_cast<s32>(index));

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
  _historyIndex = static_cast<s32>(_historyList->getItemCount());
}

const wchar_t* IGUIConsole::getText() const { return _editBox->getText(); }

void IGUIConsole::draw() {
  if (!IsVisible)
    return;
  if (IGUISkin* skin = Environment->getSkin())
    skin->draw2DRectangle(this, _backgroundColor, AbsoluteRect, &AbsoluteClippingRect);
  IGUIElement::draw();
}

bool IGUIConsole::contains(IGUIElement* element) const {
  for (; element; element = element->getParent())
    if (element == this)
      return true;
  return false;
}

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
    }
    return true;
  }

  if (event.EventType == EET_GUI_EVENT) {
    IGUIElement* caller = event.GUIEvent.Caller;
    switch (event.GUIEvent.EventType) {
    case EGET_BUTTON_CLICKED:
      if (contains(caller)) {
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
