/*
 * Checks that the factory hands out a CNullDriver that is ready from the start and still is after
 * updates and stopAll.
 */
#include "audio/CNullDriver.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(NullDriver, IsAlwaysReadyAndSilent) {
  std::unique_ptr<audio::ISoundManager> sound(audio::createNullDriver());
  ASSERT_NE(nullptr, sound);
  EXPECT_NE(nullptr, dynamic_cast<audio::CNullDriver*>(sound.get()));
  EXPECT_TRUE(sound->isReady());
  sound->update();
  sound->update();
  sound->stopAll();
  EXPECT_TRUE(sound->isReady());
}

} // namespace
