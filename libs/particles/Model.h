#ifndef IVROMEL_PARTICLES_MODEL_H
#define IVROMEL_PARTICLES_MODEL_H

#include "particles/Interpolator.h"
#include "particles/Object.h"

namespace SPK {

//! What a particle is born with and how it changes. Flag sets (see ModelFlag):
//! enabled parameters vary per model (the others keep their defaults); mutable
//! ones go from a start to an end value over the life; random ones are drawn
//! at birth; interpolated ones follow a graph (and are then neither mutable nor
//! random). The flags are fixed at creation.
class Model : public Object {
public:
  static Model* create(int enabled = FLAG_RED | FLAG_GREEN | FLAG_BLUE, int mutableFlags = FLAG_NONE,
                       int random = FLAG_NONE, int interpolated = FLAG_NONE) {
    return new Model(enabled, mutableFlags, random, interpolated);
  }

  //! A fixed parameter takes one value, a mutable or a random one two (start and
  //! end, or minimum and maximum), a mutable and random one four (start minimum,
  //! start maximum, end minimum, end maximum). Anything else is refused.
  bool setParam(ModelParam param, float value);
  bool setParam(ModelParam param, float a, float b);
  bool setParam(ModelParam param, float startMin, float startMax, float endMin, float endMax);
  //! Value number index (0 to 3) as given to setParam; a parameter that is not
  //! enabled gives its default.
  float getParamValue(ModelParam param, unsigned index = 0) const;
  static float getDefaultValue(ModelParam param);

  void setLifeTime(float min, float max);
  float getLifeTimeMin() const { return _lifeTimeMin; }
  float getLifeTimeMax() const { return _lifeTimeMax; }

  //! The graph of an interpolated parameter; null for the others.
  Interpolator* getInterpolator(ModelParam param);
  const Interpolator* getInterpolator(ModelParam param) const;

  int getEnabledFlags() const { return _enabled; }
  int getMutableFlags() const { return _mutable; }
  int getRandomFlags() const { return _random; }
  int getInterpolatedFlags() const { return _interpolated; }
  bool isEnabled(ModelParam param) const { return (_enabled >> param) & 1; }
  bool isMutable(ModelParam param) const { return (_mutable >> param) & 1; }
  bool isRandom(ModelParam param) const { return (_random >> param) & 1; }
  bool isInterpolated(ModelParam param) const { return (_interpolated >> param) & 1; }

  Object* clone(CopyContext& context) const override;

private:
  Model(int enabled, int mutableFlags, int random, int interpolated);
  Model(const Model&) = default;

  bool setValues(ModelParam param, unsigned count, const float* values);

  int _enabled;
  int _mutable;
  int _random;
  int _interpolated;
  float _values[NB_PARAMS][4];
  Interpolator _interpolators[NB_PARAMS];
  float _lifeTimeMin = 1.0f;
  float _lifeTimeMax = 1.0f;
};

} // namespace SPK

#endif
