/*
 * Checks that a default SEngineConfig starts with the default bindings and its options off, and
 * that copies and assignments carry the whole value. The default bindings are resolved through key
 * names, so the shared name tables must be filled before a config is made; one fixture does that
 * and the other leaves them empty. The last test ties the driver name array to Irrlicht's driver
 * numbers.
 */
#include "SEngineConfig.h"

#include "corvane/logging/ELogLevel.h"
#include "events/NPlayerInput.h"
#include "InputNames.h"
#include "support/LogCapture.h"

#include <EDriverTypes.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace NPlayerInput;
using ::testing::ElementsAre;

namespace {

class EngineConfig : public test::LoggedTest {
protected:
  void SetUp() override {
    // This override replaces the base SetUp, so the base has to be called by hand.
    test::LoggedTest::SetUp();
    fillKeyNames();
    fillInputTypeNames();
  }
};

TEST_F(EngineConfig, DefaultHasTheDefaultBindingsAndNoOptions) {
  const SEngineConfig config;
  EXPECT_FALSE(config.Option1);
  EXPECT_FALSE(config.Option2);
  EXPECT_FALSE(config.Option3);
  CBindCollectionPlayer defaults;
  defaults.addDefaultBindings();
  EXPECT_EQ(defaults, config.Bindings);
  EXPECT_EQ(8u, config.Bindings.getBinds().size());
  EXPECT_TRUE(records().empty());

  const SEngineConfig copy(config);
  EXPECT_EQ(config, copy);
}

TEST_F(EngineConfig, CopiesAreIndependentAndAssignmentReplacesEverything) {
  SEngineConfig original;
  SEngineConfig copy(original);
  CBindDescriptor w(L"w");
  copy.Bindings.setBind(TBindId(Forward, 0), w);
  copy.Bindings.getDescriptor(TBindId(Shoot, 1));
  copy.Option2 = true;
  EXPECT_NE(original, copy);
  // Reading through getBinds avoids getDescriptor, which would add an entry for a missing id and
  // change the config under test.
  EXPECT_EQ(CBindDescriptor(L"up"), original.Bindings.getBinds().at(TBindId(Forward, 0)));
  EXPECT_EQ(0u, original.Bindings.getBinds().count(TBindId(Shoot, 1)));
  EXPECT_FALSE(original.Option2);

  SEngineConfig target;
  // This bind and Option3 are not set in the copy, so an assignment that merged would leave them
  // behind.
  target.Bindings.setBind(TBindId(ModeUp, 1), CBindDescriptor(L"x"));
  target.Option3 = true;
  target = copy;
  EXPECT_EQ(copy, target);
  EXPECT_EQ(0u, target.Bindings.getBinds().count(TBindId(ModeUp, 1)));
  EXPECT_FALSE(target.Option3);
  EXPECT_TRUE(target.Option2);
}

class EngineConfigWithoutNames : public test::LoggedTest {};

TEST_F(EngineConfigWithoutNames, DefaultBindingsReportTheDuplicates) {
  // The name tables are never filled in this process.
  const SEngineConfig config;
  EXPECT_EQ(1u, config.Bindings.getBinds().size());
  EXPECT_EQ(7u, texts(cvn::Error).size());
}

TEST(VideoDriverNames, IndexedByDriverType) {
  // The array has one entry past the real drivers, "Count", at index EDT_COUNT.
  std::vector<std::string> names(videoDriverNames, videoDriverNames + irr::video::EDT_COUNT + 1);
  EXPECT_THAT(names, ElementsAre("null", "software", "EDT_BURNINGSVIDEO", "D3D8", "D3D9", "OGL", "Count"));
  EXPECT_STREQ("OGL", videoDriverNames[irr::video::EDT_OPENGL]);
  EXPECT_STREQ("EDT_BURNINGSVIDEO", videoDriverNames[irr::video::EDT_BURNINGSVIDEO]);
}

} // namespace
