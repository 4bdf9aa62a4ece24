#ifndef IVROMEL_PARTICLES_SYSTEM_H
#define IVROMEL_PARTICLES_SYSTEM_H

#include "particles/Group.h"

#include <vector>

namespace SPK {

//! Groups simulated together. How a frame's time becomes simulation steps is
//! set for every system at once: an optional clamp of the frame time, then
//! either one step per update (the default) or adaptive steps, where short
//! updates are gathered until they reach the minimum and long ones are cut into
//! equal steps no longer than the maximum.
class System : public Object {
public:
  enum EStepMode { STEP_REAL, STEP_ADAPTIVE };

  ~System() override;

  static void setClampStep(bool enable, float clamp = 1.0f);
  static void useAdaptiveStep(float minStep, float maxStep);
  static void useRealStep();
  static bool isClampStepEnabled() { return _clampEnabled; }
  static float getClampStep() { return _clampStep; }
  static EStepMode getStepMode() { return _stepMode; }
  static float getMinStep() { return _minStep; }
  static float getMaxStep() { return _maxStep; }

  void addGroup(Group* group);
  size_t getNbGroups() const { return _groups.size(); }
  Group* getGroup(size_t index) const { return _groups[index]; }
  unsigned getNbParticles() const;
  //! Whether a group holds live particles (see Group::hasParticles).
  bool hasParticles() const;

  //! Advances by deltaTime seconds; returns whether the system is still alive.
  bool updateParticles(float deltaTime);
  //! Live particles, or an emitter with particles left.
  bool isAlive() const;

  bool isTopLevel() const override { return true; }

protected:
  System() = default;

  //! Where births are placed in a world-transformed system; null otherwise.
  virtual const irr::core::matrix4* getWorldTransform() const { return nullptr; }
  //! Fills this (fresh) system with copies of other's groups.
  void copyGroups(const System& other, CopyContext& context);

private:
  //! Every group takes its steps; returns whether the system is still alive.
  bool step(float dt, unsigned steps);

  std::vector<Group*> _groups;
  float _pending = 0.0f;

  static bool _clampEnabled;
  static float _clampStep;
  static EStepMode _stepMode;
  static float _minStep;
  static float _maxStep;
};

} // namespace SPK

#endif
