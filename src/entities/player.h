#ifndef IVROMEL_ENTITIES_PLAYER_H
#define IVROMEL_ENTITIES_PLAYER_H

#include "entities/IStaticBattery.h"

#include <vector2d.h>
#include <vector3d.h>

#include <list>

namespace irr {
namespace scene {
class IAnimatedMeshSceneNode;
} // namespace scene
} // namespace irr

class IWalkyrie;
struct SCachedState;

//! The player's battery: steers the transforming craft from the player's
//! actions, changes its mode and shoots through its fleet.
class CPlayer : public IStaticBattery {
public:
  //! A timed behaviour, run on every update until it returns true.
  typedef bool (CPlayer::*TBehaviour)(const irr::u32& elapsedMs);

  CPlayer();

  EBatteryType getType() const override { return Player; }
  //! The craft's collision range in its current (blended) mode.
  irr::f32 getRadius() const override;
  void hide() override;
  void onCollision() override;
  //! Blends the craft's description, runs the behaviour and places the node. Returns true.
  bool update(const irr::u32& elapsedMs) override;
  //! Only zeroes the damage: the craft stays visible where it is.
  void kill() override;

  //! The craft can be set once; its node becomes the player's node.
  bool setWalkyrie(IWalkyrie* walkyrie);
  IWalkyrie* getWalkyrie() const { return _walkyrie; }
  irr::scene::IAnimatedMeshSceneNode* getWalkyrieNode() const;
  irr::core::vector3df& getPlayerPosition() { return _position; }
  const irr::core::vector3df& getPlayerRotation() const { return _rotation; }

  //! Sideways with bank, then forward or back, one step per update, within the arena.
  void move(const SCachedState& left, const SCachedState& right, const SCachedState& forward,
            const SCachedState& backward);
  //! The same, and where no key steers an axis, the stick does (each from -1 to 1; x to the
  //! right, y forward): a step and a bank in proportion to it.
  void move(const SCachedState& left, const SCachedState& right, const SCachedState& forward,
            const SCachedState& backward, const irr::core::vector2df& stick);
  //! Mode up, else mode down, on a press. Returns whether a transformation started.
  bool changeMode(const SCachedState& modeUp, const SCachedState& modeDown);
  //! Fires a bullet along +z from the player's position, unless the craft is transforming.
  void shoot();
  void fireMissile();
  void startTrackingEnemies();
  void stopTrackingEnemies();
  bool isTrackingEnemies() const { return _trackingEnemies; }
  const std::list<IStaticBattery*>& getTrackedEnemies() const { return _trackedEnemies; }
  //! Shows the craft again.
  void respawn();
  bool& isOverheated() { return _overheated; }
  irr::f32 getHeat() const { return _heat; }
  //! Lowers the gun heat by amount, never below 0; at 0 the gun is no longer overheated.
  void coolDown(const irr::f32& amount);
  irr::f32 getModeParameter2() const;

  void setBehaviour(TBehaviour behaviour) { _behaviour = behaviour; }
  TBehaviour getBehaviour() const { return _behaviour; }
  //! Does nothing and goes on.
  bool noBehaviour(const irr::u32& elapsedMs);

protected:
  bool _overheated;
  bool _trackingEnemies;
  IWalkyrie* _walkyrie;
  std::list<IStaticBattery*> _trackedEnemies;
  irr::f32 _heat;
  irr::core::vector3df _position;
  //! Its z is the bank angle in degrees.
  irr::core::vector3df _rotation;
  TBehaviour _behaviour;
};

#endif
