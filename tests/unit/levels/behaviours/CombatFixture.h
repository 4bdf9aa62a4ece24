#ifndef IVROMEL_TESTS_UNIT_LEVELS_BEHAVIOURS_COMBATFIXTURE_H
#define IVROMEL_TESTS_UNIT_LEVELS_BEHAVIOURS_COMBATFIXTURE_H

#include "levels/CCombat.h"
#include "levels/EnemyKinds.h"

#include <functional>
#include <vector>

namespace test {

//! Runs a combat tick by tick and keeps what happened.
struct SCombatRun {
  explicit SCombatRun(EDifficulty difficulty = EDifficulty::Normal) : Combat(difficulty) { Combat.respawnPlayer(); }

  //! Ticks for that long, or until stop says so after a tick; the player keeps its life unless mortal.
  void run(irr::u32 ms, const std::function<bool()>& stop = nullptr, const SPilotInput& input = SPilotInput(),
           bool mortal = false) {
    const irr::u32 until = Combat.getTimeMs() + ms;
    while (Combat.getTimeMs() < until) {
      if (!mortal)
        Combat.player().Life = 100000;
      Combat.tick(input);
      Events.insert(Events.end(), Combat.events().begin(), Combat.events().end());
      Times.insert(Times.end(), Combat.events().size(), Combat.getTimeMs());
      if (stop && stop())
        return;
    }
  }

  std::vector<SCombatEvent> of(ECombatEvent type) const {
    std::vector<SCombatEvent> found;
    for (const SCombatEvent& event : Events)
      if (event.Type == type)
        found.push_back(event);
    return found;
  }

  //! A bullet of the player's that hits the enemy next tick.
  void shoot(irr::u32 id, irr::s32 damage) {
    const SEnemy* target = Combat.enemy(id);
    SShot shot;
    shot.Projectile = EPR_PLAYER_BULLET;
    shot.From = target->Position - irr::core::vector3df(0.f, 0.f, 6.f);
    shot.Speed = 1000.f;
    shot.Damage = damage;
    Combat.fire(shot, true);
  }

  //! When the tick of each event ended.
  std::vector<irr::u32> times(ECombatEvent type, irr::u32 source) const {
    std::vector<irr::u32> found;
    for (std::size_t i = 0; i < Events.size(); ++i)
      if (Events[i].Type == type && Events[i].Source == source)
        found.push_back(Times[i]);
    return found;
  }

  CCombat Combat;
  std::vector<SCombatEvent> Events;
  std::vector<irr::u32> Times;
};

//! An enemy of that kind with its row's defaults, at x and z.
inline SEnemySpec placed(irr::u32 kind, irr::f32 x, irr::f32 z) {
  SEnemySpec placement = enemyKind(kind)->Defaults;
  placement.Kind = kind;
  placement.X = x;
  placement.Z = z;
  for (std::size_t p = 0; p < MaxKindParams && enemyKind(kind)->Params[p].Name; ++p)
    placement.Params[p] = enemyKind(kind)->Params[p].Default;
  return placement;
}

} // namespace test

#endif
