#ifndef IVROMEL_CORVANE_LUA_CLUAVM_H
#define IVROMEL_CORVANE_LUA_CLUAVM_H

#include "corvane/lua/IInterpreter.h"

#include <lua.hpp>
#include <luabind/object.hpp>
#include <luabind/scope.hpp>

#include <cstddef>
#include <sstream>
#include <string>
#include <typeinfo>

namespace audio {
struct SAudioParameters;
}

namespace cvn {

//! Wraps one Lua 5.2 state with luabind opened on it. Script failures never
//! throw: they make the operation return false and leave their text in the
//! error log (see errors()).
class CLuaVM : public IInterpreter {
public:
  //! Works on the given state, or on a new one from createState() when null,
  //! and installs onLuaPanic as its panic function. The state is not closed
  //! on destruction.
  explicit CLuaVM(lua_State* state = nullptr);
  ~CLuaVM() override;

  //! Runs the chunk on top of the stack in protected mode, without arguments
  //! or results, with luaErrorHandler as message handler. The stack is left
  //! as it stood below the chunk, also on failure. With nothing on the stack
  //! it fails without running anything.
  virtual bool execute();
  //! Like execute, but leaves every value the chunk returns on the stack, in
  //! place of the chunk, and tells how many there are.
  bool executeForResults(int& resultCount);

  //! Compiles code (source text only) and leaves the chunk on the stack; on
  //! failure the stack is left as it was.
  bool loadString(const char* code);
  //! Compiles "return " + code, named as loadString names code, and leaves the
  //! chunk on the stack. A failure reports nothing and leaves the stack as it was.
  bool loadExpression(const char* code);
  //! Compiles a file (mode as for luaL_loadfilex) and leaves the chunk on the stack.
  bool loadFile(const char* path, const char* mode);
  //! Loads a file of source text (mode "t") and runs it.
  bool runFile(const char* path);

  //! Appends the text of a Lua status code to the error log.
  void reportError(int status);
  //! Appends the string on top of the stack to message; true when message is then non-empty.
  bool appendStackTopMessage(std::string& message);
  //! Describes the value on top of the stack and the function at level 1.
  bool describeError(std::string& out);

  void getGlobals(luabind::object& out);
  //! Registers the scope into the global table.
  bool registerScope(luabind::scope scope);
  //! Closes the current state and works on a fresh one from now on.
  lua_State* reopenState();

  //! Looks up the luabind class records of irr::SIrrlichtCreationParameters
  //! and of the audio parameters and logs them. TAudioParameters must be
  //! complete where this is called.
  template <class TAudioParameters = audio::SAudioParameters> bool inspectClassReps() {
    return inspectClassReps(typeid(TAudioParameters));
  }
  bool inspectClassReps(const std::type_info& audioParameters);

  //! Everything reported so far, up to the latest ErrorLogLimit bytes: once the
  //! log would grow past that, its oldest texts go.
  std::string errors() const { return _errors; }
  static constexpr std::size_t ErrorLogLimit = std::size_t(64) << 10;
  //! What the latest load or run added to the error log (empty after a success).
  const std::string& lastError() const { return _lastError; }
  //! Lua's own message for the latest failure, with its location: the
  //! compiler's message, the value the chunk raised as tostring writes it,
  //! "not enough memory"; empty after a success.
  const std::string& lastMessage() const { return _lastMessage; }

  lua_State* getState() const { return _luaState; }

  //! A new state with the standard libraries and luabind opened.
  static lua_State* createState();
  //! Message handler: replaces the error by a description of the handler's stack.
  static int onLuaError(lua_State* state);
  //! Logs and throws std::runtime_error("Lua PANIC").
  static int onLuaPanic(lua_State* state);
  //! Prints the whole stack to standard output.
  static void dumpStack(lua_State* state);

  //! The text of the value at index as tostring gives it, computed in
  //! protected mode: false (and a note of what went wrong in text) when the
  //! value's __tostring fails. The stack is left as it was.
  static bool safeToString(lua_State* state, int index, std::string& text);

private:
  static int logNewIndex(lua_State* state);
  bool protectedCall(int wantedResults, int& resultCount);
  void appendError(const std::string& text);

  lua_State* _luaState;
  std::string _errors;
  std::string _lastError;
  std::string _lastMessage;
};

//! The message handler that execute() installs; none when null.
extern lua_CFunction luaErrorHandler;

} // namespace cvn

#endif
