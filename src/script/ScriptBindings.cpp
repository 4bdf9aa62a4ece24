/*
 * Hands the engine and player binding scopes to the interpreter, one registerScope() call each.
 */
#include "script/ScriptBindings.h"

#include "corvane/lua/CLuaVM.h"
#include "script/LEngine.h"
#include "script/LPlayer.h"

void registerScriptBindings(cvn::CLuaVM& interpreter) {
  interpreter.registerScope(engineBindings());
  interpreter.registerScope(playerBindings());
}
