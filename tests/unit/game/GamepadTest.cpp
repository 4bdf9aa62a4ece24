// The gamepad as the game takes it: its buttons and stick as the menus' keys, the stick's
// steering in a level, and its buttons bound to the craft's actions.
#include "audio/SoundNames.h"
#include "entities/CWalkyrieYF19.h"
#include "events/EInputType.h"
#include "events/StickSteering.h"
#include "game/input/CGamepadKeys.h"
#include "game/input/GamepadButtons.h"
#include "game/SettingsFile.h"
#include "GameLevelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The event is not zero-filled, so each axis is cleared before the two used ones are set. The
// defaults describe a pad at rest: no buttons, stick centred, hat centred at 65535, first
// joystick.
irr::SEvent pad(irr::u32 buttons, irr::s16 x = 0, irr::s16 y = 0, irr::u16 pov = 65535, irr::u8 joystick = 0) {
  irr::SEvent e;
  e.EventType = irr::EET_JOYSTICK_INPUT_EVENT;
  e.JoystickEvent.ButtonStates = buttons;
  for (irr::s16& axis : e.JoystickEvent.Axis)
    axis = 0;
  e.JoystickEvent.Axis[0] = x;
  e.JoystickEvent.Axis[1] = y;
  e.JoystickEvent.POV = pov;
  e.JoystickEvent.Joystick = joystick;
  return e;
}

// The NGamepad constants are button numbers; shifting turns each into its bit in the state mask.
const irr::u32 A = 1u << NGamepad::PressButton, B = 1u << NGamepad::BackButton, Start = 1u << NGamepad::PauseButton;
const irr::EKEY_CODE Up = irr::KEY_UP, Down = irr::KEY_DOWN, Left = irr::KEY_LEFT, Right = irr::KEY_RIGHT,
                     Enter = irr::KEY_RETURN, Escape = irr::KEY_ESCAPE;

TEST(GamepadKeys, ButtonsAndDirectionsBecomeKeysOnTheirWayInOnly) {
  // The rows are one continuous sequence, not separate cases: what a row yields depends on what
  // the rows before it left held. With the stick, 30000 gives Down, 12000 is not yet rest, so
  // 20000 gives nothing new, and only 3000 ends the push. Hat angles go to the nearest direction:
  // 17500 is near 18000 and gives Down, 30000 is nearer 27000 than 36000 and gives Left.
  const struct {
    irr::SEvent Event;
    bool InLevel;
    std::vector<irr::EKEY_CODE> Keys;
    const char* What;
  } steps[] = {
      {pad(0), false, {}, "at rest"},
      {pad(A), false, {Enter}, "press"},
      {pad(A), false, {}, "held: posted again on every poll"},
      {pad(A | B), false, {Escape}, "back, with press still held"},
      {pad(0, 0, 30000), false, {Down}, "stick down"},
      {pad(0, 0, 12000), false, {}, "coming back, not yet at rest"},
      {pad(0, 0, 20000), false, {}, "pushed again before it rested"},
      {pad(0, 0, 3000), false, {}, "at rest"},
      {pad(0, -25000, 0), false, {Left}, "stick left"},
      {pad(0, -25000, -30000), false, {Up}, "further up than left"},
      {pad(0, 0, 0, 9000), false, {Right}, "hat right, stick at rest"},
      {pad(0, 0, 0, 17500), false, {Down}, "hat down, a little off"},
      {pad(0, 0, 0, 30000), false, {Left}, "hat left of up-left"},
      {pad(0), false, {}, "hat centred"},
      {pad(Start), false, {}, "start is the pause input's, not a menu's"},
      {pad(0, 0, 30000), true, {}, "in a level the stick steers"},
      {pad(A | B, 0, 30000), true, {}, "and the buttons are the actions'"},
      {pad(A | B, 0, 30000), false, {}, "held over from the level: nothing new"},
      {pad(A, 0, 0, 65535, 1), false, {Enter}, "a second pad has buttons of its own"},
  };
  CGamepadKeys keys;
  for (const auto& step : steps)
    EXPECT_EQ(step.Keys, keys.keysOf(step.Event, step.InLevel)) << step.What;

  // Notifications are no pad's state; a cleared pad holds nothing.
  EXPECT_TRUE(keys.keysOf(irr::makeJoystickButtonEvent(irr::EJEK_BUTTON_PRESSED, 0, 0, A), false).empty());
  // After a clear nothing counts as held, so both buttons give their keys again although no
  // release was ever posted.
  keys.clear();
  EXPECT_EQ((std::vector<irr::EKEY_CODE>{Enter, Escape}), keys.keysOf(pad(A | B), false))
      << "held across the clear, they press anew";
}

