/*
 * Checks the player table of the Lua console against a real level state. Without a level in the
 * state stack its calls must fail with a message; once pushLevel() has put one there, they read
 * and change that level's player and the engine's craft. State changes are queued, so a frame has
 * to run between a push or pop and the check that depends on it.
 */
#include "entities/CWalkyrieYF19.h"
#include "states/CDummyPlayState.h"
#include "states/CIngamePauseState.h"
#include "support/ConsoleFixture.h"

#include <gmock/gmock.h>
#include <IAnimatedMeshSceneNode.h>

using testing::HasSubstr;

namespace {

class PlayerApiTest : public test::ConsoleEngineTest {
protected:
  //! Runs a line and gives the last line it showed.
  std::wstring run(const std::string& line) {
    _engine->getScriptConsole()->runLine(line);
    return outputTexts().back();
  }
  //! The test level over the probe, as the main menu's Play pushes it.
  CDummyPlayState* pushLevel() {
    // The pointer stays usable only while the level is in the engine's state stack; the tests hand
    // it over and do not delete it.
    CDummyPlayState* level = new CDummyPlayState();
    _engine->pushState(level);
    test::runFrame(*_engine);
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_EQ(_engine->getTopState(), level);
    return level;
  }
};

// The unnamed namespace keeps this type apart from the one of the same name in the engine tests.
struct SBadCall {
  const char* Name;
  const char* Line;
  const wchar_t* Shown;
};

class PlayerApiErrorTest : public PlayerApiTest, public testing::WithParamInterface<SBadCall> {};

TEST_P(PlayerApiErrorTest, WithoutALevelOrWithWrongArgumentsTheCallFails) {
  EXPECT_FALSE(_engine->getScriptConsole()->runLine(std::string(GetParam().Line)));
  std::wstring shown;
  for (const std::wstring& line : outputTexts())
    shown += line + L"\n";
  EXPECT_THAT(shown, HasSubstr(GetParam().Shown));
  EXPECT_EQ(lua_gettop(lua()), 0);
  EXPECT_TRUE(_engine->isRunning());
}

// No level is pushed for any case, so those with an argument also show that the argument list is
// checked before the level is looked for.
INSTANTIATE_TEST_SUITE_P(
    Calls, PlayerApiErrorTest,
    testing::Values(SBadCall{"PositionWithoutLevel", "player.position()", L"no level in play"},
                    SBadCall{"LifeWithoutLevel", "player.life()", L"no level in play"},
                    SBadCall{"ModeWithoutLevel", "player.mode()", L"no level in play"},
                    SBadCall{"RespawnWithoutLevel", "player.respawn()", L"no level in play"},
                    SBadCall{"PositionWithArgument", "player.position(1)", L"No matching overload found"},
                    SBadCall{"LifeWithArgument", "player.life('x')", L"No matching overload found"},
                    SBadCall{"ModeWithArgument", "player.mode({})", L"No matching overload found"},
                    SBadCall{"RespawnWithArgument", "player.respawn(true)", L"No matching overload found"}),
    [](const testing::TestParamInfo<SBadCall>& info) { return info.param.Name; });

TEST_F(PlayerApiTest, ReadsThePlayerOfTheLevelInPlay) {
  CDummyPlayState* level = pushLevel();
  CPlayer& player = level->getPlayer();
  // The getter gives a reference, so the assignment moves the player itself. The values have exact
  // binary forms and print without rounding digits.
  player.getPlayerPosition() = irr::core::vector3df(3.f, 0.f, -7.5f);
  player.init(nullptr, 1.f, 100, 0, 0);
  // A life of 100 less 30 gives the 70 expected below.
  player -= 30;

  // p has to be a global: each typed line is a chunk of its own, and a local would be gone by the
  // next one.
  runTyped(L"p = player.position()");
  runTyped(L"p.x, p.y, p.z");
  EXPECT_EQ(outputTexts().back(), L"3\t0\t-7.5");
  runTyped(L"player.life()");
  EXPECT_EQ(outputTexts().back(), L"70");
  runTyped(L"player.mode()");
  EXPECT_EQ(outputTexts().back(), L"1") << "the engine's craft starts in mode 1";
  _engine->getWalkyrie()->resetModes(EWM_MODE_2);
  runTyped(L"player.mode()");
  EXPECT_EQ(outputTexts().back(), L"2");
  EXPECT_EQ(lua_gettop(lua()), 0);
}

TEST_F(PlayerApiTest, RespawnShowsTheCraftAgainOnItsWayToModeZero) {
  CDummyPlayState* level = pushLevel();
  irr::scene::IAnimatedMeshSceneNode* node = level->getPlayer().getWalkyrieNode();
  // Hidden first, so that the visible node below can only be the work of the respawn.
  node->setVisible(false);
  EXPECT_TRUE(_engine->getScriptConsole()->runLine(std::string("player.respawn()")));
  EXPECT_TRUE(node->isVisible());
  EXPECT_TRUE(_engine->getWalkyrie()->isTransforming());
  const irr::s32 modeZero = _engine->getWalkyrie()->frameForMode(EWM_MODE_0);
  // The frame range may run towards mode 0 in either direction, so its frame may be the start or
  // the end of the range.
  EXPECT_TRUE(node->getStartFrame() == modeZero || node->getEndFrame() == modeZero) << "it plays to mode 0";
}

TEST_F(PlayerApiTest, APausedLevelIsStillTheLevelInPlay) {
  CDummyPlayState* level = pushLevel();
  level->getPlayer().getPlayerPosition() = irr::core::vector3df(1.f, 2.f, 3.f);
  _engine->pushState(new CIngamePauseState());
  test::runFrame(*_engine);
  ASSERT_NE(_engine->getTopState(), level);
  // The pause screen is on top now, so the z of 3 must come from the level underneath it.
  EXPECT_EQ(run("player.position().z"), L"3");

  // Both pops are queued and carried out in the next frame: first the pause screen goes, then the
  // level, which leaves the probe on top.
  _engine->popState();
  _engine->popState();
  test::runFrame(*_engine);
  EXPECT_EQ(_engine->getTopState(), _probe);
  EXPECT_FALSE(_engine->getScriptConsole()->runLine(std::string("player.position()")));
  EXPECT_THAT(outputTexts().back(), HasSubstr(L"no level in play")) << "the level left with its pause screen";
}

} // namespace
