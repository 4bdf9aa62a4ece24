/*
 * Loads Lua chunks, runs them in protected mode and turns failures into text. A successful load
 * leaves its function on top of the stack and running consumes it, so nothing may be pushed in
 * between. A failure of either is reported while its error value is still on top, and popped
 * afterwards. The message handler replaces the raised value with a description of the stack, so it
 * hands the original text to protectedCall through two thread-local variables: the error log gets
 * the description, _lastMessage the text as raised.
 */
#include "corvane/lua/CLuaVM.h"

#include "corvane/logging/ELogLevel.h"
#include "corvane/logging/Logger.h"

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/luabind.hpp>
#include <SIrrCreationParameters.h>

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace cvn {

// Read at every run, so it can be exchanged between runs; with null, chunks run without a handler
// and errors arrive as they were raised.
lua_CFunction luaErrorHandler = &CLuaVM::onLuaError;

namespace {

//! The value onLuaError was called for, as text.
thread_local std::string raisedMessage;
// Tells a raisedMessage of this run from one left by an earlier run, or from a run whose handler
// was another function.
thread_local bool handlerRan = false;

} // namespace

// A state passed in is used as it is: only one made here gets the standard libraries and luabind
// opened. The panic function is set on both.
CLuaVM::CLuaVM(lua_State* state) : _luaState(state ? state : createState()) { lua_atpanic(_luaState, &onLuaPanic); }

CLuaVM::~CLuaVM() = default;

bool CLuaVM::execute() {
  int resultCount = 0;
  return protectedCall(0, resultCount);
}

bool CLuaVM::executeForResults(int& resultCount) { return protectedCall(LUA_MULTRET, resultCount); }

// Runs the function on top of the stack without arguments. On success its results take its place;
// on failure nothing of the call stays on the stack and resultCount is 0.
bool CLuaVM::protectedCall(int wantedResults, int& resultCount) {
  _lastError.clear();
  _lastMessage.clear();
  resultCount = 0;
  const int chunk = lua_gettop(_luaState);
  if (chunk == 0) {
    // The handler would go to index 0, which is no index, and run as the chunk.
    appendError("execute: nothing to run, no chunk is loaded");
    return false;
  }
  if (!lua_checkstack(_luaState, 2)) {
    appendError("execute: no room left on the Lua stack");
    return false;
  }
  int handlerIndex = 0;
  if (luaErrorHandler) {
    handlerIndex = chunk;
    lua_pushcclosure(_luaState, luaErrorHandler, 0);
    // The handler has to lie below the function, since the call removes the function and its
    // arguments: a chunk at 3 moves to 4 and the handler takes 3.
    lua_insert(_luaState, handlerIndex);
  }
  handlerRan = false;
  const int status = lua_pcallk(_luaState, 0, wantedResults, handlerIndex, 0, nullptr);
  if (handlerIndex != 0)
    lua_remove(_luaState, handlerIndex);
  if (status == LUA_OK) {
    // With the chunk once at 3 and two results, they now lie at 3 and 4, and 4 - (3 - 1) = 2.
    // Values below the chunk are not counted.
    resultCount = lua_gettop(_luaState) - (chunk - 1);
    return true;
  }
  reportError(status);
  // The value on the stack is the handler's description by now, so the text it saved replaces what
  // reportError took from there.
  if (status == LUA_ERRRUN && handlerRan)
    _lastMessage = raisedMessage;
  lua_pop(_luaState, 1);
  return false;
}

bool CLuaVM::loadString(const char* code) {
  _lastError.clear();
  _lastMessage.clear();
  // Mode "t" refuses precompiled chunks. The code is also the chunk's name, so that Lua's messages
  // quote it.
  const int status = luaL_loadbufferx(_luaState, code, std::strlen(code), code, "t");
  if (status == LUA_OK)
    return true;
  reportError(status);
  appendError(std::string("Error while luaL_loadstring( ") + code + ")");
  lua_pop(_luaState, 1);
  return false;
}

namespace {

//! Hands Lua "return " and then the code, without joining them first.
struct SExpressionPieces {
  const char* Code;
  int Next;
};

// Lua calls this until it gets null or a size of 0. For "1+2" it receives 7 bytes, then 3, then
// the end, and compiles "return 1+2".
const char* readExpression(lua_State*, void* data, std::size_t* size) {
  SExpressionPieces* pieces = static_cast<SExpressionPieces*>(data);
  static const char prefix[] = "return ";
  switch (pieces->Next++) {
  case 0:
    *size = sizeof prefix - 1;
    return prefix;
  case 1:
    *size = std::strlen(pieces->Code);
    return pieces->Code;
  default:
    *size = 0;
    return nullptr;
  }
}

} // namespace

// Tries code as an expression, leaving a function that returns its value. A failure leaves the
// error texts untouched, so a caller can go on to load a statement such as "x = 1", which does not
// compile behind "return ".
bool CLuaVM::loadExpression(const char* code) {
  SExpressionPieces pieces{code, 0};
  if (lua_load(_luaState, &readExpression, &pieces, code, nullptr) == LUA_OK)
    return true;
  lua_pop(_luaState, 1);
  return false;
}

bool CLuaVM::loadFile(const char* path, const char* mode) {
  _lastError.clear();
  _lastMessage.clear();
  const int status = luaL_loadfilex(_luaState, path, mode);
  if (status == LUA_OK)
    return true;
  reportError(status);
  appendError(std::string("Error while luaL_loadfilex( ") + path + ")");
  lua_pop(_luaState, 1);
  return false;
}

// The file must be source text, and the chunk's results are discarded.
bool CLuaVM::runFile(const char* path) { return loadFile(path, "t") && execute(); }

// Adds to the running log and to the text of the latest operation. Only the log is bounded: past
// ErrorLogLimit its oldest bytes go, which may cut a message in two.
void CLuaVM::appendError(const std::string& text) {
  _errors += text;
  // Trimmed to half the limit, so that the log is not moved for every text once full.
  if (_errors.size() > ErrorLogLimit)
    _errors.erase(0, _errors.size() - ErrorLogLimit / 2);
  _lastError += text;
}

// Expects the error value on top of the stack and leaves it there for the caller to pop. It sets
// _lastMessage to the bare error and adds the status text to the log.
void CLuaVM::reportError(int status) {
  switch (status) {
  case LUA_ERRMEM:
    // A fixed text, so that reporting a lack of memory does not ask Lua to convert anything.
    _lastMessage = "not enough memory";
    break;
  case LUA_ERRERR:
    _lastMessage = "error in error handling";
    break;
  default:
    _lastMessage.clear();
    if (lua_gettop(_luaState) > 0)
      safeToString(_luaState, -1, _lastMessage);
    break;
  }
  std::string message;
  switch (status) {
  case LUA_OK:
  case LUA_YIELD:
    return;
  case LUA_ERRRUN:
    message = "LUA_ERRRUN: Runtime error.";
    break;
  case LUA_ERRSYNTAX:
    message = "LUA_ERRSYNTAX: Syntax error during pre-compilation";
    break;
  case LUA_ERRMEM:
    message = "LUA_ERRMEM: Memory allocation error";
    break;
  case LUA_ERRERR:
    message = "LUA_ERRERR: error while running error handler";
    break;
  case LUA_ERRFILE:
    message = "LUA_ERRFILE: Could not find file";
    break;
  default:
    message = "Unhandled lua error";
    break;
  }
  // For the other statuses the log holds the status text alone; the detail of a file that could
  // not be opened is in _lastMessage.
  if (status == LUA_ERRRUN || status == LUA_ERRSYNTAX)
    appendStackTopMessage(message);
  appendError(message);
}

bool CLuaVM::appendStackTopMessage(std::string& message) {
  if (lua_gettop(_luaState) > 0) {
    // A value without a string form (a table raised as error) adds nothing.
    if (const char* text = lua_tolstring(_luaState, -1, nullptr))
      message += text;
  }
  return !message.empty();
}

// Meant to be called from a C function that Lua called: level 0 is that function, level 1 the one
// that called it, whose position is described. The error value is expected on top of the stack.
bool CLuaVM::describeError(std::string& out) {
  lua_Debug ar;
  if (lua_getstack(_luaState, 1, &ar) != 1) {
    out = "Could not retrieve item from stack at level [1]. Dump stack... ";
    dumpStack(_luaState);
    return false;
  }
  if (lua_getinfo(_luaState, "Sln", &ar) == 0) {
    out = "Couldn't retrieve info from stack";
    return false;
  }

  std::ostringstream text;
  // Lua marks the source of a chunk loaded from a file with a leading '@'; otherwise the source is
  // usually the code itself.
  if (ar.source && ar.source[0] == '@')
    text << "Line [" << ar.currentline << "] of file ";
  else
    text << "In code \n";
  text << ar.short_src << "\nDescription of the problem:\t"
       << "\n";
  std::string error;
  if (lua_gettop(_luaState) > 0 && safeToString(_luaState, -1, error)) {
    text << error;
    if (ar.name)
      text << "(" << ar.namewhat << " " << ar.name << ")";
    else
      text << "d.name == 0";
  } else {
    Logger::log(Error) << "Lua error:";
  }
  out = text.str();
  return true;
}

void CLuaVM::getGlobals(luabind::object& out) { out = luabind::globals(_luaState); }

bool CLuaVM::registerScope(luabind::scope scope) {
  luabind::module(_luaState)[scope];
  return true;
}

// Everything tied to the old state ends with it: luabind objects, CLuaLimits and CLuaOutput must
// be destroyed before this call, and scopes registered again after it.
lua_State* CLuaVM::reopenState() {
  if (_luaState)
    lua_close(_luaState);
  _luaState = createState();
  // Without it an error outside a protected call would abort the process.
  lua_atpanic(_luaState, &onLuaPanic);
  return _luaState;
}

// Logs what luabind knows of two registered classes, then hooks the metatable of the first. Both
// must be registered, or it returns false before the metatable is touched.
bool CLuaVM::inspectClassReps(const std::type_info& audioParameters) {
  luabind::detail::class_registry* registry = luabind::detail::class_registry::get_registry(_luaState);
  luabind::detail::class_rep* creationParameters =
      registry->find_class(luabind::type_id(typeid(irr::SIrrlichtCreationParameters)));
  luabind::detail::class_rep* audioRep = registry->find_class(luabind::type_id(audioParameters));

  if (!creationParameters) {
    Logger::log(Warning) << "could not find a class rep for SIrrlichtCreationParameters";
    return false;
  }
  Logger::log(Notice) << "found rep for class '" << creationParameters->name() << "'";
  Logger::log(Notice) << "registry: cpp_class" << registry->cpp_class();
  Logger::log(Notice) << "registry: cpp_instance" << registry->cpp_instance();
  Logger::log(Notice) << "registry: lua_instance" << registry->lua_instance();
  Logger::log(Notice) << "registry: lua_class" << registry->lua_class();

  if (!audioRep)
    return false;
  Logger::log(Notice) << "found rep for class '" << audioRep->name() << "'";

  const int metatable = creationParameters->metatable_ref();
  Logger::log(Notice) << "class_rep: metatable_ref" << metatable;
  // The reference is an integer key of the registry, where the metatable itself is stored.
  lua_pushinteger(_luaState, metatable);
  lua_gettable(_luaState, LUA_REGISTRYINDEX);
  lua_pushstring(_luaState, "__newindex");
  lua_pushcclosure(_luaState, &logNewIndex, 0);
  // A raw set, so that no metamethod of the metatable's own metatable can step in.
  lua_rawset(_luaState, -3);
  lua_pop(_luaState, 1);
  return true;
}

int CLuaVM::logNewIndex(lua_State*) {
  Logger::log(Notice) << " NEW INDEX FUNCTION CALLED";
  // Nothing is stored, so an assignment that arrives here has no effect but the log line.
  return 0;
}

lua_State* CLuaVM::createState() {
  lua_State* state = luaL_newstate();
  luaL_openlibs(state);
  // Sets up the class registry that registerScope and inspectClassReps rely on.
  luabind::open(state);
  return state;
}

namespace {

// Lua calls may leave a C function by a long jump, past the destructors of
// whatever C++ objects it holds: the calls below that can fail run in
// protected mode instead, each in a function that holds none.
int pushToString(lua_State* state) {
  // May run a __tostring metamethod, that is, script code that can raise.
  luaL_tolstring(state, 1, nullptr);
  return 1;
}

int pushText(lua_State* state) {
  // The string travels as a bare address, so it must live until the protected call returns; it is
  // only read.
  const std::string* text = static_cast<const std::string*>(lua_touserdata(state, 1));
  lua_pushlstring(state, text->data(), text->size());
  return 1;
}

//! Pushes text; false (and nothing pushed) when Lua cannot make the string.
bool pushTextProtected(lua_State* state, const std::string& text) {
  if (!lua_checkstack(state, 2))
    return false;
  lua_pushcfunction(state, &pushText);
  lua_pushlightuserdata(state, const_cast<std::string*>(&text));
  if (lua_pcall(state, 1, 1, 0) == LUA_OK)
    return true;
  lua_pop(state, 1);
  return false;
}

//! What the handler writes of the value at index (Part of its stack description).
void describeValue(lua_State* state, int i, std::ostringstream& description) {
  // No case calls a metamethod or converts a value in place, so describing the stack neither runs
  // script code nor changes it.
  const int type = lua_type(state, i);
  description << "Level [" << i << "] of type [" << lua_typename(state, type) << "]";
  switch (type) {
  case LUA_TNIL:
    description << "Nil value";
    break;
  case LUA_TBOOLEAN:
    description << lua_toboolean(state, i);
    break;
  case LUA_TNUMBER:
    description << static_cast<double>(lua_tonumberx(state, i, nullptr));
    break;
  case LUA_TSTRING:
    description << lua_tolstring(state, i, nullptr);
    break;
  case LUA_TTABLE:
    description << "Table";
    break;
  case LUA_TTHREAD:
    description << "Thread";
    break;
  default:
    description << "Unhandled case ";
    break;
  }
  description << "\n";
}

//! What tostring gives for an integral number under 1e14 in magnitude, when
//! numbers have no metatable: the library's "%.14g" writes exactly its
//! digits. Such values are most of what the console shows, and printf is
//! most of the cost of showing them.
bool writeIntegral(lua_State* state, int index, std::string& text) {
  if (lua_type(state, index) != LUA_TNUMBER)
    return false;
  // A metatable shared by all numbers may have a __tostring, which must decide the text.
  if (lua_getmetatable(state, index)) {
    lua_pop(state, 1);
    return false;
  }
  const lua_Number value = lua_tonumberx(state, index, nullptr);
  // 42 gives "42", while 2.5 goes to the library, as does 1e14, which "%.14g" writes as "1e+14".
  // NaN fails the negated range test, and negative zero is turned away because the cast would lose
  // its sign.
  if (!(value > -1e14 && value < 1e14) || value != std::floor(value) || (value == 0 && std::signbit(value)))
    return false;
  char digits[24];
  const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value));
  text.assign(digits, written.ptr);
  return true;
}

} // namespace

