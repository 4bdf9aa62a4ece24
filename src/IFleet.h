#ifndef IVROMEL_IFLEET_H
#define IVROMEL_IFLEET_H

#include "entities/EBatteryType.h"

#include <vector3d.h>

#include <forward_list>
#include <string>
#include <vector>

namespace irr {
namespace scene {
class ISceneNode;
} // namespace scene
} // namespace irr

class CBullet;
class CMissile;
class CStaticBattery;
class IPlayableState;
class IStaticBattery;

//! The batteries of one side of the fight. A fleet creates batteries with
//! scene nodes of its level, recycles dead ones through a pool shared by every
//! fleet, updates them and tests them against another fleet. The batteries
//! belong to the level, not to the fleet.
class IFleet {
public:
  typedef std::forward_list<IStaticBattery*> TBatteryList;

  explicit IFleet(IPlayableState* state);
  //! Removes the root node when there is one; the batteries are left alone.
  virtual ~IFleet();
  IFleet(const IFleet&) = delete;
  IFleet& operator=(const IFleet&) = delete;

  //! The fleet's own behaviour.
  virtual void control() = 0;
  //! The first colliding pair that collideWith found.
  virtual void onCollision(IStaticBattery* own, IStaticBattery* other) = 0;

  //! The most recently killed battery of that type from this fleet's level, as
  //! it was left, or a new one on a new node of the level. Not yet in the fleet.
  //! The player cannot be created.
  IStaticBattery* createBattery(const EBatteryType& type);
  //! Puts the battery at the front of the fleet, with no damage.
  void addBattery(IStaticBattery* battery);
  CStaticBattery* addStaticBattery();
  //! A missile flying direction per update. The mesh path and the speed are not
  //! used: the direction's length is the missile's speed.
  CMissile* addMissile(const std::string& meshPath, const irr::core::vector3df& direction, const irr::f32& speed);
  //! A bullet flying direction per millisecond; the mesh path is not used.
  CBullet* addBullet(const std::string& meshPath, const irr::core::vector3df& direction);
  //! A bullet flying 0.01 per millisecond along -z turned by angle degrees in the x-z plane.
  CBullet* addBulletAtAngle(const std::string& meshPath, const irr::f32& angle);
  //! Updates every battery, newest first; a finished one is hidden instead.
  void updateBatteries(const irr::u32& elapsedMs);
  //! Reports the first pair (this fleet's battery, then the other's, both in
  //! list order) that collides to onCollision and returns true; false when none does.
  bool collideWith(IFleet& other);
  //! The player is killed and stays; any other battery goes to the pool.
  void killBattery(TBatteryList::iterator position);
  //! Kills the battery as above when it is in this fleet; false when it is not.
  bool killBattery(IStaticBattery* battery);
  //! Empties the pool without deleting the batteries.
  static void clearDeadBatteries();
  //! Takes these batteries out of the pool (their level is ending).
  static void forgetDeadBatteries(const std::vector<IStaticBattery*>& batteries);
  static const TBatteryList& getDeadBatteries(const EBatteryType& type);

  TBatteryList& getBatteries() { return _batteries; }
  const TBatteryList& getBatteries() const { return _batteries; }
  IPlayableState* getState() const { return _state; }
  void setRootNode(irr::scene::ISceneNode* node) { _rootNode = node; }

protected:
  //! Positions and radii of a fleet's batteries in list order, one array per
  //! coordinate, so that many pairs are tested at once. Kept between calls so
  //! that collideWith allocates nothing.
  struct SPackedFleet {
    std::vector<irr::f32> X, Y, Z, Radius;
    std::vector<IStaticBattery*> Batteries;

    void pack(const TBatteryList& batteries);
    //! The first of the batteries whose sphere overlaps the given one, as its
    //! IStaticBattery::collidesWith would tell; size() when none does.
    std::size_t firstOverlap(const irr::core::vector3df& at, const irr::f32& radius) const;
    std::size_t size() const { return Batteries.size(); }
  };

  IPlayableState* _state;
  TBatteryList _batteries;
  irr::scene::ISceneNode* _rootNode;

  //! Killed batteries by type, most recent first, shared by every fleet.
  static TBatteryList _deadBatteries[BatteryTypeCount];

private:
  SPackedFleet _packedOwn;
  SPackedFleet _packedOther;
};

#endif
