/*
 * Checks how a model describes particle parameters and how particles get their values from it.
 * Flags sort a parameter into fixed, mutable, random or interpolated, which decides how many
 * values setParam accepts and whether an interpolator exists. Interpolators are tested on their
 * own first, one value at a time and in batches, and then through a group whose particles have
 * been aged to a chosen share of their life. The batch functions are held to the results of the
 * single ones.
 */
#include "particles/SPK.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

using namespace SPK;

namespace {

class ModelTest : public ::testing::Test {
protected:
  void SetUp() override { randomSeed = 12345; }
  void TearDown() override { ObjectRegistry::get().destroyAll(); }

  //! A group of the model whose particles are all born now, then aged to the life ratio.
  Group* bornAndAged(Model* model, unsigned count, float ratio) {
    // Overwrites the model's own lifetime. With 2 s, a ratio of 0.5 becomes a step of 1 s; ratios
    // should stay below 1, where the lifetime is reached.
    model->setLifeTime(2.0f, 2.0f);
    StaticEmitter* emitter = StaticEmitter::create();
    emitter->setFlow(-1);
    emitter->setTank(static_cast<int>(count));
    Group* group = Group::create(model, count);
    group->addEmitter(emitter);
    // A step of zero length just emits. Ageing needs a second update, because particles born in a
    // step do not take part in it.
    group->updateParticles(0.0f);
    if (ratio > 0.0f)
      group->updateParticles(2.0f * ratio);
    return group;
  }
};

} // namespace

TEST_F(ModelTest, FlagsAreLimitedToEnabledParametersAndInterpolationExcludesTheRest) {
  Model* model = Model::create(FLAG_RED | FLAG_ALPHA | FLAG_SIZE, FLAG_RED | FLAG_ALPHA | FLAG_ANGLE,
                               FLAG_SIZE | FLAG_ALPHA | FLAG_MASS, FLAG_ALPHA | FLAG_GREEN);
  // ANGLE, MASS and GREEN are dropped because they are not enabled. ALPHA is asked for as mutable,
  // random and interpolated at once, and interpolation wins, so it is missing from the other two
  // sets.
  EXPECT_EQ(model->getEnabledFlags(), FLAG_RED | FLAG_ALPHA | FLAG_SIZE);
  EXPECT_EQ(model->getInterpolatedFlags(), FLAG_ALPHA);
  EXPECT_EQ(model->getMutableFlags(), FLAG_RED);
  EXPECT_EQ(model->getRandomFlags(), FLAG_SIZE);
  EXPECT_NE(model->getInterpolator(PARAM_ALPHA), nullptr);
  EXPECT_EQ(model->getInterpolator(PARAM_RED), nullptr);
}

TEST_F(ModelTest, SetParamTakesTheNumberOfValuesTheFlagsCallFor) {
  // enabled 223 = every parameter but MASS; mutable SIZE and ANGLE; random SIZE, ANGLE, TEXTURE_INDEX; ALPHA
  // interpolated.
  Model* model = Model::create(223, 80, 208, 8);
  // A fixed parameter takes one value, a mutable or a random one takes two, and one that is both
  // takes four. An interpolated or disabled parameter refuses them all.
  struct SCase {
    ModelParam Param;
    unsigned Count;
    bool Accepted;
  } cases[] = {
      {PARAM_RED, 1, true},           {PARAM_RED, 2, false},           {PARAM_SIZE, 4, true},   {PARAM_SIZE, 2, false},
      {PARAM_TEXTURE_INDEX, 2, true}, {PARAM_TEXTURE_INDEX, 1, false}, {PARAM_ALPHA, 1, false}, {PARAM_ALPHA, 2, false},
      {PARAM_MASS, 1, false},         {PARAM_ANGLE, 4, true},
  };
  for (const SCase& c : cases) {
    bool accepted = false;
    if (c.Count == 1)
      accepted = model->setParam(c.Param, 0.5f);
    else if (c.Count == 2)
      accepted = model->setParam(c.Param, 0.5f, 0.6f);
    else
      accepted = model->setParam(c.Param, 0.5f, 0.6f, 0.7f, 0.8f);
    EXPECT_EQ(accepted, c.Accepted) << "parameter " << c.Param << " with " << c.Count << " values";
  }
  // The refused call with two values came after the accepted one with four and has left them
  // untouched. MASS is not enabled and reads as its default of 1.
  EXPECT_FLOAT_EQ(model->getParamValue(PARAM_SIZE, 3), 0.8f);
  EXPECT_FLOAT_EQ(model->getParamValue(PARAM_MASS), 1.0f);
}

