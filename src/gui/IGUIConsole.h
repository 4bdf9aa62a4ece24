#ifndef IVROMEL_GUI_IGUICONSOLE_H
#define IVROMEL_GUI_IGUICONSOLE_H

#include <IGUIElement.h>
#include <irrArray.h>
#include <SColor.h>

#include <cstddef>
#include <string>
#include <vector>

namespace irr {
namespace gui {

class IGUIButton;
class IGUIEditBox;
class IGUIListBox;

//! What a line of the console's output pane is: the echo of a command, what a
//! command printed, the value of an expression, a failure.
enum EGUI_CONSOLE_LINE { EGCL_COMMAND = 0, EGCL_PRINTED, EGCL_RESULT, EGCL_FAILURE, EGCL_COUNT };

//! The in-game command console: a history list, an entry line and command buttons over a
//! translucent background. A confirmed command is passed up as an edit-box-enter event
//! whose caller is the console; getText() then holds the command.
class IGUIConsole : public IGUIElement {
public:
  IGUIConsole(IGUIEnvironment* environment, core::rect<s32> rectangle, IGUIElement* parent, s32 id);
  ~IGUIConsole() override;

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

  //! Adds a line at the bottom of the output pane, a list below the console that
  //! appears with its first line, scrolls to its newest line and scrolls back
  //! with Page Up and Page Down. The history and its recall are not touched.
  void addOutput(const wchar_t* text, EGUI_CONSOLE_LINE kind);
  //! The same for prefix followed by the first length characters of text.
  void addOutput(const wchar_t* prefix, const wchar_t* text, std::size_t length, EGUI_CONSOLE_LINE kind);
  //! Moves the output pane's view by pages (negative: towards older lines).
  void scrollOutputPages(s32 pages);
  //! Null until the first line of output. Lines reach the list when it is
  //! drawn or asked for, so that those that would scroll out of it before
  //! being seen cost nothing.
  IGUIListBox* getOutputList();

  //! Gives the keyboard focus to the entry line and remembers where it was. An
  //! entry line still holding its first text has it selected, so that typing
  //! replaces it.
  void takeFocus();
  //! Gives the focus back to where takeFocus found it, when that element is
  //! still on screen; otherwise the focus leaves the console.
  void releaseFocus();
  //! Whether the keyboard focus is on the console or inside it.
  bool hasFocus() const;

  //! Lines the output pane keeps at least; older ones go once it holds OutputLinesTrimmed.
  static constexpr u32 OutputLinesKept = 300;
  static constexpr u32 OutputLinesTrimmed = 4 * OutputLinesKept;
  static constexpr s32 OutputHeight = 200;

  IGUIEditBox* getEditBox() const { return _editBox; }
  IGUIListBox* getHistoryList() const { return _historyList; }
  const core::array<IGUIButton*>& getCommandButtons() const { return _commandButtons; }
  s32 getHistoryIndex() const { return _historyIndex; }

private:
  //! Whether element is this console or lies inside it.
  bool contains(IGUIElement* element) const;
  //! Passes event up as an edit-box-enter from the console.
  bool emitCommand(const SEvent& event);
  void createOutputList();
  void scrollOutputToEnd();
  void keepRecentOutput();
  void showPendingOutput();

  s32 _historyIndex;
  IGUIEditBox* _editBox;
  core::array<IGUIButton*> _commandButtons;
  IGUIListBox* _historyList;
  video::SColor _backgroundColor;
  IGUIListBox* _outputList;
  struct SPendingLine {
    std::wstring Text;
    EGUI_CONSOLE_LINE Kind;
  };
  //! Lines not yet in the list: a ring of OutputLinesKept slots, the oldest at
  //! _pendingFirst, whose strings keep their room from one line to the next.
  std::vector<SPendingLine> _pendingOutput;
  u32 _pendingFirst;
  u32 _pendingCount;
  //! Where the focus was before takeFocus; held by a reference.
  IGUIElement* _focusBefore;
};

} // namespace gui
} // namespace irr

#endif
