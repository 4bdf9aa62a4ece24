#ifndef IVROMEL_PARTICLES_GROUP_H
#define IVROMEL_PARTICLES_GROUP_H

#include "particles/Emitter.h"
#include "particles/GroupPool.h"
#include "particles/Model.h"
#include "particles/Modifier.h"
#include "particles/Renderer.h"

#include <matrix4.h>

#include <memory>
#include <vector>

namespace SPK {

//! Particles of one model, up to a fixed capacity, with their emitters,
//! modifiers and renderer. Particles live in per-channel arrays, in a slot of a
//! pool the group shares with its copies (see GroupPool); a dead particle's
//! place is taken by the last one.
class Group : public Object {
public:
  static Group* create(Model* model, unsigned capacity) { return new Group(model, capacity); }
  ~Group() override;

  Model* getModel() const { return _model; }
  unsigned getCapacity() const { return _capacity; }
  unsigned getNbParticles() const {
    settle();
    return _count;
  }
  //! Whether live particles are left, without taking pending steps (see
  //! visitParticles): a group only keeps steps pending while some particle
  //! outlives them.
  bool hasParticles() const { return _count > 0; }

  void addEmitter(Emitter* emitter);
  size_t getNbEmitters() const { return _emitters.size(); }
  Emitter* getEmitter(size_t index) const { return _emitters[index]; }

  void addModifier(Modifier* modifier);
  size_t getNbModifiers() const { return _modifiers.size(); }
  Modifier* getModifier(size_t index) const { return _modifiers[index]; }

  void setRenderer(Renderer* renderer);
  Renderer* getRenderer() const { return _renderer; }

  void setGravity(const Vector3D& gravity) { _gravity = gravity; }
  const Vector3D& getGravity() const { return _gravity; }
  //! Speed lost per second, as a fraction of the speed.
  void setFriction(float friction) { _friction = friction; }
  float getFriction() const { return _friction; }

  //! Keeps the box around the live particles up to date after each step.
  void enableAABBComputing(bool enable) { _computeAABB = enable; }
  bool isAABBComputingEnabled() const { return _computeAABB; }
  const Vector3D& getAABBMin() const { return _aabbMin; }
  const Vector3D& getAABBMax() const { return _aabbMax; }

  Vector3D getPosition(unsigned index) const;
  Vector3D getVelocity(unsigned index) const;
  float getAge(unsigned index) const { return channel(SChannelLayout::AGE)[index]; }
  float getLifeTime(unsigned index) const { return channel(SChannelLayout::LIFE)[index]; }
  float getParamValue(unsigned index, ModelParam param) const;
  //! Age over life time of every live particle into out (getNbParticles() values).
  void computeLifeRatios(float* out) const;
  //! The parameter of every live particle into out, given their life ratios.
  void computeParam(ModelParam param, const float* ratios, float* out) const;

  const float* getPositionsX() const { return channel(SChannelLayout::PX); }
  const float* getPositionsY() const { return channel(SChannelLayout::PY); }
  const float* getPositionsZ() const { return channel(SChannelLayout::PZ); }
  const float* getVelocitiesX() const { return channel(SChannelLayout::VX); }
  const float* getVelocitiesY() const { return channel(SChannelLayout::VY); }
  const float* getVelocitiesZ() const { return channel(SChannelLayout::VZ); }

  //! The pool the particles live in, and where the group's slot starts in it.
  const GroupPool& getPool() const { return *_pool; }
  size_t getPoolPosition() const { return GroupPool::positionOf(_slot, _pool->getStride()); }

  //! One step of dt seconds: ageing, gravity, friction, modifiers and motion,
  //! then deaths (a particle dies once its age reaches its life time), then
  //! births. With a world transform, births and modifier zones are placed by it
  //! (particles then live in world space).
  //! Returns isAlive() after the step.
  bool updateParticles(float dt, const irr::core::matrix4* world = nullptr) { return updateParticles(dt, 1, world); }
  //! Several steps of dt seconds, with the same result as as many single steps.
  bool updateParticles(float dt, unsigned steps, const irr::core::matrix4* world);

  //! Whether anything can still happen: live particles or an emitter with particles left.
  bool isAlive() const;

