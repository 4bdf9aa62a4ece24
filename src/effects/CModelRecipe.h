#ifndef IVROMEL_EFFECTS_CMODELRECIPE_H
#define IVROMEL_EFFECTS_CMODELRECIPE_H

#include "particles/Model.h"

#include <initializer_list>
#include <vector>

//! A particle model written as the values of its parameters: how a parameter
//! is given (one value, a range drawn at birth, a start and an end, or a graph
//! over the life) makes its flags, so that they cannot disagree with the values.
//! A parameter given twice keeps the last way. Parameters left out keep the
//! engine's defaults; the life is one second unless given.
class CModelRecipe {
public:
  //! A point of a graph: a value, or a range each particle takes its own place in.
  struct SGraphPoint {
    SGraphPoint(float x, float y) : X(x), YMin(y), YMax(y) {}
    SGraphPoint(float x, float yMin, float yMax) : X(x), YMin(yMin), YMax(yMax) {}
    float X, YMin, YMax;
  };

  //! The same value for every particle, all its life.
  CModelRecipe& value(SPK::ModelParam param, float value);
  //! A value drawn between min and max at birth.
  CModelRecipe& between(SPK::ModelParam param, float min, float max);
  //! From start at birth to end at death.
  CModelRecipe& from(SPK::ModelParam param, float start, float end);
  //! From a start drawn between startMin and startMax to an end drawn between endMin and endMax.
  CModelRecipe& from(SPK::ModelParam param, float startMin, float startMax, float endMin, float endMax);
  //! Along a graph over the life ratio (see SPK::Interpolator).
  CModelRecipe& graph(SPK::ModelParam param, std::initializer_list<SGraphPoint> points);
  CModelRecipe& life(float min, float max);

  //! The model, shared by every copy of the systems that hold it.
  SPK::Model* create() const;

private:
  enum EWay { Unset, Value, Between, From, FromBetween, Graph };
  struct SParam {
    EWay Way = Unset;
    float Values[4] = {};
    std::vector<SGraphPoint> Points;
  };

  CModelRecipe& set(SPK::ModelParam param, EWay way, std::initializer_list<float> values);
  int flags(std::initializer_list<EWay> ways) const;

  SParam _params[SPK::NB_PARAMS];
  float _lifeMin = 1.0f;
  float _lifeMax = 1.0f;
};

#endif
