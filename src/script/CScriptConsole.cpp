/*
 * Takes a command or a script file through one sequence: beginRun, a timed run with the failure
 * locator in place, flushOutput, then the failure if there was one, and _inRun cleared. Typed text
 * is first turned into UTF-8 and echoed, then tried as an expression and as a statement. What
 * scripts print arrives through write, which collects whole lines for emitLine, while values and
 * failures go to the log and to show directly. The file-level failedLine and failedWhere carry a
 * failure's place from the Lua error handler to the code that words the message.
 */
#include "script/CScriptConsole.h"

#include "corvane/data/DataChecks.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"
#include "corvane/lua/CLuaVM.h"
#include "corvane/lua/LuaSandbox.h"

#include <utf8.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

//! Why the script file must not run, or empty: a precompiled chunk (which
//! Lua would run unverified, and a damaged one can crash it), or bytes that
//! are no script text. Compiler errors are the interpreter's to report, with
//! their line, and a file that cannot be read too.
std::string scriptProblem(const std::string& path) {
  // A file that cannot be opened gives no bytes here and so counts as no problem, which leaves the
  // error to the interpreter's own attempt to read it.
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (cvn::isPrecompiledChunk(bytes.data(), bytes.size()))
    return "it is a precompiled chunk, only source text is run";
  if (bytes.empty())
    return std::string();
  const cvn::SDataCheck check = cvn::checkLuaScript(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  // The comparison covers the 16 characters of "does not compile", so whatever detail follows them
  // is ignored. Those files go on to the interpreter, and any other problem stops the script.
  if (check.sound() || check.Problem.compare(0, 16, "does not compile") == 0 || check.Problem == "empty")
    return std::string();
  return check.Problem;
}

// Script failures are located by the first Lua function on the failing stack;
// the interpreter's own handler then describes the error as usual.
lua_CFunction describingHandler = nullptr;
int failedLine = 0;

//! Where the failure was, as Lua writes a location ("chunk:line:"), or empty.
char failedWhere[LUA_IDSIZE + 24];

int locatingHandler(lua_State* state) {
  failedLine = 0;
  failedWhere[0] = 0;
  lua_Debug record;
  for (int level = 1; lua_getstack(state, level, &record); ++level)
    if (lua_getinfo(state, "Sl", &record) && record.currentline > 0) {
      failedLine = record.currentline;
      // short_src fills at most LUA_IDSIZE bytes with its ending zero, and the 24 extra bytes of
      // failedWhere hold the two colons and any int.
      std::snprintf(failedWhere, sizeof failedWhere, "%s:%d:", record.short_src, record.currentline);
      break;
    }
  return describingHandler(state);
}

//! Puts the locating handler in front of the interpreter's while it lives.
class CLocatedFailures {
public:
  CLocatedFailures() : _saved(cvn::luaErrorHandler) {
    // Cleared at the start because a compile error never reaches the handler and would otherwise
    // be given the place of an earlier failure. The values outlive this object, so shownFailure
    // can still read them.
    failedLine = 0;
    failedWhere[0] = 0;
    if (_saved) {
      describingHandler = _saved;
      cvn::luaErrorHandler = &locatingHandler;
    }
  }
  ~CLocatedFailures() { cvn::luaErrorHandler = _saved; }

private:
  lua_CFunction _saved;
};

//! The line number that a compiler message gives after its chunk name ("file:12: ..."), or 0; a
//! number too big for a line is none.
int lineInMessage(const std::string& message) {
  // Tries each colon in turn, since the chunk name may hold colons too: in "C:/a.lua:12: x" the
  // first is followed by no digit, and the second gives 12.
  for (std::string::size_type colon = message.find(':'); colon != std::string::npos;
       colon = message.find(':', colon + 1)) {
    std::string::size_type end = colon + 1;
    while (end < message.size() && std::isdigit(static_cast<unsigned char>(message[end])))
      ++end;
    int line = 0;
    if (end > colon + 1 && end < message.size() && message[end] == ':' &&
        std::from_chars(message.data() + colon + 1, message.data() + end, line).ec == std::errc())
      return line;
  }
  return 0;
}

//! GUI text of UTF-8 text; invalid sequences show as the replacement character.
void toScreenText(const char* text, std::size_t length, std::wstring& wide) {
  // Plain ASCII is copied in place. At the first other byte that copy is dropped and the whole
  // text converted again, by way of a repaired copy, because utf8to32 throws on invalid input.
  wide.resize(length);
  std::size_t i = 0;
  for (; i < length && static_cast<unsigned char>(text[i]) < 0x80; ++i)
    wide[i] = static_cast<wchar_t>(text[i]);
  if (i == length)
    return;
  std::string valid;
  utf8::replace_invalid(text, text + length, std::back_inserter(valid));
  wide.clear();
  utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(wide));
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

//! Whether the line surely is no expression, so that trying it as one would
//! only fail: it begins with a keyword that begins a statement, or holds an
//! assignment's "=" outside brackets, strings and comments. False when unsure.
bool isSurelyStatement(const std::string& line) {
  static const struct {
    const char* Name;
    std::size_t Length;
  } keywords[] = {{"local", 5}, {"for", 3},  {"while", 5}, {"if", 2},    {"repeat", 6},
                  {"do", 2},    {"goto", 4}, {"break", 5}, {"return", 6}};
  std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos)
    return false;
  // The character after the keyword must not continue a name: "for i" matches, "format(x)" does
  // not.
  for (const auto& keyword : keywords) {
    const std::size_t end = start + keyword.Length;
    if (end <= line.size() && line[start] == keyword.Name[0] &&
        std::memcmp(line.data() + start, keyword.Name, keyword.Length) == 0 &&
        (end == line.size() || !(std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')))
      return true;
  }
  // Counts open brackets, so that the "=" of a table field, as in f{a = 1}, is not taken for an
  // assignment.
  int depth = 0;
  for (std::size_t i = start; i < line.size(); ++i) {
    const char c = line[i];
    switch (c) {
    case '"':
    case '\'':
      // A quoted string, escapes included; unterminated: unsure.
      for (++i; i < line.size() && line[i] != c; ++i)
        if (line[i] == '\\')
          ++i;
      if (i >= line.size())
        return false;
      break;
    case '[':
      // Long brackets and long comments: unsure.
      if (i + 1 < line.size() && (line[i + 1] == '[' || line[i + 1] == '='))
        return false;
      ++depth;
      break;
    case '-':
      if (i + 1 < line.size() && line[i + 1] == '-')
        return false;
      break;
    case '(':
    case '{':
      ++depth;
      break;
    case ')':
    case '}':
    case ']':
      --depth;
      break;
    case '=':
      // Steps over both characters of "==", or the second would look like an assignment. The test
      // below does the same for "<=", ">=" and "~=", whose first character is already behind.
      if (i + 1 < line.size() && line[i + 1] == '=') {
        ++i;
        break;
      }
      if (i > 0 && (line[i - 1] == '<' || line[i - 1] == '>' || line[i - 1] == '~'))
        break;
      if (depth == 0)
        return true;
      break;
    default:
      break;
    }
  }
  return false;
}

bool isCodePoint(wchar_t c) {
  // Where wchar_t is signed, a negative value becomes a huge one here and fails the range test.
  // Surrogates are refused because utf32to8 throws on them.
  const unsigned long value = static_cast<unsigned long>(c);
  return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

} // namespace

// The output callback keeps this, so the object must stay at one address, and the interpreter is
// held by reference and must outlive it.
CScriptConsole::CScriptConsole(cvn::CLuaVM& interpreter, irr::gui::IGUIConsole* console)
    : _interpreter(interpreter), _console(console), _limits(interpreter.getState(), DefaultMemoryLimit),
      _output(interpreter.getState(), [this](const char* text, std::size_t length) { write(text, length); }),
      _commandBudget(DefaultCommandBudget), _scriptBudget(DefaultScriptBudget), _inRun(false), _linesThisRun(0) {}

CScriptConsole::~CScriptConsole() = default;

// Comes before the first line a run shows. Each return after it must set _inRun back to false, or
// later output without a newline would wait in _pending.
void CScriptConsole::beginRun() {
  _limits.resetEffects();
  _inRun = true;
  _linesThisRun = 0;
}

bool CScriptConsole::runLine(const std::wstring& typed) { return runLine(typed.data(), typed.size()); }

bool CScriptConsole::runLine(const wchar_t* typed, std::size_t length) {
  // Kept between commands, so that a command needs no new string once this one has grown.
  std::string nested;
  // A script may itself call runLine while a command runs; the nested call gets its own string, so
  // the text of the outer one is not overwritten.
  std::string& line = _inRun ? nested : _typedLine;
  line.resize(length);
  std::size_t ascii = 0;
  // The test for negative values matters where wchar_t is signed: such a character would otherwise
  // pass as ASCII.
  for (; ascii < length && typed[ascii] >= 0 && typed[ascii] < 0x80; ++ascii)
    line[ascii] = static_cast<char>(typed[ascii]);
  if (ascii == length)
    return run(line, typed, length);
  // Checks the rest before converting any of it, so a bad character is reported as a failure
  // instead of an exception from utf32to8.
  for (std::size_t i = ascii; i < length; ++i)
    if (!isCodePoint(typed[i])) {
      beginRun();
      show("> " + std::string("(a command that is not valid text)"), irr::gui::EGCL_COMMAND);
      showFailure("Console command failed: the command holds a character that is no valid code point",
                  "The command holds a character that is no valid code point: nothing was run.");
      _inRun = false;
      return false;
    }
  // Drops the unfilled tail before appending: for "a=é" the length goes from 3 to 2, then the two
  // bytes of "é" make it 4.
  line.resize(ascii);
  utf8::utf32to8(typed + ascii, typed + length, std::back_inserter(line));
  return run(line, typed, length);
}

bool CScriptConsole::runLine(const std::string& line) { return run(line, nullptr, 0); }

bool CScriptConsole::run(const std::string& line, const wchar_t* typed, std::size_t typedLength) {
  beginRun();
  if (_console) {
    // Text that came in as UTF-8 has no wide form yet, so the echo is made from it in _screenText.
    if (!typed) {
      toScreenText(line.data(), line.size(), _screenText);
      typed = _screenText.data();
      typedLength = _screenText.size();
    }
    _console->addOutput(L"> ", typed, typedLength, irr::gui::EGCL_COMMAND);
  }
  lua_State* state = _interpreter.getState();
  bool ran = false;
  int base = 0, results = 0;
  // Lua's loader knows a precompiled chunk by this first byte, so testing it here keeps such a
  // line from reaching the loader at all.
  if (!line.empty() && line[0] == LUA_SIGNATURE[0]) {
    showFailure("Console command failed: precompiled chunks are refused",
                "The console runs Lua text only, not precompiled chunks.");
    _inRun = false;
    return false;
  }
  {
    cvn::CTimedRun run(_limits, _commandBudget);
    CLocatedFailures located;
    // The stack height before loading: the results lie from base + 1 up, and setting the top back
    // to base removes them once they are shown.
    base = lua_gettop(state);
    // As the standalone interpreter does: an expression first, then a statement.
    const bool loaded = (!isSurelyStatement(line) && _interpreter.loadExpression(line.c_str())) ||
                        _interpreter.loadString(line.c_str());
    if (loaded)
      ran = _interpreter.executeForResults(results);
  }
  if (ran) {
    // A value's __tostring is the script's code too, with a budget of its own.
    cvn::CTimedRun display(_limits, _commandBudget);
    showResults(base + 1, results);
    lua_settop(state, base);
  }
  // Comes before the failure, so that text printed without a final newline appears ahead of the
  // error that followed it.
  flushOutput();
  if (!ran)
    showFailure("Console command failed: " + _interpreter.lastError() + memoryNote(), shownFailure());
  _inRun = false;
  return ran;
}

std::string CScriptConsole::shownFailure() const {
  // The shift by 20 turns bytes into MiB: the default limit, 256 << 20, reads as 256.
  if (_interpreter.lastError().compare(0, 10, "LUA_ERRMEM") == 0)
    return "not enough memory: scripts may hold up to " + std::to_string(_limits.getMemoryLimit() >> 20) + " MiB";
  std::string message = _interpreter.lastMessage();
  if (message.empty())
    return firstLine(_interpreter.lastError());
  // A bound function's exception, as luabind writes it: "std::type: 'text'".
  const std::string::size_type quote = message.find(": '");
  // Keeps only the quoted text: "std::runtime_error: 'bad name'" becomes "bad name". A space or
  // newline ahead of the quote means that the text before it is no plain type name, and the
  // message stays whole.
  if (message.compare(0, 5, "std::") == 0 && quote != std::string::npos && message.back() == '\'' &&
      message.find_first_of(" \n") > quote)
    message = message.substr(quote + 3, message.size() - quote - 4);
  // The C++ signatures of luabind's overloads stay in the log.
  message = firstLine(message);
  static const char candidates[] = ", candidates:";
  if (message.size() > sizeof candidates &&
      message.compare(message.size() - (sizeof candidates - 1), sizeof candidates - 1, candidates) == 0)
    message.resize(message.size() - (sizeof candidates - 1));
  // Errors raised by C functions carry no location: the failing line's.
  const std::string where = failedWhere;
  // Adds the place only when the message names no line itself, or the location would appear twice.
  if (!where.empty() && lineInMessage(message) == 0)
    message = where + " " + message;
  return message;
}

std::string CScriptConsole::memoryNote() const {
  if (_interpreter.lastError().compare(0, 10, "LUA_ERRMEM") != 0)
    return std::string();
  return "\nnot enough memory: scripts may hold up to " + std::to_string(_limits.getMemoryLimit() >> 20) + " MiB";
}

bool CScriptConsole::runFile(const std::string& path) {
  cvn::Logger::log(cvn::Notice) << "Running script " << path;
  // Checked before beginRun, so a refused script starts no run and leaves the line count alone.
  const std::string problem = scriptProblem(path);
  if (!problem.empty()) {
    const std::string failure = "Script " + path + " was not run: " + problem;
    showFailure(failure, failure);
    return false;
  }
  beginRun();
  bool ran = false;
  int line = 0;
  {
    cvn::CTimedRun run(_limits, _scriptBudget);
    CLocatedFailures located;
    ran = _interpreter.runFile(path.c_str());
    // The handler sets failedLine for errors raised while running; a compile error never gets
    // there, so its line is read from the message.
    line = failedLine ? failedLine : lineInMessage(_interpreter.lastError());
  }
  flushOutput();
  if (!ran) {
    const std::string where = line > 0 ? " failed at line " + std::to_string(line) + ": " : " failed: ";
    const std::string failure = "Script " + path + where + _interpreter.lastError() + memoryNote();
    std::string shown = shownFailure();
    // Lua's messages often begin with the file's name already; others, such as the one about
    // memory, get the script named in front.
    if (shown.compare(0, path.size(), path) != 0)
      shown = "Script " + path + " failed: " + shown;
    showFailure(failure, shown);
  }
  _inRun = false;
  return ran;
}

void CScriptConsole::showResults(int first, int count) {
  if (count <= 0)
    return;
  static const char prefix[] = "Lua result: ";
  lua_State* state = _interpreter.getState();
  // One string serves both outputs: the log gets it whole, the pane gets it without the prefix.
  // sizeof counts the ending zero, hence the - 1.
  _result.assign(prefix);
  for (int i = first; i < first + count; ++i) {
    cvn::CLuaVM::safeToString(state, i, _value);
    if (i > first)
      _result += '\t';
    _result += _value;
  }
  cvn::Logger::log(cvn::Notice) << _result;
  show(_result.data() + sizeof prefix - 1, _result.size() - (sizeof prefix - 1), irr::gui::EGCL_RESULT);
}

void CScriptConsole::showFailure(const std::string& logged, const std::string& shown) {
  cvn::Logger::log(cvn::Error) << logged;
  std::string::size_type start = 0;
  // The pane takes single lines, so the text is split at newlines and empty parts are skipped:
  // "a\n\nb" shows two lines. The log has the text in one piece.
  while (start < shown.size()) {
    std::string::size_type end = shown.find('\n', start);
    if (end == std::string::npos)
      end = shown.size();
    if (end > start)
      show(shown.substr(start, end - start), irr::gui::EGCL_FAILURE);
    start = end + 1;
  }
}

void CScriptConsole::show(const std::string& text, irr::gui::EGUI_CONSOLE_LINE kind) {
  show(text.data(), text.size(), kind);
}

void CScriptConsole::show(const char* text, std::size_t length, irr::gui::EGUI_CONSOLE_LINE kind) {
  if (!_console)
    return;
  // The limit counts UTF-8 bytes, not characters, and affects the pane only, as the callers log
  // the full text themselves.
  if (length > MaxLineLength) {
    const std::string cut = std::string(text, MaxLineLength) + "...";
    toScreenText(cut.data(), cut.size(), _screenText);
  } else {
    toScreenText(text, length, _screenText);
  }
  _console->addOutput(L"", _screenText.data(), _screenText.size(), kind);
}

void CScriptConsole::write(const char* text, std::size_t length) {
  const char* end = text + length;
  while (text < end) {
    // Text without a newline stays in _pending for the next call: "ab" and then "c\n" come out as
    // the one line "abc".
    const char* newline = static_cast<const char*>(std::memchr(text, '\n', end - text));
    const char* stop = newline ? newline : end;
    _pending.append(text, stop);
    if (_pending.size() >= MaxLineLength) {
      emitLine(_pending);
      _pending.clear();
    }
    if (newline) {
      emitLine(_pending);
      _pending.clear();
    }
    text = newline ? newline + 1 : end;
  }
  // Outside a run no later step would flush the rest, so it is shown at once.
  if (!_inRun)
    flushOutput();
}

void CScriptConsole::flushOutput() {
  if (_pending.empty())
    return;
  emitLine(_pending);
  _pending.clear();
}

void CScriptConsole::emitLine(const std::string& line) {
  if (_inRun && _linesThisRun >= MaxLinesPerRun) {
    if (_linesThisRun++ == MaxLinesPerRun) {
      cvn::Logger::log(cvn::Warning) << "Lua output cut after " << MaxLinesPerRun << " lines";
      show("(output cut after " + std::to_string(MaxLinesPerRun) + " lines)", irr::gui::EGCL_FAILURE);
    }
    return;
  }
  ++_linesThisRun;
  cvn::Logger::log(cvn::Notice) << "Lua output: " + line;
  show(line, irr::gui::EGCL_PRINTED);
}
