/*
 * Collects how each particle parameter is given, then turns that into the flags and values of an
 * SPK model. The setters all go through set() and return the recipe, so calls can be chained;
 * create() reads the result without changing it, and each call makes a new model.
 */
#include "effects/CModelRecipe.h"

#include <algorithm>
#include <cassert>

CModelRecipe& CModelRecipe::set(SPK::ModelParam param, EWay way, std::initializer_list<float> values) {
  assert(static_cast<unsigned>(param) < SPK::NB_PARAMS);
  SParam& p = _params[param];
  // Starts from a blank entry, so no values or graph points survive from an earlier call for the
  // same parameter.
  p = SParam();
  p.Way = way;
  std::copy(values.begin(), values.end(), p.Values);
  return *this;
}

CModelRecipe& CModelRecipe::value(SPK::ModelParam param, float value) { return set(param, Value, {value}); }

CModelRecipe& CModelRecipe::between(SPK::ModelParam param, float min, float max) {
  return set(param, Between, {min, max});
}

CModelRecipe& CModelRecipe::from(SPK::ModelParam param, float start, float end) {
  return set(param, From, {start, end});
}

CModelRecipe& CModelRecipe::from(SPK::ModelParam param, float startMin, float startMax, float endMin, float endMax) {
  return set(param, FromBetween, {startMin, startMax, endMin, endMax});
}

CModelRecipe& CModelRecipe::graph(SPK::ModelParam param, std::initializer_list<SGraphPoint> points) {
  set(param, Graph, {});
  // Must follow set(), which empties the points.
  _params[param].Points = points;
  return *this;
}

CModelRecipe& CModelRecipe::life(float min, float max) {
  _lifeMin = min;
  _lifeMax = max;
  return *this;
}

// Builds a mask with one bit for each parameter given in one of these ways: index 3 adds 1 << 3,
// or 8.
int CModelRecipe::flags(std::initializer_list<EWay> ways) const {
  int mask = SPK::FLAG_NONE;
  for (unsigned p = 0; p < SPK::NB_PARAMS; ++p)
    if (std::find(ways.begin(), ways.end(), _params[p].Way) != ways.end())
      mask |= 1 << p;
  return mask;
}

SPK::Model* CModelRecipe::create() const {
  // The masks are, in order, enabled, changing over life, random and interpolated. FromBetween is
  // in the first three, which is why it needs four values below.
  SPK::Model* model = SPK::Model::create(flags({Value, Between, From, FromBetween, Graph}), flags({From, FromBetween}),
                                         flags({Between, FromBetween}), flags({Graph}));
  for (unsigned p = 0; p < SPK::NB_PARAMS; ++p) {
    const auto param = static_cast<SPK::ModelParam>(p);
    const SParam& given = _params[p];
    const float* v = given.Values;
    switch (given.Way) {
    case Value:
      model->setParam(param, v[0]);
      break;
    // Both pass two values; the flags above decide whether they mean a range or a start and an
    // end.
    case Between:
    case From:
      model->setParam(param, v[0], v[1]);
      break;
    case FromBetween:
      model->setParam(param, v[0], v[1], v[2], v[3]);
      break;
    case Graph:
      for (const SGraphPoint& point : given.Points)
        model->getInterpolator(param)->addEntry(point.X, point.YMin, point.YMax);
      break;
    case Unset:
      break;
    }
  }
  model->setLifeTime(_lifeMin, _lifeMax);
  model->setShared(true);
  return model;
}
