/*
 * Simulates the particles of a group: updateParticles ages them, applies gravity, friction and
 * modifiers, moves them, removes the dead and lets the emitters add new ones. The values lie in
 * one array per channel inside a slot of a shared pool, with the live particles packed at the
 * front, so a death copies the last particle over the dead one and the order of particles is not
 * kept. When nothing is born or pulled, steps can stay pending in _pendingSteps and _pendingDt
 * until visitParticles or passParticles takes them chunk by chunk, or settle() takes them because
 * a channel is asked for.
 */
#include "particles/Group.h"

#include "particles/Random.h"
#include "particles/Wide.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#include <matrix4.h>
#endif

namespace SPK {

namespace {

// Gravity is added before friction scales the sum, so friction also damps the speed just gained: v
// = 10, gain = -1 and keep = 0.9 give 8.1. Positions are left alone, so that modifiers can still
// change the velocity before advanceAxis uses it.
SPK_WIDE void accelerateAxis(float* __restrict v, unsigned n, float gain, float keep) {
  for (unsigned i = 0; i < n; ++i)
    v[i] = (v[i] + gain) * keep;
}

// The position moves by the velocity just updated, not by the one from before the step. With gain
// 0 and keep 1 only the motion is left, which is how updateParticles calls it after the modifiers.
SPK_WIDE void advanceAxis(float* __restrict p, float* __restrict v, unsigned n, float gain, float keep, float dt) {
  for (unsigned i = 0; i < n; ++i) {
    v[i] = (v[i] + gain) * keep;
    p[i] += v[i] * dt;
  }
}

// Ageing and motion of n particles in one pass (restrict is only taken from parameters).
#define SPK_MOTION_PARAMETERS                                                                                          \
  float *__restrict age, float *__restrict px, float *__restrict py, float *__restrict pz, float *__restrict vx,       \
      float *__restrict vy, float *__restrict vz, unsigned n, float gx, float gy, float gz, float keep, float dt

//! One step of advanceAxis on every axis, and the ageing.
SPK_WIDE void advanceAll(SPK_MOTION_PARAMETERS) {
  for (unsigned i = 0; i < n; ++i) {
    age[i] += dt;
    vx[i] = (vx[i] + gx) * keep;
    px[i] += vx[i] * dt;
    vy[i] = (vy[i] + gy) * keep;
    py[i] += vy[i] * dt;
    vz[i] = (vz[i] + gz) * keep;
    pz[i] += vz[i] * dt;
  }
}

//! Two steps of advanceAll in one pass, with the same arithmetic.
SPK_WIDE void advanceAll2(SPK_MOTION_PARAMETERS) {
  for (unsigned i = 0; i < n; ++i) {
    // Two separate additions, because age + 2 * dt could round differently and let a particle die
    // a step earlier or later than with single steps.
    age[i] = (age[i] + dt) + dt;
    // The values between the two steps stay in locals, so each array is read and written once.
    // From x = 0 and v = 0 with gx = 1, keep = 0.5 and dt = 1, the velocity goes 0.5, 0.75 and the
    // position 0.5, 1.25.
    float velocity = (vx[i] + gx) * keep;
    float position = px[i] + velocity * dt;
    velocity = (velocity + gx) * keep;
    px[i] = position + velocity * dt;
    vx[i] = velocity;
    velocity = (vy[i] + gy) * keep;
    position = py[i] + velocity * dt;
    velocity = (velocity + gy) * keep;
    py[i] = position + velocity * dt;
    vy[i] = velocity;
    velocity = (vz[i] + gz) * keep;
    position = pz[i] + velocity * dt;
    velocity = (velocity + gz) * keep;
    pz[i] = position + velocity * dt;
    vz[i] = velocity;
  }
}

#undef SPK_MOTION_PARAMETERS

SPK_WIDE void ageAxis(float* __restrict age, unsigned n, float dt) {
  for (unsigned i = 0; i < n; ++i)
    age[i] += dt;
}

//! The first particle from index from on whose age has reached its life time, or n.
unsigned firstDeadScalar(const float* age, const float* life, unsigned from, unsigned n) {
  // A particle whose age equals its life time already counts as dead.
  while (from < n && age[from] < life[from])
    ++from;
  return from;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Runs of living particles are skipped eight or four at a time.
__attribute__((target("avx2"))) unsigned firstDeadAvx2(const float* age, const float* life, unsigned from, unsigned n) {
  for (; from + 8 <= n; from += 8) {
    // Each dead lane sets one bit of the mask, the first lane the lowest bit, so the number of
    // trailing zeros is the first dead lane: lanes 3 and 6 give binary 1001000, hence from + 3.
    // The builtin is undefined for zero, which the test on dead rules out.
    const int dead =
        _mm256_movemask_ps(_mm256_cmp_ps(_mm256_loadu_ps(age + from), _mm256_loadu_ps(life + from), _CMP_GE_OQ));
    if (dead)
      return from + static_cast<unsigned>(__builtin_ctz(static_cast<unsigned>(dead)));
  }
  // Fewer than eight particles are left, and they are compared one by one so that nothing past n
  // is read or reported.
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

// SSE is part of every x86-64 processor, so firstDeadSse needs no target attribute. The AVX2
// version must stay behind a run-time choice, as a processor without it would fault on its
// instructions.
inline unsigned firstDead(const float* age, const float* life, unsigned from, unsigned n) {
  return useWideLoops() ? firstDeadAvx2(age, life, from, n) : firstDeadSse(age, life, from, n);
}
#else
inline unsigned firstDead(const float* age, const float* life, unsigned from, unsigned n) {
  return firstDeadScalar(age, life, from, n);
}
#endif

} // namespace

// The layout is fixed here from what the model enables at this moment. _pool is declared before
// _slot in the class, so the pool exists when the slot is acquired.
Group::Group(Model* model, unsigned capacity)
    : _model(hold(model)), _capacity(capacity), _pool(std::make_shared<GroupPool>(capacity, SChannelLayout::of(model))),
      _slot(_pool->acquire()) {}

// Settling the source first gives a final _count and final channels to copy, and the copy starts
// with no pending steps of its own. The pointers to model, renderer, emitters and modifiers are
// copied without a hold although the destructor releases them, so clone() must replace each with a
// held one.
Group::Group(const Group& other)
    : Object(other), _model(other._model), _capacity(other._capacity), _count((other.settle(), other._count)),
      _longestLeft(other._longestLeft), _emitters(other._emitters), _modifiers(other._modifiers),
      _renderer(other._renderer), _gravity(other._gravity), _friction(other._friction),
      _computeAABB(other._computeAABB), _aabbMin(other._aabbMin), _aabbMax(other._aabbMax), _pool(other._pool),
      _slot(_pool->acquire()) {
  // The slot is taken first: the pool may have grown.
  for (unsigned c = 0; c < _pool->getLayout().NbChannels; ++c)
    std::copy_n(other.channel(c), _count, channel(c));
}

// The renderer is told to forget the group while the group still has its slot. The pool itself
// lives on as long as a copy shares it.
Group::~Group() {
  if (_renderer)
    _renderer->forget(*this);
  _pool->release(_slot);
  for (Emitter* emitter : _emitters)
    release(emitter);
  for (Modifier* modifier : _modifiers)
    release(modifier);
  release(_renderer);
  release(_model);
}

// Each pointer taken over by the copy constructor is exchanged for the context's child and held
// once, which balances the releases in the destructor. The loops use references to the pointers,
// so the copy's own lists are overwritten in place.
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

// Only the answer "all empty" is cached, since an emitter with particles left may run out at any
// step. If it was cached when getTanksSet() gave 7, calls return at once while it still gives 7,
// and the emitters are looked at again once it differs.
bool Group::emitting() const {
  if (_emittersEmpty && _emptySince == Emitter::getTanksSet())
    return false;
  for (const Emitter* emitter : _emitters)
    if (!emitter->isEmpty()) {
      _emittersEmpty = false;
      return true;
    }
  _emittersEmpty = true;
  _emptySince = Emitter::getTanksSet();
  return false;
}

void Group::addEmitter(Emitter* emitter) {
  if (!emitter || std::find(_emitters.begin(), _emitters.end(), emitter) != _emitters.end())
    return;
  // The new emitter may have particles left although no tank was set since the cached answer.
  _emittersEmpty = false;
  _emitters.push_back(hold(emitter));
}

void Group::addModifier(Modifier* modifier) {
  if (!modifier || std::find(_modifiers.begin(), _modifiers.end(), modifier) != _modifiers.end())
    return;
  _modifiers.push_back(hold(modifier));
}

// The new renderer is held before the old one is released, so setting the same renderer again
// never leaves it without this group's hold.
void Group::setRenderer(Renderer* renderer) {
  if (_renderer && renderer != _renderer)
    _renderer->forget(*this);
  hold(renderer);
  release(_renderer);
  _renderer = renderer;
}

Vector3D Group::getPosition(unsigned index) const {
  return Vector3D(getPositionsX()[index], getPositionsY()[index], getPositionsZ()[index]);
}

Vector3D Group::getVelocity(unsigned index) const {
  return Vector3D(getVelocitiesX()[index], getVelocitiesY()[index], getVelocitiesZ()[index]);
}

float Group::getParamValue(unsigned index, ModelParam param) const {
  if (!_model || static_cast<unsigned>(param) >= NB_PARAMS || !_model->isEnabled(param))
    return Model::getDefaultValue(param);
  // emit() keeps life times at 1e-6 or more, so this never divides by zero for a live particle.
  const float ratio = getAge(index) / getLifeTime(index);
  const int first = _pool->getLayout().ParamFirst[param];
  const int second = _pool->getLayout().ParamSecond[param];
  if (_model->isInterpolated(param)) {
    const Interpolator* graph = _model->getInterpolator(param);
    if (graph->isEmpty())
      return Model::getDefaultValue(param);
    return graph->interpolate(ratio, first >= 0 ? channel(first)[index] : 0.0f);
  }
  // With a second channel both ends were drawn per particle at birth; otherwise they are the
  // model's values 0 and 1. A start of 2 and an end of 6 give 3 at a ratio of 0.25.
  if (_model->isMutable(param)) {
    const float start = second >= 0 ? channel(first)[index] : _model->getParamValue(param, 0);
    const float end = second >= 0 ? channel(second)[index] : _model->getParamValue(param, 1);
    return start + (end - start) * ratio;
  }
  if (first >= 0)
    return channel(first)[index];
  return _model->getParamValue(param, 0);
}

void Group::computeLifeRatios(float* out) const { _pool->computeLifeRatios(getPoolPosition(), _count, out); }

void Group::computeParam(ModelParam param, const float* ratios, float* out) const {
  _pool->computeParam(_model, param, getPoolPosition(), ratios, out, _count);
}

// Copies every channel, the drawn parameters and seeds included, so the particle looks the same in
// its new place. The old place keeps its values and becomes stale once the caller lowers the
// count.
void Group::moveParticle(unsigned from, unsigned to) const {
  const size_t position = getPoolPosition();
  for (unsigned c = 0; c < _pool->getLayout().NbChannels; ++c) {
    float* ch = _pool->at(c, position);
    ch[to] = ch[from];
  }
}

namespace {

//! The motion channels of a group from a particle on.
struct SMotion {
  float *Age, *PX, *PY, *PZ, *VX, *VY, *VZ;
  SMotion from(unsigned i) const { return SMotion{Age + i, PX + i, PY + i, PZ + i, VX + i, VY + i, VZ + i}; }
};

//! steps steps of dt seconds of ageing and motion for n particles.
void advance(const SMotion& m, unsigned n, float gx, float gy, float gz, float keep, float dt, unsigned steps) {
  unsigned left = steps;
  // Five steps become two double passes and one single pass, which goes over the arrays three
  // times instead of five.
  for (; left >= 2; left -= 2)
    advanceAll2(m.Age, m.PX, m.PY, m.PZ, m.VX, m.VY, m.VZ, n, gx, gy, gz, keep, dt);
  if (left == 1)
    advanceAll(m.Age, m.PX, m.PY, m.PZ, m.VX, m.VY, m.VZ, n, gx, gy, gz, keep, dt);
}

} // namespace

// A count of 13 is rounded up to 16. Friction takes at most the whole speed: friction 20 with dt
// 0.1 would give a factor of -1 and turn particles around, so it is held at 0.
void Group::moveAll(float dt, unsigned steps) const {
  if (_count == 0)
    return;
  const SMotion m{rawChannel(SChannelLayout::AGE), rawChannel(SChannelLayout::PX), rawChannel(SChannelLayout::PY),
                  rawChannel(SChannelLayout::PZ),  rawChannel(SChannelLayout::VX), rawChannel(SChannelLayout::VY),
                  rawChannel(SChannelLayout::VZ)};
  // Whole vectors: the stale end of the slot may move too (slots hold whole eights).
  advance(m, (_count + 7) & ~7u, _gravity.X * dt, _gravity.Y * dt, _gravity.Z * dt,
          std::max(0.0f, 1.0f - _friction * dt), dt, steps);
}

// The pending count is cleared first, so that a settle() reached from here finds nothing to do.
// _longestLeft is not touched, because updateParticles already lowered it when it put the steps
// off.
void Group::takePendingSteps() const {
  const unsigned steps = _pendingSteps;
  _pendingSteps = 0;
  moveAll(_pendingDt, steps);
  removeDead();
}

// With two steps of 0.25 s, the longest-lived particle must have more than 0.501 s left.
// hasParticles() and isAlive() rely on this when they test _count without settling.
bool Group::canDefer(float dt, unsigned steps) const {
  // Some particle must outlive the steps (with room for rounding), so that the
  // group stays alive whatever the steps kill.
  return _count > 0 && _renderer && _renderer->takesPendingSteps() &&
         _longestLeft - dt * static_cast<float>(steps) > 1e-3f;
}

void Group::visitParticles(unsigned chunk, ChunkVisitor visit, void* context) const {
  if (_pendingSteps == 0) {
    for (unsigned from = 0; from < _count; from += chunk)
      visit(context, from, std::min(chunk, _count - from));
    return;
  }
  const unsigned steps = _pendingSteps;
  const float dt = _pendingDt;
  // Cleared before the first visit, so that a visitor reading channels does not take the steps a
  // second time. _count is only written at the end, so a visitor must go by the n it is given.
  _pendingSteps = 0;
  const SMotion m{rawChannel(SChannelLayout::AGE), rawChannel(SChannelLayout::PX), rawChannel(SChannelLayout::PY),
                  rawChannel(SChannelLayout::PZ),  rawChannel(SChannelLayout::VX), rawChannel(SChannelLayout::VY),
                  rawChannel(SChannelLayout::VZ)};
  const float* life = rawChannel(SChannelLayout::LIFE);
  const float gx = _gravity.X * dt, gy = _gravity.Y * dt, gz = _gravity.Z * dt;
  const float keep = std::max(0.0f, 1.0f - _friction * dt);
  // As moveAll then removeDead, a chunk at a time: the chunk moves, then its
  // dead take the last particles, each moved first unless its chunk already was.
  unsigned count = _count;
  for (unsigned from = 0; from < count; from += chunk) {
    const unsigned to = std::min(from + chunk, count);
    // from is a multiple of eight because chunk is, so rounding the end up stays within whole
    // eights of the slot and never reaches into a later chunk.
    advance(m.from(from), ((to + 7) & ~7u) - from, gx, gy, gz, keep, dt, steps);
    for (unsigned i = firstDead(m.Age, life, from, std::min(to, count)); i < std::min(to, count);
         i = firstDead(m.Age, life, i, std::min(to, count))) {
      --count;
      if (i == count)
        continue;
      // A particle at or past to belongs to a chunk not moved yet and needs its steps now; one
      // below to moved with this chunk. With chunk 8, ten particles and number 3 dead, number 9 is
      // moved alone, then copied to 3. The search resumes at 3, as the newcomer may be dead too.
      if (count >= to)
        advance(m.from(count), 1, gx, gy, gz, keep, dt, steps);
      moveParticle(count, i);
    }
    // A chunk whose particles all died without replacement is not visited.
    if (std::min(to, count) > from)
      visit(context, from, std::min(to, count) - from);
  }
  _count = count;
}

void Group::passParticles(unsigned chunk, IStepPass& pass) const {
  if (_pendingSteps == 0) {
    for (unsigned from = 0; from < _count; from += chunk) {
      const unsigned n = std::min(chunk, _count - from);
      pass.pass(from, n, nullptr);
      pass.kept(from, n);
    }
    return;
  }
  const unsigned steps = _pendingSteps;
  const float dt = _pendingDt;
  _pendingSteps = 0;
  const SMotion m{rawChannel(SChannelLayout::AGE), rawChannel(SChannelLayout::PX), rawChannel(SChannelLayout::PY),
                  rawChannel(SChannelLayout::PZ),  rawChannel(SChannelLayout::VX), rawChannel(SChannelLayout::VY),
                  rawChannel(SChannelLayout::VZ)};
  const float* life = rawChannel(SChannelLayout::LIFE);
  const SSteps taken{
      _gravity.X * dt, _gravity.Y * dt, _gravity.Z * dt, std::max(0.0f, 1.0f - _friction * dt), dt, steps};
  unsigned count = _count;
  for (unsigned from = 0; from < count; from += chunk) {
    const unsigned to = std::min(from + chunk, count);
    // The pass has moved the chunk itself; when it reports no death the search is skipped, so it
    // must never return false with a dead particle among the n.
    if (pass.pass(from, to - from, &taken)) {
      for (unsigned i = firstDead(m.Age, life, from, std::min(to, count)); i < std::min(to, count);
           i = firstDead(m.Age, life, i, std::min(to, count))) {
        --count;
        if (i == count)
          continue;
        if (count >= to)
          advance(m.from(count), 1, taken.GX, taken.GY, taken.GZ, taken.Keep, dt, steps);
        moveParticle(count, i);
        // The newcomer has not been checked yet: if it is dead too, i is filled again and told
        // again, or falls off the end. The last call for an i and the range given to kept() are
        // what count.
        pass.replaced(i);
      }
    }
    const unsigned end = std::min(to, count);
    pass.kept(from, end > from ? end - from : 0);
  }
  _count = count;
}

bool Group::updateParticles(float dt, unsigned steps, const irr::core::matrix4* world) {
  const bool emits = emitting();
  if (!emits && _count == 0) {
    if (_computeAABB)
      computeAABB();
    return false;
  }
  // There is room for one batch of pending steps only, so the earlier one must be taken before
  // another is stored.
  settle();
  if (!emits && _modifiers.empty()) {
    // Nothing is born or pulled between the steps, and death only depends on
    // age: every step's motion can be taken in one pass, the dead removed after;
    // where the renderer takes them, while it makes the vertices.
    if (!_computeAABB && canDefer(dt, steps)) {
      _pendingSteps = steps;
      _pendingDt = dt;
    } else if (_count > 0) {
      moveAll(dt, steps);
      removeDead();
    }
    // Lowered for steps put off as well, so the next canDefer() counts from the time after them.
    _longestLeft -= dt * static_cast<float>(steps);
  } else {
    for (unsigned s = 0; s < steps; ++s) {
      if (_modifiers.empty()) {
        moveAll(dt, 1);
      } else {
        const unsigned n = _count;
        const float keep = std::max(0.0f, 1.0f - _friction * dt);
        // Modifiers see velocities that already have gravity and friction, but positions from
        // before the step; the positions move only afterwards, with whatever velocity the
        // modifiers left.
        ageAxis(channel(SChannelLayout::AGE), n, dt);
        accelerateAxis(channel(SChannelLayout::VX), n, _gravity.X * dt, keep);
        accelerateAxis(channel(SChannelLayout::VY), n, _gravity.Y * dt, keep);
        accelerateAxis(channel(SChannelLayout::VZ), n, _gravity.Z * dt, keep);
        const SParticleArrays arrays{channel(SChannelLayout::PX),
                                     channel(SChannelLayout::PY),
                                     channel(SChannelLayout::PZ),
                                     channel(SChannelLayout::VX),
                                     channel(SChannelLayout::VY),
                                     channel(SChannelLayout::VZ),
                                     n};
        for (const Modifier* modifier : _modifiers)
          modifier->modify(arrays, dt, world);
        advanceAxis(channel(SChannelLayout::PX), channel(SChannelLayout::VX), n, 0.0f, 1.0f, dt);
        advanceAxis(channel(SChannelLayout::PY), channel(SChannelLayout::VY), n, 0.0f, 1.0f, dt);
        advanceAxis(channel(SChannelLayout::PZ), channel(SChannelLayout::VZ), n, 0.0f, 1.0f, dt);
      }
      // Deaths come before births, so places freed in this step can be filled at once, and newborn
      // particles start the next step with age 0. _longestLeft is lowered in between, so that it
      // takes no time off the newborn.
      removeDead();
      _longestLeft -= dt;
      for (Emitter* emitter : _emitters) {
        const unsigned number = emitter->updateNumber(dt);
        if (number > 0)
          emit(*emitter, number, world);
      }
    }
  }

  if (_computeAABB)
    computeAABB();
  return isAlive();
}

void Group::removeDead() const {
  // The last particle takes the place of a dead one, and is looked at in turn.
  const float* age = rawChannel(SChannelLayout::AGE);
  const float* life = rawChannel(SChannelLayout::LIFE);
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
  if (number == 0)
    return;
  settle();
  const float lifeMin = _model ? _model->getLifeTimeMin() : 1.0f;
  const float lifeMax = _model ? _model->getLifeTimeMax() : 1.0f;
  // These pointers stay valid through the loop because nothing in it acquires a slot, which is
  // what can move the pool's arrays.
  float* px = rawChannel(SChannelLayout::PX);
  float* py = rawChannel(SChannelLayout::PY);
  float* pz = rawChannel(SChannelLayout::PZ);
  float* vx = rawChannel(SChannelLayout::VX);
  float* vy = rawChannel(SChannelLayout::VY);
  float* vz = rawChannel(SChannelLayout::VZ);
  float* age = rawChannel(SChannelLayout::AGE);
  float* life = rawChannel(SChannelLayout::LIFE);
  // What each parameter with channels draws, in the order of the parameters:
  // a seed, one value, or a start and an end.
  struct SDraw {
    float* First;
    float* Second;
    bool Seed;
    float Low, High, LowEnd, HighEnd;
  };
  SDraw draws[NB_PARAMS];
  unsigned nbDraws = 0;
  for (unsigned p = 0; _model && p < NB_PARAMS; ++p) {
    const int first = _pool->getLayout().ParamFirst[p];
    if (first < 0)
      continue;
    const ModelParam param = static_cast<ModelParam>(p);
    const int second = _pool->getLayout().ParamSecond[p];
    SDraw& draw = draws[nbDraws++];
    draw.First = rawChannel(static_cast<unsigned>(first));
    // Values 0 and 1 of the model bound the start and 2 and 3 the end; without a second channel
    // only the first pair is drawn from.
    draw.Second = second >= 0 && !_model->isInterpolated(param) ? rawChannel(static_cast<unsigned>(second)) : nullptr;
    draw.Seed = _model->isInterpolated(param);
    draw.Low = _model->getParamValue(param, 0);
    draw.High = _model->getParamValue(param, 1);
    draw.LowEnd = draw.Second ? _model->getParamValue(param, 2) : 0.0f;
    draw.HighEnd = draw.Second ? _model->getParamValue(param, 3) : 0.0f;
  }
  for (unsigned k = 0; k < number; ++k) {
    const unsigned i = _count++;
    Vector3D position, velocity;
    emitter.generate(position, velocity);
    if (world) {
      world->transformVect(position);
      // The matrix may carry a scale, which would change the speed along with the direction. With
      // a scale of 2 a speed of 3 becomes 6 and is set back to 3; a zero velocity has no direction
      // to rescale.
      const float speed = velocity.getLength();
      world->rotateVect(velocity);
      if (speed > 0.0f)
        velocity.setLength(speed);
    }
    px[i] = position.X;
    py[i] = position.Y;
    pz[i] = position.Z;
    vx[i] = velocity.X;
    vy[i] = velocity.Y;
    vz[i] = velocity.Z;
    age[i] = 0.0f;
    // The lower bound keeps age over life time finite even when the model allows a life time of
    // zero.
    const float lifeTime = std::max(random(lifeMin, lifeMax), 1e-6f);
    life[i] = lifeTime;
    _longestLeft = std::max(_longestLeft, lifeTime);
    for (unsigned d = 0; d < nbDraws; ++d) {
      const SDraw& draw = draws[d];
      if (draw.Seed) {
        draw.First[i] = random01();
      } else {
        draw.First[i] = random(draw.Low, draw.High);
        if (draw.Second)
          draw.Second[i] = random(draw.LowEnd, draw.HighEnd);
      }
    }
  }
}

void Group::computeAABB() {
  if (_count == 0) {
    _aabbMin = _aabbMax = Vector3D();
    return;
  }
  const float* px = channel(SChannelLayout::PX);
  const float* py = channel(SChannelLayout::PY);
  const float* pz = channel(SChannelLayout::PZ);
  // Starting from the first particle rather than from zero keeps the origin out of the box. Only
  // positions count, not the size at which particles are drawn.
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

// The count is tested first, so the emitters are only asked when no particle is left.
bool Group::isAlive() const { return _count > 0 || emitting(); }

} // namespace SPK
