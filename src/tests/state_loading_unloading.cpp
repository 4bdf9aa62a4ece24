#include "CGameEngine.h"
#include "SEngineConfig.h"
#include "states/CMenuState.h"

#include <UnitTest++/UnitTest++.h>

// Starts the real engine with the default configuration and hands it a fresh
// main menu. No frame runs, so the push stays queued and the menu is never
// loaded. The failure lines print file:line: keep the TEST on line 13 and the
// check on line 23.
SUITE(TestStateLoading) {

  TEST(TestOptionsLoading) {
    CGameEngine& engine = CGameEngine::getInstance();
    SEngineConfig config;

    // Throws when no window or driver can be opened; the runner reports it.
    engine.init(config);

    CMenuState* state = new CMenuState;

    // Nothing of the menu exists before the state stack loads it.
    CHECK_EQUAL(state->isLoaded(), false);

    // The stack owns the menu from here on; no frame applies the push.
    engine.pushState(state);
  }

} // SUITE(TestStateLoading)
