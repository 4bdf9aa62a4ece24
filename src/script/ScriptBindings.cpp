#include "script/ScriptBindings.h"

#include "corvane/lua/CLuaVM.h"
#include "script/LEngine.h"

void registerScriptBindings(cvn::CLuaVM& interpreter) { interpreter.registerScope(engineBindings()); }
