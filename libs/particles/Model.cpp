/*
 * Holds the flags and values that describe how particles are born and change. The constructor
 * settles the flag sets so that an interpolated parameter is neither mutable nor random, and
 * setValues relies on them to decide how many values a parameter takes. The setParam overloads
 * only pack their arguments into an array for setValues, so a refused call returns false and
 * leaves the stored values alone.
 */
#include "particles/Model.h"

#include <utility>

namespace SPK {

namespace {
const int ALL_PARAMS = (1 << NB_PARAMS) - 1;
}

Model::Model(int enabled, int mutableFlags, int random, int interpolated) {
  _enabled = enabled & ALL_PARAMS;
  // Must come before the next two lines, which remove the interpolated bits from their own sets.
  // With enabled 0111, mutable 0110 and interpolated 1100 (binary), interpolated becomes 0100 and
  // mutable 0010.
  _interpolated = interpolated & _enabled;
  _mutable = mutableFlags & _enabled & ~_interpolated;
  _random = random & _enabled & ~_interpolated;
  for (unsigned p = 0; p < NB_PARAMS; ++p)
    for (float& value : _values[p])
      value = getDefaultValue(static_cast<ModelParam>(p));
}

float Model::getDefaultValue(ModelParam param) {
  switch (param) {
  case PARAM_ANGLE:
  case PARAM_TEXTURE_INDEX:
    return 0.0f;
  default:
    return 1.0f;
  }
}

bool Model::setValues(ModelParam param, unsigned count, const float* values) {
  if (static_cast<unsigned>(param) >= NB_PARAMS || !isEnabled(param) || isInterpolated(param))
    return false;
  // Doubles once for mutable and once for random, so a parameter that is both needs 2 * 2 = 4
  // values and a fixed one just 1.
  const unsigned expected = (isMutable(param) ? 2u : 1u) * (isRandom(param) ? 2u : 1u);
  if (count != expected)
    return false;
  for (unsigned i = 0; i < count; ++i)
    _values[param][i] = values[i];
  return true;
}

bool Model::setParam(ModelParam param, float value) { return setValues(param, 1, &value); }

bool Model::setParam(ModelParam param, float a, float b) {
  const float values[] = {a, b};
  return setValues(param, 2, values);
}

bool Model::setParam(ModelParam param, float startMin, float startMax, float endMin, float endMax) {
  const float values[] = {startMin, startMax, endMin, endMax};
  return setValues(param, 4, values);
}

float Model::getParamValue(ModelParam param, unsigned index) const {
  // The cast turns a negative parameter into a huge number, so one comparison covers both ends of
  // the range.
  if (static_cast<unsigned>(param) >= NB_PARAMS || index > 3)
    return 0.0f;
  return _values[param][index];
}

void Model::setLifeTime(float min, float max) {
  if (min > max)
    std::swap(min, max);
  _lifeTimeMin = min;
  _lifeTimeMax = max;
}

Interpolator* Model::getInterpolator(ModelParam param) {
  return static_cast<unsigned>(param) < NB_PARAMS && isInterpolated(param) ? &_interpolators[param] : nullptr;
}

const Interpolator* Model::getInterpolator(ModelParam param) const {
  return static_cast<unsigned>(param) < NB_PARAMS && isInterpolated(param) ? &_interpolators[param] : nullptr;
}

Object* Model::clone(CopyContext& context) const {
  Model* copy = new Model(*this);
  context.remember(this, copy);
  return copy;
}

} // namespace SPK
