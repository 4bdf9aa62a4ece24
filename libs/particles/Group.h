#ifndef PARTICLES_GROUP_H
#define PARTICLES_GROUP_H

#include "particles/Emitter.h"
#include "particles/Model.h"
#include "particles/Modifier.h"
#include "particles/Renderer.h"

#include <matrix4.h>

#include <vector>

namespace SPK {

//! Particles of one model, up to a fixed capacity, with their emitters,
//! modifiers and renderer. Particles live in one block of per-channel arrays
//! made once for the capacity; a dead particle's place is taken by the last one.
class Group : public Object {
public:
  static Group* create(Model* model, unsigned capacity) { return new Group(model, capacity); }
  ~Group() override;

  Model* getModel() const { return _model; }
  unsigned getCapacity() const { return _capacity; }
  unsigned getNbParticles() const { return _count; }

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
  float getAge(unsigned index) const { return channel(AGE)[index]; }
  float getLifeTime(unsigned index) const { return channel(LIFE)[index]; }
  float getParamValue(unsigned index, ModelParam param) const;
  //! Age over life time of every live particle into out (getNbParticles() values).
  void computeLifeRatios(float* out) const;
  //! The parameter of every live particle into out, given their life ratios.
  void computeParam(ModelParam param, const float* ratios, float* out) const;

  const float* getPositionsX() const { return channel(PX); }
  const float* getPositionsY() const { return channel(PY); }
  const float* getPositionsZ() const { return channel(PZ); }
  const float* getVelocitiesX() const { return channel(VX); }
  const float* getVelocitiesY() const { return channel(VY); }
  const float* getVelocitiesZ() const { return channel(VZ); }

  //! One step of dt seconds: ageing, gravity, friction, modifiers and motion,
  //! then deaths (a particle dies once its age reaches its life time), then
  //! births. With a world transform, births and modifier zones are placed by it
  //! (particles then live in world space).
  void updateParticles(float dt, const irr::core::matrix4* world = nullptr) { updateParticles(dt, 1, world); }
  //! Several steps of dt seconds, with the same result as as many single steps.
  void updateParticles(float dt, unsigned steps, const irr::core::matrix4* world);

  //! Whether anything can still happen: live particles or an emitter with particles left.
  bool isAlive() const;

  Object* clone(CopyContext& context) const override;

private:
  enum EChannel { PX, PY, PZ, VX, VY, VZ, AGE, LIFE, FIRST_PARAM_CHANNEL };

  Group(Model* model, unsigned capacity);
  Group(const Group& other);

  float* channel(unsigned c) { return _data.data() + static_cast<size_t>(c) * _capacity; }
  const float* channel(unsigned c) const { return _data.data() + static_cast<size_t>(c) * _capacity; }
  void layoutChannels();
  void moveParticle(unsigned from, unsigned to);
  //! Ageing and motion of steps steps without births or modifiers in between.
  void moveAll(float dt, unsigned steps);
  void removeDead();
  void emit(Emitter& emitter, unsigned number, const irr::core::matrix4* world);
  void computeAABB();

  Model* _model;
  unsigned _capacity;
  unsigned _count = 0;
  std::vector<Emitter*> _emitters;
  std::vector<Modifier*> _modifiers;
  Renderer* _renderer = nullptr;
  Vector3D _gravity;
  float _friction = 0.0f;
  bool _computeAABB = false;
  Vector3D _aabbMin;
  Vector3D _aabbMax;

  //! Per-particle channels of each parameter: the drawn value, the start and end
  //! values, or the interpolator seed (-1 when the model's values suffice).
  int _paramFirst[NB_PARAMS];
  int _paramSecond[NB_PARAMS];
  unsigned _nbChannels = FIRST_PARAM_CHANNEL;
  std::vector<float> _data;
};

} // namespace SPK

#endif