// Leaves the stack as it was. When it returns false, text still holds a readable substitute in
// parentheses.
bool CLuaVM::safeToString(lua_State* state, int index, std::string& text) {
  // The pushes below would shift a relative index: -1 would come to mean the function just pushed.
  index = lua_absindex(state, index);
  if (writeIntegral(state, index, text))
    return true;
  // Needs no call, which a stopped run's hook would refuse.
  if (lua_type(state, index) == LUA_TSTRING) {
    std::size_t length = 0;
    const char* chars = lua_tolstring(state, index, &length);
    text.assign(chars, length);
    return true;
  }
  if (!lua_checkstack(state, 2)) {
    text = "(no room left on the Lua stack to write the value)";
    return false;
  }
  lua_pushcfunction(state, &pushToString);
  lua_pushvalue(state, index);
  const int status = lua_pcall(state, 1, 1, 0);
  if (status == LUA_OK) {
    std::size_t length = 0;
    const char* chars = lua_tolstring(state, -1, &length);
    text.assign(chars, length);
    lua_pop(state, 1);
    return true;
  }
  text = std::string("(a ") + luaL_typename(state, index) + " value that could not be written as text";
  // Only a string is added; an error value of another type might have no text or need a conversion
  // that can raise.
  if (lua_type(state, -1) == LUA_TSTRING)
    text += std::string(": ") + lua_tostring(state, -1);
  text += ")";
  lua_pop(state, 1);
  return false;
}