TEST_F(ModelTest, InterpolatorFollowsItsSortedGraphAndHoldsItsEnds) {
  Interpolator graph;
  // Entries are added out of order. The graph sorts them by x, so the entry at 0.4 ends up in the
  // middle.
  graph.addEntry(1.0f, 0.0f);
  graph.addEntry(0.0f, 0.0f);
  graph.addEntry(0.4f, 0.4f, 0.6f);
  ASSERT_EQ(graph.getGraph().size(), 3u);
  EXPECT_FLOAT_EQ(graph.getGraph()[1].X, 0.4f);
  EXPECT_TRUE(graph.hasRanges());
  // The second argument picks a place within an entry's range. At 0 the middle entry counts as
  // 0.4, and halfway to it gives 0.2.
  EXPECT_FLOAT_EQ(graph.interpolate(0.2f, 0.0f), 0.2f);
  EXPECT_FLOAT_EQ(graph.interpolate(0.4f, 1.0f), 0.6f);
  // A seed of 0.5 makes the middle entry 0.5. The ratio 0.7 lies halfway between 0.4 and 1, where
  // the value is 0, so the result is 0.25.
  EXPECT_FLOAT_EQ(graph.interpolate(0.7f, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(graph.interpolate(-1.0f, 0.5f), 0.0f);
  EXPECT_FLOAT_EQ(graph.interpolate(2.0f, 0.5f), 0.0f);

  Interpolator late;
  late.addEntry(0.5f, 1.0f);
  late.addEntry(1.0f, 0.0f);
  EXPECT_FLOAT_EQ(late.interpolate(0.1f, 0.3f), 1.0f);
}

TEST_F(ModelTest, InterpolatingManyParticlesGivesTheValuesOfOne) {
  // Graphs with a range, a repeated x, one entry; ratios on, between, before and after the entries.
  Interpolator ranged, repeated, single;
  for (auto [x, low, high] : {std::tuple{0.0f, 0.25f, 0.25f}, {0.02f, 0.6f, 0.8f}, {1.0f, 1.0f, 1.4f}})
    ranged.addEntry(x, low, high);
  // Two entries at x = 0.5 make a jump from 0 to 3.
  for (auto [x, y] : {std::pair{0.2f, 1.0f}, {0.5f, 0.0f}, {0.5f, 3.0f}, {0.9f, -1.0f}})
    repeated.addEntry(x, y);
  single.addEntry(0.3f, 0.7f, 0.9f);
  std::vector<float> ratios, seeds;
  // The ratios include values outside 0..1, hits on entries and 0.5000001, which lies just past
  // the jump. With three seeds this makes 36 pairs.
  for (float r : {-0.5f, 0.0f, 0.01f, 0.02f, 0.2f, 0.35f, 0.5f, 0.5000001f, 0.7f, 0.9f, 1.0f, 1.5f})
    for (float seed : {0.0f, 0.37f, 1.0f}) {
      ratios.push_back(r);
      seeds.push_back(seed);
    }
  for (const Interpolator* graph : {&ranged, &repeated, &single}) {
    // Filled with a value the graphs do not produce, so an element that was left out shows up.
    std::vector<float> out(ratios.size(), -99.0f);
    graph->interpolateAll(ratios.data(), seeds.data(), out.data(), static_cast<unsigned>(ratios.size()));
    // Compared for exact equality: the batch version has to reach the very same floats, not merely
    // close ones.
    for (size_t i = 0; i < ratios.size(); ++i)
      EXPECT_EQ(out[i], graph->interpolate(ratios[i], seeds[i])) << "ratio " << ratios[i] << " seed " << seeds[i];
  }
}

TEST_F(ModelTest, ParticlesTakeFixedMutableRandomAndInterpolatedValues) {
  Model* model = Model::create(FLAG_RED | FLAG_GREEN | FLAG_BLUE | FLAG_ALPHA | FLAG_SIZE | FLAG_ANGLE,
                               FLAG_GREEN | FLAG_BLUE, FLAG_BLUE | FLAG_SIZE, FLAG_ALPHA);
  model->setParam(PARAM_RED, 0.3f);
  model->setParam(PARAM_GREEN, 1.0f, 0.0f);
  // Starts between 0 and 0.2 and ends between 0.8 and 1. At half life that leaves (0 + 0.8) / 2 =
  // 0.4 up to (0.2 + 1) / 2 = 0.6.
  model->setParam(PARAM_BLUE, 0.0f, 0.2f, 0.8f, 1.0f);
  model->setParam(PARAM_SIZE, 2.0f, 3.0f);
  model->getInterpolator(PARAM_ALPHA)->addEntry(0.0f, 0.0f, 1.0f);
  model->getInterpolator(PARAM_ALPHA)->addEntry(1.0f, 0.0f);
  Group* group = bornAndAged(model, 50, 0.5f);
  ASSERT_EQ(group->getNbParticles(), 50u);
  float sizeLow = 10, sizeHigh = 0;
  for (unsigned i = 0; i < 50; ++i) {
    EXPECT_FLOAT_EQ(group->getParamValue(i, PARAM_RED), 0.3f);
    EXPECT_NEAR(group->getParamValue(i, PARAM_GREEN), 0.5f, 1e-5f);
    const float blue = group->getParamValue(i, PARAM_BLUE);
    EXPECT_GE(blue, 0.4f);
    EXPECT_LE(blue, 0.6f);
    const float size = group->getParamValue(i, PARAM_SIZE);
    sizeLow = std::min(sizeLow, size);
    sizeHigh = std::max(sizeHigh, size);
    // Alpha starts anywhere from 0 to 1, depending on the particle, and falls to 0, so half of at
    // most 1 remains.
    EXPECT_LE(group->getParamValue(i, PARAM_ALPHA), 0.5f);
    // ANGLE is enabled but was given no value, and MASS is not enabled at all; both read as their
    // defaults.
    EXPECT_FLOAT_EQ(group->getParamValue(i, PARAM_ANGLE), 0.0f);
    EXPECT_FLOAT_EQ(group->getParamValue(i, PARAM_MASS), 1.0f);
  }
  EXPECT_GE(sizeLow, 2.0f);
  EXPECT_LT(sizeHigh, 3.0f);
  EXPECT_GT(sizeHigh - sizeLow, 0.5f) << "sizes are drawn, not all alike";

  // The batch computation gives the same values.
  std::vector<float> ratios(50), blues(50);
  // The ratios have to be computed first, since computeParam takes them as input for the whole
  // group.
  group->computeLifeRatios(ratios.data());
  group->computeParam(PARAM_BLUE, ratios.data(), blues.data());
  for (unsigned i = 0; i < 50; ++i)
    EXPECT_FLOAT_EQ(blues[i], group->getParamValue(i, PARAM_BLUE));
}
