/*
 * Checks that post-processor setup on the null driver, which has no GLSL, returns false, appends
 * its reason to the report instead of replacing it, and adds neither textures nor material
 * renderers.
 */
#include "effects/CPostProcessor.h"

#include "support/DeviceFixtures.h"

#include <irrString.h>

using namespace irr;

namespace {

class PostProcessorSetupTest : public test::NullDeviceTest {};

TEST_F(PostProcessorSetupTest, DriverWithoutGlslFailsAndCreatesNothing) {
  const u32 materialsBefore = _driver->getMaterialRendererCount();
  const u32 texturesBefore = _driver->getTextureCount();
  CPostProcessor processor;
  core::stringc report = "earlier text\n";

  EXPECT_FALSE(processor.setup(_driver, report));

  EXPECT_STREQ(report.c_str(), "earlier text\nGLSL not supported. Aborting...\n");
  EXPECT_EQ(_driver->getTextureCount(), texturesBefore);
  EXPECT_EQ(_driver->getMaterialRendererCount(), materialsBefore);
}

} // namespace
