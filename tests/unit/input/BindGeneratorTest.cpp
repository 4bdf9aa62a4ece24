/*
 * Drives a CBindGenerator with made-up times and events. It waits for a usable key or joystick
 * button and keeps the first one as the result. Further events of that input are swallowed for a
 * while, and the result is handed out once more than 200 ms have passed.
 */
#include "events/CBindGenerator.h"

#include "support/LogCapture.h"
#include "unit/input/InputEvents.h"

#include <gtest/gtest.h>
#include <IEventReceiver.h>

namespace {

CBindDescriptor key(irr::EKEY_CODE code) {
  CBindDescriptor d;
  d.setKey(code);
  return d;
}

TEST(BindGenerator, CapturesTheFirstKeyAndSwallowsItFor200Ms) {
  CBindGenerator g;
  CBindDescriptor out;
  EXPECT_FALSE(g.takeResult(100000, out));

  EXPECT_TRUE(g.processEvent(5000, test::keyEvent(irr::KEY_KEY_W, true)));
  EXPECT_TRUE(g.processEvent(5100, test::keyEvent(irr::KEY_KEY_W, false)));
  // A different key inside the window is passed on and does not replace W.
  EXPECT_FALSE(g.processEvent(5150, test::keyEvent(irr::KEY_KEY_X, true)));

  // Exactly 200 ms after 5000 is still too early; 5201 is the first time that works.
  EXPECT_FALSE(g.takeResult(5200, out));
  EXPECT_TRUE(out.isUnknown());
  EXPECT_TRUE(g.takeResult(5201, out));
  EXPECT_EQ(key(irr::KEY_KEY_W), out);
  // Still complete on a later call.
  CBindDescriptor again;
  EXPECT_TRUE(g.takeResult(6000, again));
  EXPECT_EQ(key(irr::KEY_KEY_W), again);
}

TEST(BindGenerator, CapturesAReleaseAndJoystickButtons) {
  CBindGenerator g;
  EXPECT_TRUE(g.processEvent(10, test::joystickButton(irr::EJEK_BUTTON_RELEASED, 3)));
  // The press is swallowed without restarting the window: 211 is 201 ms after the first event but
  // just 191 after this one.
  EXPECT_TRUE(g.processEvent(20, test::joystickButton(irr::EJEK_BUTTON_PRESSED, 3)));
  EXPECT_FALSE(g.processEvent(30, test::joystickButton(irr::EJEK_BUTTON_PRESSED, 4)));
  CBindDescriptor out, expected;
  expected.setJoystickButton(3);
  EXPECT_TRUE(g.takeResult(211, out));
  EXPECT_EQ(expected, out);
}

class BindGeneratorLogged : public test::LoggedTest {};

TEST_F(BindGeneratorLogged, IgnoresEverythingElse) {
  CBindGenerator g;
  for (const irr::SEvent& e :
       {test::joystickButton(4, 0), test::joystickButton(5, 0), test::stockJoystickEvent(1),
        test::joystickButton(irr::EJEK_BUTTON_PRESSED, 40), test::mouseClick(), test::guiEvent(), test::userEvent()})
    EXPECT_FALSE(g.processEvent(1000, e)) << e.EventType;
  CBindDescriptor out;
  EXPECT_FALSE(g.takeResult(100000, out));
  // Still waiting: the first usable input is captured.
  EXPECT_TRUE(g.processEvent(200000, test::keyEvent(irr::KEY_KEY_A, true)));
  EXPECT_FALSE(g.takeResult(200200, out));
  EXPECT_TRUE(g.takeResult(200201, out));
}

} // namespace
