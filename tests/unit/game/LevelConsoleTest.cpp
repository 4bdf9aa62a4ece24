// The console's player functions in the game's level: what changes the craft changes the combat
// the level plays, not only the engine's player beside it.
#include "game/level/CGameRun.h"
#include "GameLevelFixture.h"
#include "script/CScriptConsole.h"
#include "script/ScriptBindings.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

namespace {

class LevelConsoleTest : public test::GameLevelTest {
protected:
  void SetUp() override {
    test::GameLevelTest::SetUp();
    // As the game does at start-up.
    registerScriptBindings(_engine->getInterpreter());
  }
  bool type(const std::string& line) { return _engine->getScriptConsole()->runLine(line); }
  const SCombatPlayer& combatPlayer() const { return _level->getCombat().player(); }
  //! Turrets in the craft's lane that take a life in a few shots.
  void playDeadlyLevel() {
    _levels.write("1.lua", test::turretLevel("Doom", {{-6.f, -110.f}, {0.f, -110.f}, {6.f, -110.f}},
                                             "life = 500, score = 1, interval = 0.2, range = 100, damage = 60"));
    ASSERT_NE(play(), nullptr);
  }
};

TEST_F(LevelConsoleTest, RespawnWhileTheCraftIsDownBringsItBackIntoTheCombatAtOnce) {
  playDeadlyLevel();
  ASSERT_TRUE(runUntil([this] { return _level->getPhase() == CLevelState::PlayerDown; }, 10000));
  ASSERT_FALSE(combatPlayer().InPlay);
  const irr::s32 lives = _level->getRun().Lives;

  ASSERT_TRUE(type("player.respawn()"));
  EXPECT_EQ(_level->getPhase(), CLevelState::Playing) << "no wait for the level's own respawn";
  EXPECT_TRUE(combatPlayer().InPlay);
  EXPECT_EQ(combatPlayer().Life, CLevelState::PlayerLife);
  EXPECT_TRUE(_level->isShielded());
  EXPECT_TRUE(_level->getPlayer().getWalkyrieNode()->isVisible());
  EXPECT_EQ(_level->getRun().Lives, lives) << "a respawn gives no life back";

  // The combat plays on from there: the turrets hit the craft again, and Lua reads the life it has.
  ASSERT_TRUE(runUntil([this] { return combatPlayer().Life < CLevelState::PlayerLife; }, 10000));
  frame();
  EXPECT_EQ(_level->getPlayer().getLife(), combatPlayer().Life);
}

TEST_F(LevelConsoleTest, RespawnInPlayRestoresTheCombatsCraftWhereItStarts) {
  playDeadlyLevel();
  ASSERT_TRUE(
      runUntil([this] { return combatPlayer().Life < CLevelState::PlayerLife && !_level->isShielded(); }, 10000));
  _level->getCombat().player().Position.X += 7.f;
  ASSERT_TRUE(type("player.respawn()"));
  EXPECT_EQ(combatPlayer().Life, CLevelState::PlayerLife);
  EXPECT_EQ(combatPlayer().Position, CCombat::StartPosition);
  EXPECT_TRUE(_level->isShielded());
  EXPECT_EQ(_level->getPlayer().getLife(), CLevelState::PlayerLife) << "the engine's player follows";
}

TEST_F(LevelConsoleTest, RespawnOnceTheGameIsLostIsRefused) {
  playDeadlyLevel();
  ASSERT_TRUE(runUntil([this] { return _level->getPhase() == CLevelState::Lost; }, 40000));
  clearLog();
  EXPECT_FALSE(type("player.respawn()"));
  EXPECT_EQ(_level->getPhase(), CLevelState::Lost);
  EXPECT_FALSE(combatPlayer().InPlay);
  const std::vector<std::string> logged = texts();
  EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const std::string& text) {
    return text.find("the level is over") != std::string::npos;
  })) << ::testing::PrintToString(logged);
}

} // namespace