  //! Called with stretches [from, from + n) of the live particles, in order.
  using ChunkVisitor = void (*)(void* context, unsigned from, unsigned n);
  //! Visits the live particles chunk particles at a time (chunk a multiple of
  //! eight). Steps left pending by updateParticles (motion, ageing, deaths) are
  //! taken on the way, chunk by chunk, each chunk visited once final, so that
  //! its values are still in the cache; the result is the same as if the steps
  //! had been taken first. The visitor must not change the group.
  void visitParticles(unsigned chunk, ChunkVisitor visit, void* context) const;
  //! Whether updateParticles left steps for visitParticles to take.
  bool hasPendingSteps() const { return _pendingSteps > 0; }

  //! Steps of motion and ageing a pass takes on its way: per step, age += Dt,
  //! v = (v + G) * Keep, p += v * Dt (G the gravity times Dt), in that order.
  struct SSteps {
    float GX, GY, GZ, Keep, Dt;
    unsigned Count;
  };
  //! A pass that takes the pending steps itself, in the loop that reads the
  //! particles for its own work (see passParticles).
  class IStepPass {
  public:
    virtual ~IStepPass() = default;
    //! The n particles from from: with steps, it first moves and ages them (and
    //! may do so up to the next multiple of eight: the stale end of a slot).
    //! Returns whether any of the n has reached its life time (may be true
    //! when none has).
    virtual bool pass(unsigned from, unsigned n, const SSteps* steps) = 0;
    //! Particle i, moved and final, has taken a dead one's place in the chunk
    //! last passed.
    virtual void replaced(unsigned i) = 0;
    //! The chunk last passed holds n live particles from from on (at most those passed).
    virtual void kept(unsigned from, unsigned n) = 0;
  };
  //! As visitParticles, but the pass takes the steps: each chunk is passed,
  //! its dead removed (each replacement moved first unless its chunk already
  //! was), then what is kept told.
  void passParticles(unsigned chunk, IStepPass& pass) const;

  Object* clone(CopyContext& context) const override;

private:
  Group(Model* model, unsigned capacity);
  Group(const Group& other);

  float* channel(unsigned c) {
    settle();
    return _pool->at(c, getPoolPosition());
  }
  const float* channel(unsigned c) const {
    settle();
    return _pool->at(c, getPoolPosition());
  }
  //! A channel as it is, pending steps or not.
  float* rawChannel(unsigned c) const { return _pool->at(c, getPoolPosition()); }
  //! Takes the pending steps, if any.
  void settle() const {
    if (_pendingSteps > 0)
      takePendingSteps();
  }
  void takePendingSteps() const;
  //! Whether the steps may wait for the renderer (see visitParticles).
  bool canDefer(float dt, unsigned steps) const;
  void moveParticle(unsigned from, unsigned to) const;
  //! Ageing and motion of steps steps without births or modifiers in between.
  void moveAll(float dt, unsigned steps) const;
  void removeDead() const;
  void emit(Emitter& emitter, unsigned number, const irr::core::matrix4* world);
  void computeAABB();
  //! Whether an emitter has particles left (known without looking while no tank was set).
  bool emitting() const;

  Model* _model;
  unsigned _capacity;
  //! Live particles (some of which pending steps may kill).
  mutable unsigned _count = 0;
  //! Steps of _pendingDt seconds not taken yet.
  mutable unsigned _pendingSteps = 0;
  mutable float _pendingDt = 0.0f;
  //! The longest time a live particle has left.
  float _longestLeft = 0.0f;
  std::vector<Emitter*> _emitters;
  std::vector<Modifier*> _modifiers;
  Renderer* _renderer = nullptr;
  Vector3D _gravity;
  float _friction = 0.0f;
  bool _computeAABB = false;
  Vector3D _aabbMin;
  Vector3D _aabbMax;
  //! Every emitter was empty when Emitter::getTanksSet() was _emptySince.
  mutable bool _emittersEmpty = false;
  mutable unsigned long _emptySince = 0;

  //! Per-particle channels (the motion, the life and of each parameter the drawn
  //! value, the start and end values, or the interpolator seed), in a slot of the pool.
  std::shared_ptr<GroupPool> _pool;
  unsigned _slot;
};

} // namespace SPK

#endif