TEST(GamepadKeys, AHeldDirectionRepeatsLikeAHeldKey) {
  CGamepadKeys keys;
  const irr::u32 delay = CGamepadKeys::RepeatDelayMs, every = CGamepadKeys::RepeatMs;
  // The first push gives its key at once, the next comes after RepeatDelayMs, and later ones every
  // RepeatMs; the polls one millisecond early pin both limits. A new direction does not wait for
  // the repeat, and a centred stick gives nothing however late the poll.
  const struct {
    irr::u32 AtMs;
    irr::SEvent Event;
    std::vector<irr::EKEY_CODE> Keys;
  } polls[] = {
      {1000, pad(0, 0, 30000), {Down}},
      {1000 + delay - 1, pad(0, 0, 30000), {}},
      {1000 + delay, pad(0, 0, 30000), {Down}},
      {1000 + delay + every - 1, pad(0, 0, 30000), {}},
      {1000 + delay + every, pad(0, 0, 30000), {Down}},
      {1000 + delay + every + 1, pad(0, 30000, 0), {Right}},
      {1000 + delay + every + 2, pad(0), {}},
      {5000, pad(0), {}},
  };
  for (const auto& poll : polls)
    EXPECT_EQ(poll.Keys, keys.keysOf(poll.Event, false, poll.AtMs)) << poll.AtMs;
}

TEST(StickSteering, NothingInsideTheDeadZoneThenInProportionToTheTravelBeyondIt) {
  // The values fit a dead zone of about 6554, a fifth of the travel. 19660 lies about 13106 beyond
  // it, half of the 26213 that remain, hence 0.5. The sign is kept, and -32768 still ends at -1.
  const struct {
    irr::s16 Axis;
    float Fraction;
  } cases[] = {{0, 0.f},        {6000, 0.f},  {-6500, 0.f},   {19660, 0.5f},
               {-19660, -0.5f}, {32767, 1.f}, {-32768, -1.f}, {13107, 0.25f}};
  for (const auto& c : cases)
    EXPECT_NEAR(c.Fraction, NStickSteering::fraction(c.Axis), 1e-3f) << c.Axis;
}

using GamepadDefaults = test::EngineLoggedTest;

TEST_F(GamepadDefaults, TheActionButtonsSitInTheSecondSlotsOfTheDefaultSettings) {
  const SGameSettings defaults = defaultSettings();
  CBindCollectionPlayer bindings = defaults.Config.Bindings;
  for (const NGamepad::SActionButton& row : NGamepad::ActionButtons) {
    // Slots count from 0, so 1 is the second one.
    const CBindDescriptor& desc = bindings.getDescriptor({row.Action, 1});
    EXPECT_EQ(JoyButton, desc.getType()) << row.Action;
    EXPECT_EQ(row.Button, desc.getJoystickButton());
  }
  EXPECT_TRUE(bindings.getDescriptor({NPlayerInput::Left, 1}).isUnknown()) << "the stick steers";
}

using GamepadLevelTest = test::GameLevelTest;

