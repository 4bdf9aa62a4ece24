#ifndef IVROMEL_PARTICLES_EMITTER_H
#define IVROMEL_PARTICLES_EMITTER_H

#include "particles/Zone.h"

namespace SPK {

//! Gives birth to particles in a zone: a flow (particles per second, negative to
//! release the whole tank at once), a tank (negative for no limit) and a force
//! (initial speed).
class Emitter : public Object {
public:
  ~Emitter() override;

  void setFlow(float flow) { _flow = flow; }
  float getFlow() const { return _flow; }
  void setTank(int tank) {
    _tank = tank;
    ++_tanksSet;
  }
  int getTank() const { return _tank; }
  void setForce(float min, float max);
  float getForceMin() const { return _forceMin; }
  float getForceMax() const { return _forceMax; }

  void setZone(Zone* zone, bool full = true);
  Zone* getZone() const { return _zone; }
  bool isFullZone() const { return _full; }

  //! An emitter whose tank is empty emits nothing more.
  bool isEmpty() const { return _tank == 0; }
  //! How many times a tank was set, on any emitter: only that makes an empty emitter emit again.
  static unsigned long getTanksSet() { return _tanksSet; }

  //! How many particles are due after dt seconds; takes them from the tank.
  unsigned updateNumber(float dt);

  //! Position and velocity of one new particle in the zone's space.
  void generate(Vector3D& position, Vector3D& velocity) const;

protected:
  Emitter() = default;
  Emitter(const Emitter& other);

  //! Unit direction of a particle born at position.
  virtual Vector3D generateDirection(const Vector3D& position) const = 0;
  //! Re-points the copy's children at their copies.
  void copyChildren(CopyContext& context);

private:
  Zone* _zone = nullptr;
  bool _full = true;
  float _flow = 0.0f;
  int _tank = -1;
  float _forceMin = 0.0f;
  float _forceMax = 0.0f;
  float _fraction = 0.0f;

  static unsigned long _tanksSet;
};

} // namespace SPK

#endif
