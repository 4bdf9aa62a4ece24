#ifndef IVROMEL_TESTS_UNIT_GAMEPLAY_GAMEPLAYFIXTURES_H
#define IVROMEL_TESTS_UNIT_GAMEPLAY_GAMEPLAYFIXTURES_H

#include "CEnemyFleet.h"
#include "states/CDummyPlayState.h"
#include "support/EngineFixtures.h"
#include "support/EngineProbe.h"
#include "support/StateInput.h"

#include <sstream>
#include <string>

namespace test {

inline std::string addressText(const void* pointer) {
  std::ostringstream text;
  text << pointer;
  return text.str();
}

//! The started null engine on a 1024 x 768 screen, its start-up records forgotten.
class GameplayEngineTest : public StartedNullEngineTest {
protected:
  GameplayEngineTest() { ScreenSize.set(1024, 768); }
  void SetUp() override {
    StartedNullEngineTest::SetUp();
    clearLog();
  }
};

//! That engine with the test level pushed and loaded, as the main menu's Play does.
class LevelTest : public GameplayEngineTest {
protected:
  void SetUp() override {
    GameplayEngineTest::SetUp();
    _level = new CDummyPlayState();
    _engine->pushState(_level);
    _engine->processPending();
    ASSERT_EQ(_engine->getTopState(), _level);
    clearLog();
  }

  IFleet& fleet() { return *_level->getFleet(); }
  CUserInput input() { return CUserInput(_device); }
  //! The level's scene's root node.
  irr::scene::ISceneNode* levelRoot() { return _level->getSceneManager()->getRootSceneNode(); }

  CDummyPlayState* _level = nullptr;
};

} // namespace test

#endif
