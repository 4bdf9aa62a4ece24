#ifndef IVROMEL_SCRIPT_SCRIPTBINDINGS_H
#define IVROMEL_SCRIPT_SCRIPTBINDINGS_H

namespace cvn {
class CLuaVM;
}

//! Registers every engine binding with the interpreter: the one place where
//! a new area of the Lua API is added.
void registerScriptBindings(cvn::CLuaVM& interpreter);

#endif
