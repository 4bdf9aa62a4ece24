#ifndef GUI_IGUICONSOLE_H
#define GUI_IGUICONSOLE_H

#include <irrlicht.h>

namespace irr {
namespace gui {

//! The in-game command console: a history list, an entry line and command buttons over a
//! translucent background. A confirmed command is passed up as an edit-box-enter event
//! whose caller is the console; getText() then holds the command.
class IGUIConsole : public IGUIElement {
public:
  IGUIConsole(IGUIEnvironment* environment, core::rect<s32> rectangle, IGUIElement* parent, s32 id);

  bool OnEvent(const SEvent& event) override;
  void draw() override;
  //! The entry line's text.
  const wchar_t* getText() const override;

  //! Recalls history entry index into the entry line; an index past the end is ignored.
  virtual void selectHistoryEntry(u32 index);
  virtual void setCommandText(const wchar_t* text);
  //! Appends the entry line to the history and empties it.
  virtual void pushCommandToHistory();

  IGUIConsole* setBackgroundColor(video::SColor color);
  //! Adds a button captioned name whose click runs code. Always true.
  bool addCommand(const wchar_t* name, const wchar_t* code);

  IGUIEditBox* getEditBox() const { return _editBox; }
  IGUIListBox* getHistoryList() const { return _historyList; }
  const core::array<IGUIButton*>& getCommandButtons() const { return _commandButtons; }
  s32 getHistoryIndex() const { return _historyIndex; }

private:
  //! Whether element is this console or lies inside it.
  bool contains(IGUIElement* element) const;
  //! Passes event up as an edit-box-enter from the console.
  bool emitCommand(const SEvent& event);

  s32 _historyIndex;
  IGUIEditBox* _editBox;
  core::array<IGUIButton*> _commandButtons;
  IGUIListBox* _historyList;
  video::SColor _backgroundColor;
};

} // namespace gui
} // namespace irr

#endif