TEST_F(GamepadLevelTest, TheStickSteersInProportionAndPadButtonsShootAndTransform) {
  _levels.write("1.lua", test::turretLevel("Pad", {{20.f, 200.f}}));
  ASSERT_NE(play(), nullptr);
  CWalkyrieYF19* craft = _engine->getWalkyrie();
  // The craft is still transforming when the level starts, and its travel is only measured once
  // that is over.
  ASSERT_TRUE(runUntil([&] { return !craft->isTransforming(); }, 3000));

  // How far each way of steering takes the craft a tick, from the centre over ten frames.
  const auto travel = [&](const std::function<void()>& start, const std::function<void()>& stop) {
    // Every measurement starts from the centre, so that the position read at the end is itself the
    // distance travelled.
    _level->getCombat().player().Position = irr::core::vector3df(0.f, 0.f, 0.f);
    const irr::u32 ticks = _level->getTicks();
    start();
    for (int i = 0; i < 10; ++i)
      frame(1000 / 60);
    stop();
    // Read before the next frame, so the release does not affect the measurement. Dividing by the
    // ticks spent makes runs comparable even if ten frames do not always hold the same number of
    // ticks.
    const irr::core::vector3df at = _level->getCombat().player().Position;
    const irr::f32 spent = static_cast<irr::f32>(_level->getTicks() - ticks);
    // Lets the release take effect before the next measurement begins.
    frame();
    return at / spent;
  };
  // Only builds the action; the event is posted when the result is called, which is why later
  // lines end in a second pair of brackets.
  const auto stick = [&](irr::s16 x, irr::s16 y) { return [this, x, y] { _device->postEventFromUser(pad(0, x, y)); }; };
  const irr::core::vector3df byKey = travel([&] { press(irr::KEY_RIGHT, 0); }, [&] { release(irr::KEY_RIGHT, 0); });
  ASSERT_GT(byKey.X, 0.f);
  EXPECT_FLOAT_EQ(byKey.X, travel(stick(32767, 0), stick(0, 0)).X) << "a full stick is the key";
  // 19660 is half the travel beyond the dead zone, not half of 32767, and so gives half the speed.
  EXPECT_NEAR(byKey.X / 2, travel(stick(19660, 0), stick(0, 0)).X, byKey.X / 1000) << "half the travel, half the way";
  EXPECT_EQ(irr::core::vector3df(0.f, 0.f, 0.f), travel(stick(5000, -5000), stick(0, 0))) << "in the dead zone";
  // A stick pushed away reports a negative Y, which has to become a positive Z.
  const irr::core::vector3df ahead = travel(stick(0, -32767), stick(0, 0));
  EXPECT_GT(ahead.Z, 0.f) << "pushed away, the craft flies forward";
  EXPECT_FLOAT_EQ(ahead.X, 0.f);

  // Half the stick to the right banks the jet halfway to its limit, and no further; let go, it levels out.
  ASSERT_GT(craft->bankLimit, 10.f) << "the jet banks";
  stick(19660, 0)();
  for (int i = 0; i < 40; ++i)
    frame(1000 / 60);
  // A bank to the right is negative. The 40 frames of 16 ms, 640 ms in all, are enough to reach
  // the angle, and the check after them shows that it stops there.
  EXPECT_NEAR(-craft->bankLimit / 2, _level->getCombat().player().Bank, 1e-3f);
  stick(0, 0)();
  for (int i = 0; i < 40; ++i)
    frame(1000 / 60);
  EXPECT_FLOAT_EQ(0.f, _level->getCombat().player().Bank);

  // The pad's default buttons, bound as the settings file binds them.
  SEngineConfig config = _engine->getConfig();
  config.Bindings = defaultSettings().Config.Bindings;
  _engine->saveConfig(config);
  const std::size_t shotsBefore = sounds("effect " + std::string(audio::sounds::Shot)).size();
  // Posted once and not released until ten frames later, so any further shots come from the held
  // state.
  _device->postEventFromUser(pad(1u << 0));
  for (int i = 0; i < 10; ++i)
    frame();
  _device->postEventFromUser(pad(0));
  frame();
  // More than one above the old count means at least two new shots, which a single press alone
  // would not give.
  EXPECT_GT(sounds("effect " + std::string(audio::sounds::Shot)).size(), shotsBefore + 1) << "held, it keeps firing";

  const EWalkyrieMode before = craft->currentMode();
  _device->postEventFromUser(pad(1u << 3));
  frame();
  _device->postEventFromUser(pad(0));
  EXPECT_TRUE(craft->isTransforming());
  ASSERT_TRUE(runUntil([&] { return !craft->isTransforming(); }, 4000));
  EXPECT_NE(before, craft->currentMode());
}

} // namespace
