#ifndef IVROMEL_LEVELS_BEHAVIOURS_KINDBEHAVIOURS_H
#define IVROMEL_LEVELS_BEHAVIOURS_KINDBEHAVIOURS_H

#include "levels/CombatTypes.h"

#include <vector>

//! The movement, fire and spawn functions of the flying and moving kinds and of the boss, as
//! their rows in the table of enemy kinds name them. What each keeps from tick to tick is in its
//! SEnemy: a fighter its leg and the point it makes for (Memory 0 to 2), every kind that fires
//! in bursts the shots of the burst still to come (Memory 3), a boss its whole life (Memory 0)
//! and when it arrived (Memory 1), its phase in Phase (0 while it flies in, then 1 and up).
namespace behaviour {

//! A fighter on its path (Placed.Path), in its place in the formation.
void flyFormation(SEnemy& enemy, const SCombatContext& context);
//! A gunboat weaving or strafing ahead of the player (its kind's Params: hold, amplitude,
//! period, pace, strafe).
void weave(SEnemy& enemy, const SCombatContext& context);
//! A drone closing on the player (Params: pace, turn), its heading its Yaw.
void home(SEnemy& enemy, const SCombatContext& context);
//! A boss's hull: it flies in, then swings ahead of the player in the phase its life gives; it
//! cannot be hurt while a gun stands.
void moveBoss(SEnemy& enemy, const SCombatContext& context);

//! Its pattern (Placed.Pattern) at the player when it is in the arena and the player in range.
bool firePattern(SEnemy& enemy, const SCombatContext& context, std::vector<SShot>& shots);
bool fireFighter(SEnemy& enemy, const SCombatContext& context, std::vector<SShot>& shots);
bool fireGunboat(SEnemy& enemy, const SCombatContext& context, std::vector<SShot>& shots);
//! A boss's gun once the boss has arrived, faster as its phase says.
bool fireBossGun(SEnemy& enemy, const SCombatContext& context, std::vector<SShot>& shots);
//! The hull's own gun in the phases that have one.
bool fireBossHull(SEnemy& enemy, const SCombatContext& context, std::vector<SShot>& shots);

//! A boss's guns, from its Placed.Boss.
void spawnBoss(const SEnemy& whole, std::vector<SEnemy>& parts);

} // namespace behaviour

#endif
