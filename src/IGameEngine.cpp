/*
 * Starts an engine in mode Created and destroys the interpreter here, where CLuaVM is a complete
 * type.
 */
#include "IGameEngine.h"

#include "corvane/lua/CLuaVM.h"

IGameEngine::IGameEngine() : _interpreter(new cvn::CLuaVM(nullptr)), _mode(Created), _debugFlags() {}

IGameEngine::~IGameEngine() = default;