// Called by Lua at the point of the error with the raised value as its argument. What it returns
// becomes the error value of the protected call, so the text of the original is saved first.
int CLuaVM::onLuaError(lua_State* state) {
  Logger::log(Error) << "onLuaError called";

  std::string description;
  {
    std::ostringstream text;
    const int size = lua_gettop(state);
    if (size == 0)
      text << "Stack empty\n";
    else
      text << "Stack size (lua_gettop() value ) : [" << size << "]\n";
    for (int i = 1; i <= size; ++i)
      describeValue(state, i, text);
    description = text.str();
  }

  std::string error;
  if (lua_gettop(state) > 0)
    safeToString(state, -1, error);
  Logger::log(Error) << error;
  raisedMessage = error;
  handlerRan = true;

  // Should Lua have no memory left for the description, the error goes on as raised.
  if (!pushTextProtected(state, description)) {
    if (lua_gettop(state) > 0)
      lua_pushvalue(state, -1);
    else
      lua_pushnil(state);
  }
  return 1;
}

int CLuaVM::onLuaPanic(lua_State*) {
  Logger::log(Error) << "LUA PANIC"
                     << "tODO chercher erreur sur la stack";
  // Throwing leaves Lua for good; if this function returned, Lua would abort the process.
  throw std::runtime_error("Lua PANIC");
}

