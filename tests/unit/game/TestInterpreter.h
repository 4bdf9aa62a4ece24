#ifndef TESTS_UNIT_GAME_TESTINTERPRETER_H
#define TESTS_UNIT_GAME_TESTINTERPRETER_H

#include "corvane/lua/CLuaVM.h"

#include <lua.hpp>

namespace test {

//! An interpreter as the game's, on a state closed at the end (the interpreter leaves its own
//! open, which the leak checker would report).
class CTestInterpreter {
public:
  CTestInterpreter() = default;
  CTestInterpreter(const CTestInterpreter&) = delete;
  CTestInterpreter& operator=(const CTestInterpreter&) = delete;
  ~CTestInterpreter() { lua_close(_state); }

  cvn::CLuaVM& vm() { return _vm; }

private:
  lua_State* _state = cvn::CLuaVM::createState();
  cvn::CLuaVM _vm{_state};
};

} // namespace test

#endif
