#ifndef IVROMEL_ENTITIES_ISTATICBATTERY_H
#define IVROMEL_ENTITIES_ISTATICBATTERY_H

#include "entities/EBatteryType.h"

#include <vector3d.h>

#include <list>

namespace irr {
namespace scene {
class IAnimatedMesh;
class IAnimatedMeshSceneNode;
} // namespace scene
} // namespace irr

class IFleet;
struct lua_State;

//! Anything that takes part in combat: a scene node with a collision radius,
//! life, damage, a score value and the position before its last move. It may
//! aim at or home on a target, and it knows the missiles that track it.
class IStaticBattery {
public:
  typedef std::list<IStaticBattery*> TTrackerList;

  IStaticBattery();
  //! Unlinks the battery from its target and its trackers; the node is not touched.
  //! (A battery with a target is always among its target's trackers.)
  virtual ~IStaticBattery();
  IStaticBattery(const IStaticBattery&) = delete;
  IStaticBattery& operator=(const IStaticBattery&) = delete;

  virtual EBatteryType getType() const = 0;
  virtual irr::f32 getRadius() const;
  virtual irr::s32 getLife() const;
  virtual irr::f32 getScoreValue() const;
  //! Makes the node invisible.
  virtual void hide();
  //! Makes the node invisible.
  virtual void onCollision();
  //! Notes whether the battery is inside the arena; the elapsed time is not used.
  //! Returns true.
  virtual bool update(const irr::u32& elapsedMs);
  //! Releases the missiles that track this battery, leaves its target (and its
  //! target's trackers) and hides the node.
  virtual void kill();

  //! Sets the values, hands the mesh to the node (a null mesh leaves it as it is)
  //! and counts the battery as outside the arena until its next update.
  void init(irr::scene::IAnimatedMesh* mesh, const irr::f32& radius, const irr::s32& life, const irr::s32& damage,
            const irr::s32& scoreValue);

  void setFleet(IFleet* fleet) { _fleet = fleet; }
  IFleet* getFleet() const { return _fleet; }
  void setNode(irr::scene::IAnimatedMeshSceneNode* node) { _node = node; }
  irr::scene::IAnimatedMeshSceneNode* getNode() const { return _node; }

  irr::core::vector3df getPosition() const;
  irr::core::vector3df getRotation() const;
  //! Keeps the current position as the previous one, then moves the node.
  void setPosition(const irr::core::vector3df& position);
  void move(const irr::f32& dx, const irr::f32& dy, const irr::f32& dz);
  //! The displacement of the last move.
  irr::core::vector3df getVelocity() const;
  //! Where the battery will be after that many moves like the last one.
  irr::core::vector3df predictPosition(const irr::u32& steps) const;
  //! Whether the two collision spheres overlap (touching is not colliding).
  bool collidesWith(const IStaticBattery& other) const;

  //! Aims at or homes on target; a null target is refused and changes nothing.
  void setTarget(IStaticBattery* target);
  IStaticBattery* getTarget() const { return _target; }
  void addTracker(IStaticBattery* missile);
  //! Removes every occurrence of the missile.
  void removeTracker(IStaticBattery* missile);
  const TTrackerList& getTrackers() const { return _trackers; }

  //! The rotation change that turns the battery horizontally towards point.
  irr::core::vector3df getRotationTo(const irr::core::vector3df& point) const;
  //! Turns towards the target by at most the turn rate. Needs a target.
  void aimAtTarget();

  IStaticBattery& operator-=(const irr::s32& amount);
  void setInArena(const bool& inArena) { _inArena = inArena; }
  bool isInArena() const { return _inArena; }
  irr::s32 getUpdatesOutside() const { return _updatesOutside; }
  irr::s32 getDamage() const { return _damage; }
  void setDamage(const irr::s32& damage) { _damage = damage; }
  irr::f32 getTurnRate() const { return _turnRate; }
  //! Always false: no battery ends by itself.
  bool isFinished() const { return false; }

  //! Pushes the position's x, y and z as three numbers.
  void pushPosition(lua_State* state) const;

  //! Whether two spheres overlap: (ra + rb)^2 > |a - b|^2. The one test of
  //! collision, so that a packed copy of the positions answers as the batteries do.
  static bool overlaps(const irr::core::vector3df& a, const irr::f32& ra, const irr::core::vector3df& b,
                       const irr::f32& rb) {
    const irr::f32 reach = ra + rb;
    return reach * reach > a.getDistanceFromSQ(b);
  }

protected:
  //! The arena check of every update.
  void checkArena();
  //! Forgets the target without telling it (it is going away or already did).
  void dropTarget() { _target = nullptr; }

  irr::scene::IAnimatedMeshSceneNode* _node;
  IStaticBattery* _target;
  irr::f32 _radius;
  irr::s32 _updatesOutside;
  IFleet* _fleet;
  irr::f32 _turnRate;
  irr::s32 _scoreValue;
  TTrackerList _trackers;
  irr::core::vector3df _previousPosition;
  irr::s32 _damage;
  irr::s32 _life;
  bool _inArena;
};

#endif
