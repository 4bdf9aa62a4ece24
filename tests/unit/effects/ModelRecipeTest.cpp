/*
 * Checks that a recipe turns each way of giving a particle parameter into the matching flags and
 * values of the finished model. Each case gives red first and then size, calls create() and reads
 * the model back, so a setting that spills from one parameter to the other shows. A second test
 * follows graph points and the life time into the model. The models stay in the object registry
 * until the fixture clears it after each test.
 */
#include "effects/CModelRecipe.h"

#include "particles/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace SPK;

namespace {

class ModelRecipeTest : public ::testing::Test {
protected:
  // The tests never delete the models create() returns. Clearing the registry keeps them from
  // reaching the next test.
  void TearDown() override { ObjectRegistry::get().destroyAll(); }
};

} // namespace

TEST_F(ModelRecipeTest, HowAParameterIsGivenMakesItsFlagsAndValues) {
  struct SCase {
    const char* Name;
    std::function<void(CModelRecipe&)> Give;
    bool Mutable, Random, Interpolated;
    std::vector<float> Values; //!< as getParamValue gives them, in order
  } cases[] = {
      {"value", [](CModelRecipe& r) { r.value(PARAM_SIZE, 0.3f); }, false, false, false, {0.3f}},
      {"between", [](CModelRecipe& r) { r.between(PARAM_SIZE, 0.2f, 0.4f); }, false, true, false, {0.2f, 0.4f}},
      {"from", [](CModelRecipe& r) { r.from(PARAM_SIZE, 1.0f, 0.0f); }, true, false, false, {1.0f, 0.0f}},
      {"from ranges",
       [](CModelRecipe& r) { r.from(PARAM_SIZE, 0.1f, 0.2f, 0.3f, 0.4f); },
       true,
       true,
       false,
       {0.1f, 0.2f, 0.3f, 0.4f}},
      {"graph",
       [](CModelRecipe& r) {
         r.graph(PARAM_SIZE, {{0.0f, 0.5f}});
       },
       false,
       false,
       true,
       {}},
      {"last way given wins",
       [](CModelRecipe& r) {
         // between() must take size out of the interpolated flags as well as put it into the
         // random ones.
         r.graph(PARAM_SIZE, {{0.0f, 0.5f}}).between(PARAM_SIZE, 0.6f, 0.7f);
       },
       false,
       true,
       false,
       {0.6f, 0.7f}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    CModelRecipe recipe;
    // A plain value beside the one under test: red must appear in the enabled flags and in none of
    // the other three.
    recipe.value(PARAM_RED, 0.5f);
    c.Give(recipe);
    const Model* model = recipe.create();
    EXPECT_EQ(model->getEnabledFlags(), FLAG_RED | FLAG_SIZE);
    EXPECT_EQ(model->getMutableFlags(), c.Mutable ? FLAG_SIZE : FLAG_NONE);
    EXPECT_EQ(model->getRandomFlags(), c.Random ? FLAG_SIZE : FLAG_NONE);
    EXPECT_EQ(model->getInterpolatedFlags(), c.Interpolated ? FLAG_SIZE : FLAG_NONE);
    EXPECT_FLOAT_EQ(model->getParamValue(PARAM_RED), 0.5f);
    for (unsigned i = 0; i < c.Values.size(); ++i)
      EXPECT_FLOAT_EQ(model->getParamValue(PARAM_SIZE, i), c.Values[i]) << "value " << i;
    EXPECT_TRUE(model->isShared());
    EXPECT_FLOAT_EQ(model->getLifeTimeMin(), 1.0f) << "a second unless given";
    EXPECT_FLOAT_EQ(model->getLifeTimeMax(), 1.0f);
  }
}

TEST_F(ModelRecipeTest, GraphPointsTakeOneValueOrARangeAndTheLifeIsKept) {
  const Model* model =
      CModelRecipe().graph(PARAM_ALPHA, {{0.0f, 0.25f}, {0.4f, 0.4f, 0.6f}, {1.0f, 0.0f}}).life(2.5f, 3.0f).create();
  const Interpolator* graph = model->getInterpolator(PARAM_ALPHA);
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->getGraph().size(), 3u);
  // X, YMin and YMax. A point given a single value has it as both bounds, so {0.0, 0.25} is
  // expected as 0, 0.25, 0.25.
  const float expected[3][3] = {{0.0f, 0.25f, 0.25f}, {0.4f, 0.4f, 0.6f}, {1.0f, 0.0f, 0.0f}};
  for (unsigned i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(graph->getGraph()[i].X, expected[i][0]);
    EXPECT_FLOAT_EQ(graph->getGraph()[i].YMin, expected[i][1]);
    EXPECT_FLOAT_EQ(graph->getGraph()[i].YMax, expected[i][2]);
  }
  EXPECT_FLOAT_EQ(model->getLifeTimeMin(), 2.5f);
  EXPECT_FLOAT_EQ(model->getLifeTimeMax(), 3.0f);
  EXPECT_EQ(model->getEnabledFlags(), FLAG_ALPHA) << "only what was given";
}
