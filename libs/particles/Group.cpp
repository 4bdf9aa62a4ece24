#include "particles/Group.h"

#include "particles/Random.h"
#include "particles/Wide.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace SPK {

namespace {

SPK_WIDE void accelerateAxis(float* __restrict v, unsigned n, float gain, float keep) {
  for (unsigned i = 0; i < n; ++i)
    v[i] = (v[i] + gain) * keep;
}

SPK_WIDE void advanceAxis(float* __restrict p, float* __restrict v, unsigned n, float gain, float keep, float dt) {
  for (unsigned i = 0; i < n; ++i) {
    v[i] = (v[i] + gain) * keep;
    p[i] += v[i] * dt;
  }
}

//! Two steps of advanceAxis in one pass, with the same arithmetic.
SPK_WIDE void advanceAxis2(float* __restrict p, float* __restrict v, unsigned n, float gain, float keep, float dt) {
  for (unsigned i = 0; i < n; ++i) {
    float velocity = (v[i] + gain) * keep;
    float position = p[i] + velocity * dt;
    velocity = (velocity + gain) * keep;
    p[i] = position + velocity * dt;
    v[i] = velocity;
  }
}

SPK_WIDE void ageAxis(float* __restrict age, unsigned n, float dt) {
  for (unsigned i = 0; i < n; ++i)
    age[i] += dt;
}

SPK_WIDE void ageAxis2(float* __restrict age, unsigned n, float dt) {
  for (unsigned i = 0; i < n; ++i)
    age[i] = (age[i] + dt) + dt;
}

SPK_WIDE void divideAxis(const float* __restrict a, const float* __restrict b, float* __restrict out, unsigned n) {
  for (unsigned i = 0; i < n; ++i)
    out[i] = a[i] / b[i];
}

SPK_WIDE void lerpAxis(const float* __restrict start, const float* __restrict end, const float* __restrict ratio,
                       float* __restrict out, unsigned n) {
  for (unsigned i = 0; i < n; ++i)
    out[i] = start[i] + (end[i] - start[i]) * ratio[i];
}

SPK_WIDE void lerpAxis(float start, float delta, const float* __restrict ratio, float* __restrict out, unsigned n) {
  for (unsigned i = 0; i < n; ++i)
    out[i] = start + delta * ratio[i];
}

//! The first particle from index from on whose age has reached its life time, or n.
unsigned firstDeadScalar(const float* age, const float* life, unsigned from, unsigned n) {
  while (from < n && age[from] < life[from])
    ++from;
  return from;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Runs of living particles are skipped eight or four at a time.
__attribute__((target("avx2"))) unsigned firstDeadAvx2(const float* age, const float* life, unsigned from, unsigned n) {
  for (; from + 8 <= n; from += 8) {
    const int dead =
        _mm256_movemask_ps(_mm256_cmp_ps(_mm256_loadu_ps(age + from), _mm256_loadu_ps(life + from), _CMP_GE_OQ));
    if (dead)
      return from + static_cast<unsigned>(__builtin_ctz(static_cast<unsigned>(dead)));
  }
  return firstDeadScalar(age, life, from, n);
}

unsigned firstDeadSse(const float* age, const float* life, unsigned from, unsigned n) {
  for (; from + 4 <= n; from += 4) {
    const int dead = _mm_movemask_ps(_mm_cmpge_ps(_mm_loadu_ps(age + from), _mm_loadu_ps(life + from)));
    if (dead)
      return from + static_cast<unsigned>(__builtin_ctz(static_cast<unsigned>(dead)));
  }
  return firstDeadScalar(age, life, from, n);
}

const bool hasAvx2 = __builtin_cpu_supports("avx2");

inline unsigned firstDead(const float* age, const float* life, unsigned from, unsigned n) {
  return hasAvx2 ? firstDeadAvx2(age, life, from, n) : firstDeadSse(age, life, from, n);
}
#else
inline unsigned firstDead(const float* age, const float* life, unsigned from, unsigned n) {
  return firstDeadScalar(age, life, from, n);
}
#endif

} // namespace

Group::Group(Model* model, unsigned capacity) : _model(hold(model)), _capacity(capacity) { layoutChannels(); }

Group::Group(const Group& other)
    : Object(other), _model(other._model), _capacity(other._capacity), _count(other._count), _emitters(other._emitters),
      _modifiers(other._modifiers), _renderer(other._renderer), _gravity(other._gravity), _friction(other._friction),
      _computeAABB(other._computeAABB), _aabbMin(other._aabbMin), _aabbMax(other._aabbMax),
      _nbChannels(other._nbChannels), _data(other._data) {
  std::copy(std::begin(other._paramFirst), std::end(other._paramFirst), std::begin(_paramFirst));
  std::copy(std::begin(other._paramSecond), std::end(other._paramSecond), std::begin(_paramSecond));
}

Group::~Group() {
  for (Emitter* emitter : _emitters)
    release(emitter);
  for (Modifier* modifier : _modifiers)
    release(modifier);
  release(_renderer);
  release(_model);
}

Object* Group::clone(CopyContext& context) const {
  Group* copy = new Group(*this);
  context.remember(this, copy);
  copy->_model = hold(context.child(_model));
  copy->_renderer = hold(context.child(_renderer));
  for (Emitter*& emitter : copy->_emitters)
    emitter = hold(context.child(emitter));
  for (Modifier*& modifier : copy->_modifiers)
    modifier = hold(context.child(modifier));
  return copy;
}

void Group::layoutChannels() {
  unsigned next = FIRST_PARAM_CHANNEL;
  for (unsigned p = 0; p < NB_PARAMS; ++p) {
    const ModelParam param = static_cast<ModelParam>(p);
    _paramFirst[p] = _paramSecond[p] = -1;
    if (!_model || !_model->isEnabled(param))
      continue;
    if (_model->isInterpolated(param)) {
      // Entries may get their ranges after the group is made: always keep a seed.
      _paramFirst[p] = static_cast<int>(next++);
    } else if (_model->isRandom(param)) {
      _paramFirst[p] = static_cast<int>(next++);
      if (_model->isMutable(param))
        _paramSecond[p] = static_cast<int>(next++);
    }
  }
  _nbChannels = next;
  _data.assign(static_cast<size_t>(_nbChannels) * _capacity, 0.0f);
}

void Group::addEmitter(Emitter* emitter) {
  if (!emitter || std::find(_emitters.begin(), _emitters.end(), emitter) != _emitters.end())
    return;
  _emitters.push_back(hold(emitter));
}

void Group::addModifier(Modifier* modifier) {
  if (!modifier || std::find(_modifiers.begin(), _modifiers.end(), modifier) != _modifiers.end())
    return;
  _modifiers.push_back(hold(modifier));
}

void Group::setRenderer(Renderer* renderer) {
  hold(renderer);
  release(_renderer);
  _renderer = renderer;
}

Vector3D Group::getPosition(unsigned index) const {
  return Vector3D(channel(PX)[index], channel(PY)[index], channel(PZ)[index]);
}

Vector3D Group::getVelocity(unsigned index) const {
  return Vector3D(channel(VX)[index], channel(VY)[index], channel(VZ)[index]);
}

float Group::getParamValue(unsigned index, ModelParam param) const {
  if (!_model || static_cast<unsigned>(param) >= NB_PARAMS || !_model->isEnabled(param))
    return Model::getDefaultValue(param);
  const float ratio = channel(AGE)[index] / channel(LIFE)[index];
  const int first = _paramFirst[param];
  const int second = _paramSecond[param];
  if (_model->isInterpolated(param)) {
    const Interpolator* graph = _model->getInterpolator(param);
    if (graph->isEmpty())
      return Model::getDefaultValue(param);
    return graph->interpolate(ratio, first >= 0 ? channel(first)[index] : 0.0f);
  }
  if (_model->isMutable(param)) {
    const float start = second >= 0 ? channel(first)[index] : _model->getParamValue(param, 0);
    const float end = second >= 0 ? channel(second)[index] : _model->getParamValue(param, 1);
    return start + (end - start) * ratio;
  }
  if (first >= 0)
    return channel(first)[index];
  return _model->getParamValue(param, 0);
}

void Group::computeLifeRatios(float* out) const { divideAxis(channel(AGE), channel(LIFE), out, _count); }

void Group::computeParam(ModelParam param, const float* ratios, float* out) const {
  const unsigned n = _count;
  if (!_model || static_cast<unsigned>(param) >= NB_PARAMS || !_model->isEnabled(param)) {
    std::fill_n(out, n, Model::getDefaultValue(param));
    return;
  }
  const float* __restrict ratio = ratios;
  float* __restrict result = out;
  const int first = _paramFirst[param];
  const int second = _paramSecond[param];
  if (_model->isInterpolated(param)) {
    const Interpolator* graph = _model->getInterpolator(param);
    if (graph->isEmpty()) {
      std::fill_n(result, n, Model::getDefaultValue(param));
      return;
    }
    graph->interpolateAll(ratio, channel(first), result, n);
    return;
  }
  if (_model->isMutable(param)) {
    if (second >= 0) {
      lerpAxis(channel(first), channel(second), ratio, result, n);
    } else {
      const float start = _model->getParamValue(param, 0);
      lerpAxis(start, _model->getParamValue(param, 1) - start, ratio, result, n);
    }
    return;
  }
  if (first >= 0)
    std::copy_n(channel(first), n, result);
  else
    std::fill_n(result, n, _model->getParamValue(param, 0));
}

void Group::moveParticle(unsigned from, unsigned to) {
  float* data = _data.data();
  for (unsigned c = 0; c < _nbChannels; ++c) {
    float* ch = data + static_cast<size_t>(c) * _capacity;
    ch[to] = ch[from];
  }
}

void Group::moveAll(float dt, unsigned steps) {
  float* age = channel(AGE);
  const unsigned n = _count;
  const float gx = _gravity.X * dt;
  const float gy = _gravity.Y * dt;
  const float gz = _gravity.Z * dt;
  const float keep = std::max(0.0f, 1.0f - _friction * dt);
  unsigned left = steps;
  for (; left >= 2; left -= 2) {
    ageAxis2(age, n, dt);
    advanceAxis2(channel(PX), channel(VX), n, gx, keep, dt);
    advanceAxis2(channel(PY), channel(VY), n, gy, keep, dt);
    advanceAxis2(channel(PZ), channel(VZ), n, gz, keep, dt);
  }
  if (left == 1) {
    ageAxis(age, n, dt);
    advanceAxis(channel(PX), channel(VX), n, gx, keep, dt);
    advanceAxis(channel(PY), channel(VY), n, gy, keep, dt);
    advanceAxis(channel(PZ), channel(VZ), n, gz, keep, dt);
  }
}

void Group::updateParticles(float dt, unsigned steps, const irr::core::matrix4* world) {
  bool emitting = false;
  for (const Emitter* emitter : _emitters)
    emitting = emitting || !emitter->isEmpty();

  if (!emitting && _modifiers.empty()) {
    // Nothing is born or pulled between the steps, and death only depends on
    // age: every step's motion can be taken in one pass, the dead removed after.
    moveAll(dt, steps);
    removeDead();
  } else {
    for (unsigned s = 0; s < steps; ++s) {
      if (_modifiers.empty()) {
        moveAll(dt, 1);
      } else {
        const unsigned n = _count;
        const float keep = std::max(0.0f, 1.0f - _friction * dt);
        ageAxis(channel(AGE), n, dt);
        accelerateAxis(channel(VX), n, _gravity.X * dt, keep);
        accelerateAxis(channel(VY), n, _gravity.Y * dt, keep);
        accelerateAxis(channel(VZ), n, _gravity.Z * dt, keep);
        const SParticleArrays arrays{channel(PX), channel(PY), channel(PZ), channel(VX), channel(VY), channel(VZ), n};
        for (const Modifier* modifier : _modifiers)
          modifier->modify(arrays, dt, world);
        advanceAxis(channel(PX), channel(VX), n, 0.0f, 1.0f, dt);
        advanceAxis(channel(PY), channel(VY), n, 0.0f, 1.0f, dt);
        advanceAxis(channel(PZ), channel(VZ), n, 0.0f, 1.0f, dt);
      }
      removeDead();
      for (Emitter* emitter : _emitters) {
        const unsigned number = emitter->updateNumber(dt);
        if (number > 0)
          emit(*emitter, number, world);
      }
    }
  }

  if (_computeAABB)
    computeAABB();
}

void Group::removeDead() {
  // The last particle takes the place of a dead one, and is looked at in turn.
  const float* age = channel(AGE);
  const float* life = channel(LIFE);
  unsigned count = _count;
  for (unsigned i = firstDead(age, life, 0, count); i < count; i = firstDead(age, life, i, count)) {
    --count;
    if (i != count)
      moveParticle(count, i);
  }
  _count = count;
}

void Group::emit(Emitter& emitter, unsigned number, const irr::core::matrix4* world) {
  // Particles beyond the capacity are lost (the tank still pays for them).
  number = std::min(number, _capacity - _count);
  const float lifeMin = _model ? _model->getLifeTimeMin() : 1.0f;
  const float lifeMax = _model ? _model->getLifeTimeMax() : 1.0f;
  for (unsigned k = 0; k < number; ++k) {
    const unsigned i = _count++;
    Vector3D position, velocity;
    emitter.generate(position, velocity);
    if (world) {
      world->transformVect(position);
      const float speed = velocity.getLength();
      world->rotateVect(velocity);
      if (speed > 0.0f)
        velocity.setLength(speed);
    }
    channel(PX)[i] = position.X;
    channel(PY)[i] = position.Y;
    channel(PZ)[i] = position.Z;
    channel(VX)[i] = velocity.X;
    channel(VY)[i] = velocity.Y;
    channel(VZ)[i] = velocity.Z;
    channel(AGE)[i] = 0.0f;
    channel(LIFE)[i] = std::max(random(lifeMin, lifeMax), 1e-6f);
    if (!_model)
      continue;
    for (unsigned p = 0; p < NB_PARAMS; ++p) {
      const int first = _paramFirst[p];
      if (first < 0)
        continue;
      const ModelParam param = static_cast<ModelParam>(p);
      if (_model->isInterpolated(param)) {
        channel(first)[i] = random01();
      } else if (_paramSecond[p] >= 0) {
        channel(first)[i] = random(_model->getParamValue(param, 0), _model->getParamValue(param, 1));
        channel(_paramSecond[p])[i] = random(_model->getParamValue(param, 2), _model->getParamValue(param, 3));
      } else {
        channel(first)[i] = random(_model->getParamValue(param, 0), _model->getParamValue(param, 1));
      }
    }
  }
}

void Group::computeAABB() {
  if (_count == 0) {
    _aabbMin = _aabbMax = Vector3D();
    return;
  }
  const float* px = channel(PX);
  const float* py = channel(PY);
  const float* pz = channel(PZ);
  Vector3D low(px[0], py[0], pz[0]);
  Vector3D high = low;
  for (unsigned i = 1; i < _count; ++i) {
    low.X = std::min(low.X, px[i]);
    low.Y = std::min(low.Y, py[i]);
    low.Z = std::min(low.Z, pz[i]);
    high.X = std::max(high.X, px[i]);
    high.Y = std::max(high.Y, py[i]);
    high.Z = std::max(high.Z, pz[i]);
  }
  _aabbMin = low;
  _aabbMax = high;
}

bool Group::isAlive() const {
  if (_count > 0)
    return true;
  for (const Emitter* emitter : _emitters)
    if (!emitter->isEmpty())
      return true;
  return false;
}

} // namespace SPK
