-- Level 1: the harbour. A few slow turrets to learn the gun on, then the first missile launchers.
--
-- A level file returns its table: a name, a sky ("day", "dusk" or "night") and its waves. A wave
-- comes at its start time (seconds from the level's start) or sooner, once the field has been
-- clear for a moment; the level is complete when every wave is destroyed. Each turret and
-- launcher stands at x (-20 to 20, left to right) and z (-200 to 200, away from the player, who
-- starts at z = -170), with its life, the points it is worth, the seconds between its shots and
-- the distance it fires at; damage (per shot) and speed (units per second) may be given too.

local function turret(x, z, life, score, interval)
  return { x = x, z = z, life = life, score = score, interval = interval, range = 110, speed = 35 }
end

return {
  name = "Harbour Patrol",
  sky = "day",
  waves = {
    { start = 0, turrets = { turret(-10, -60, 20, 100, 1.8), turret(10, -60, 20, 100, 1.8) } },
    { start = 20, turrets = { turret(-14, -30, 20, 100, 1.6), turret(0, 0, 25, 150, 1.6), turret(14, -30, 20, 100, 1.6) } },
    { start = 45, turrets = { turret(-16, 20, 25, 150, 1.5), turret(-6, 40, 25, 150, 1.5),
                              turret(6, 40, 25, 150, 1.5), turret(16, 20, 25, 150, 1.5) } },
    { start = 70,
      turrets = { turret(-12, 10, 30, 150, 1.4), turret(12, 10, 30, 150, 1.4) },
      launchers = { { x = 0, z = 90, life = 40, score = 300, interval = 4.0, range = 160 } } },
    { start = 100,
      turrets = { turret(-18, 60, 30, 150, 1.3), turret(-6, 30, 30, 150, 1.3), turret(6, 30, 30, 150, 1.3),
                  turret(18, 60, 30, 150, 1.3) },
      launchers = { { x = -10, z = 130, life = 40, score = 300, interval = 4.0, range = 170 },
                    { x = 10, z = 130, life = 40, score = 300, interval = 4.0, range = 170 } } },
  },
}
