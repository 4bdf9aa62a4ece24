/*
 * Stores the name and flags a derived state passes in, and takes the engine from its singleton so
 * that derived constructors can already use it.
 */
#include "states/IBasicGameState.h"

#include "CGameEngine.h"

IBasicGameState::IBasicGameState(const std::string& name, const bool& showCursor, const bool& drawGUI,
                                 const bool& draw3D, const bool& cloneSceneManager, const bool& fifthFlag)
    : _name(name), _engine(&CGameEngine::getInstance()), _cloneSceneManager(cloneSceneManager), _drawGUI(drawGUI),
      _draw3D(draw3D), _fifthFlag(fifthFlag), _showCursor(showCursor) {}

IBasicGameState::~IBasicGameState() = default;
