#ifndef IVROMEL_SCRIPT_CSCRIPTCONSOLE_H
#define IVROMEL_SCRIPT_CSCRIPTCONSOLE_H

#include "corvane/lua/CLuaLimits.h"
#include "corvane/lua/CLuaOutput.h"
#include "gui/IGUIConsole.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace cvn {
class CLuaVM;
}

//! Runs the console's command lines and script files in the engine's
//! interpreter, within a memory limit, a time budget and the sandbox of
//! CLuaLimits, and shows what they give in the console's output pane and in
//! the log: what they print, the value of an expression, a failure (on one
//! line in the pane, Lua's message with its location; in full in the log).
class CScriptConsole {
public:
  //! Takes over the interpreter's printed output. Without a console (null)
  //! everything goes to the log only.
  CScriptConsole(cvn::CLuaVM& interpreter, irr::gui::IGUIConsole* console);
  ~CScriptConsole();
  CScriptConsole(const CScriptConsole&) = delete;
  CScriptConsole& operator=(const CScriptConsole&) = delete;

  //! Runs one line as the standalone interpreter does: an expression shows its
  //! value, anything else runs as a statement (whose returned values are shown
  //! too). True when the line ran without failing.
  bool runLine(const std::string& line);
  //! The same for a line typed into the console; a character that is no valid
  //! code point is refused with a failure. The text is read before anything runs.
  bool runLine(const std::wstring& typed);
  bool runLine(const wchar_t* typed, std::size_t length);
  //! Runs a script file; a failure is logged with the file and the line.
  bool runFile(const std::string& path);

  cvn::CLuaLimits& getLimits() { return _limits; }
  void setCommandBudget(std::chrono::milliseconds budget) { _commandBudget = budget; }
  void setScriptBudget(std::chrono::milliseconds budget) { _scriptBudget = budget; }

  static constexpr std::size_t DefaultMemoryLimit = std::size_t(256) << 20;
  static constexpr std::chrono::milliseconds DefaultCommandBudget{1000};
  static constexpr std::chrono::milliseconds DefaultScriptBudget{5000};
  //! Output lines shown and logged per run; the rest is cut with one note.
  static constexpr unsigned MaxLinesPerRun = 1000;
  //! A longer line of output is broken there.
  static constexpr std::size_t MaxLineLength = 4096;

private:
  //! Runs line; typed is the text as typed, when it came from the console.
  bool run(const std::string& line, const wchar_t* typed, std::size_t typedLength);
  void write(const char* text, std::size_t length);
  void emitLine(const std::string& line);
  void flushOutput();
  //! The values on the stack from index first on, tab separated.
  void showResults(int first, int count);
  void showFailure(const std::string& logged, const std::string& shown);
  void show(const std::string& text, irr::gui::EGUI_CONSOLE_LINE kind);
  void show(const char* text, std::size_t length, irr::gui::EGUI_CONSOLE_LINE kind);
  void beginRun();
  //! A line on the memory limit when the latest failure was Lua running out of memory.
  std::string memoryNote() const;
  //! The latest failure as the console shows it: one line, Lua's message with its location.
  std::string shownFailure() const;

  cvn::CLuaVM& _interpreter;
  irr::gui::IGUIConsole* _console;
  cvn::CLuaLimits _limits;
  cvn::CLuaOutput _output;
  std::chrono::milliseconds _commandBudget;
  std::chrono::milliseconds _scriptBudget;
  //! Output not yet ended by a newline.
  std::string _pending;
  //! The UTF-8 text of the typed line being run.
  std::string _typedLine;
  //! The GUI text of the line being shown.
  std::wstring _screenText;
  //! The record of the values being shown, and the text of one of them.
  std::string _result;
  std::string _value;
  bool _inRun;
  unsigned _linesThisRun;
};

#endif
