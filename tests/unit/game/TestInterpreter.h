#ifndef IVROMEL_TESTS_UNIT_GAME_TESTINTERPRETER_H
#define IVROMEL_TESTS_UNIT_GAME_TESTINTERPRETER_H

#include "corvane/lua/CLuaLimits.h"
#include "corvane/lua/CLuaVM.h"

#include <lua.hpp>

#include <chrono>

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

//! For its life, the Lua budgets made in this process and in the children it forks read a
//! clock that moves on by step at every look: a script meets the limit it is written for
//! however fast the machine runs it.
class CSteppedBudgetClock {
public:
  explicit CSteppedBudgetClock(std::chrono::nanoseconds step) {
    cvn::CLuaLimits::setDefaultClock([step, looks = 0LL]() mutable { return step * looks++; });
  }
  ~CSteppedBudgetClock() { cvn::CLuaLimits::setDefaultClock({}); }
  CSteppedBudgetClock(const CSteppedBudgetClock&) = delete;
  CSteppedBudgetClock& operator=(const CSteppedBudgetClock&) = delete;
};

} // namespace test

#endif
