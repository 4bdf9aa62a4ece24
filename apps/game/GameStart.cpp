#include "GameStart.h"

#include "CGameEngine.h"
#include "corvane/text/Locale.h"
#include "InputNames.h"
#include "SEngineConfig.h"
#include "states/CMenuState.h"

IGameState* startGame() {
  cvn::useUtf8Locale();
  // The engine's default bindings are built from the key names.
  fillKeyNames();
  fillInputTypeNames();
  CGameEngine::getInstance().init(SEngineConfig());
  return new CMenuState;
}