// Prints from the bottom of the stack to the top without changing a value: text is requested only
// for strings, as lua_tolstring would convert a number in place.
void CLuaVM::dumpStack(lua_State* state) {
  std::printf("\n======================\n");
  const int size = lua_gettop(state);
  if (size == 0)
    std::printf("Stack empty\n");
  else
    std::printf("Stack size (lua_gettop() value ) : [%d]\n", size);
  for (int i = 1; i <= size; ++i) {
    const int type = lua_type(state, i);
    std::printf("Type [%s] for level [%d]\t", lua_typename(state, type), i);
    switch (type) {
    case LUA_TNIL:
      std::printf("nil");
      break;
    case LUA_TBOOLEAN:
      std::printf(lua_toboolean(state, i) ? "true" : "false");
      break;
    case LUA_TLIGHTUSERDATA:
      std::printf("User data %" PRIxPTR, reinterpret_cast<std::uintptr_t>(lua_touserdata(state, i)));
      break;
    case LUA_TNUMBER: {
      int isNumber = 0;
      std::printf("Number [%g]", static_cast<double>(lua_tonumberx(state, i, &isNumber)));
      if (!isNumber)
        std::printf("Conversion failed");
      break;
    }
    case LUA_TSTRING:
      std::printf("\nString: [%s]", lua_tolstring(state, i, nullptr));
      break;
    case LUA_TTABLE:
      std::printf("Table");
      break;
    case LUA_TFUNCTION:
      std::printf("TODO display function name ?");
      break;
    case LUA_TTHREAD:
      std::printf("Thread");
      break;
    default:
      std::printf("\nUnhandled case of type [%s]", lua_typename(state, type));
      break;
    }
    std::printf("\n");
  }
}

} // namespace cvn
