/*
 * Starts an engine in Created mode with its debug flags cleared.
 */
#include "IGameEngine.h"

IGameEngine::IGameEngine() : _interpreter(nullptr), _mode(Created), _debugFlags() {}
