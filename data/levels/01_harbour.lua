-- Level 1: the harbour by day. Slow turrets and a few fighters to learn the gun on, a gunboat,
-- the first drones, and the harbour's guardian at the end.
--
-- A level file returns a table: its name, its sky ("day", "dusk" or "night") and its waves. A
-- wave comes at its start time (seconds after the level starts), or sooner once the field has
-- been clear for a moment; the level is complete when every wave is destroyed. Each list of a
-- wave holds enemies of one kind:
--   turrets    stand and fire bullets along their heading;
--   launchers  stand and fire homing missiles (which the player's bullets can shoot down);
--   gunboats   come up the arena to keep `hold` units ahead of the player, weaving round their lane
--              (`amplitude`, `period` seconds) or, with `strafe = 1`, sliding into the player's lane,
--              at `pace` units a second;
--   drones     close on the player at `pace`, turning at most `turn` degrees a second, and burst on
--              the craft for their damage;
--   fighters   fly in formation along a path: each entry is a flight of `count` (1 to 20) in a
--              `formation` ("line", "column", "vee" or "echelon") `spacing` units apart, setting off
--              `delay` seconds after the wave comes, at `pace` units a second. The `path` is a
--              shape's name ("sweep", "dive", "snake", "loop" or "flank", entering from `side` -1, 0
--              or 1) or a list of points { x =, z = } (z beyond -200 and 200 to come in and leave)
--              where { player = true, x =, z = } is the player's place, as the fighter turns to it;
--              a path starts over once it has been flown, so that its fighters come back;
--   bosses     come in from beyond the far end in lane `x` and hold ahead of the player; their
--              `guns` (each at x and z from the hull, with its life, score, interval and pattern)
--              are shot off one by one, the hull only then; its `phases` (the first from below = 1,
--              then at the part of its life left) change its guns' fire `rate`, its `pace` and
--              `hold`, and give the hull a gun of its own (`interval`, pattern).
-- Turrets, launchers, gunboats and drones stand at x (-20 to 20, left to right) and z (-200 to
-- 200, away from the player, who starts at z = -170). Any enemy may give its life, the points it is
-- worth (score), the seconds between two of its shots (interval), the distance it fires from
-- (range), the life a shot takes (damage), the speed of its shots (speed, units a second) and the
-- chance (0 to 1) it leaves a pickup when destroyed (drop); turrets and launchers must give the
-- first four. One that fires may give its pattern: fire = "aimed", "spread" (shots fanned across
-- angle degrees), "burst" (shots, gap seconds apart) or "ring" (shots all round), and lead = true
-- to aim where the player is going rather than where it is. The file is Lua: functions and loops
-- may build the lists.

-- How hard this level is: every enemy below takes these.
local TUNE = { level = 1, life = 1.0, interval = 1.25, speed = 0.9, damage = 1.0, lead = false,
               fighterFire = "aimed", fighterShots = 1, spread = 3 }

local T = TUNE

local function turret(x, z)
  return { x = x, z = z, life = math.floor(20 * T.life), score = 40, interval = 2.0 * T.interval, range = 260,
           speed = 34 * T.speed, damage = math.floor(6 * T.damage) }
end
local function row(z, xs)
  local list = {}
  for _, x in ipairs(xs) do list[#list + 1] = turret(x, z) end
  return list
end
local function launcher(x, z)
  return { x = x, z = z, life = math.floor(45 * T.life), score = 100, interval = 4.5 * T.interval, range = 300,
           speed = 26 * T.speed, damage = math.floor(12 * T.damage) }
end
local function flight(path, side, count, formation, delay)
  return { path = path, side = side, count = count, formation = formation, spacing = 5, pace = 36 + 3 * T.level,
           delay = delay, life = math.floor(10 * T.life), score = 25, interval = 2.2 * T.interval,
           speed = 38 * T.speed, damage = math.floor(6 * T.damage), lead = T.lead, fire = T.fighterFire,
           shots = T.fighterShots, gap = 0.15 }
end
local function gunboat(x, z, strafe)
  return { x = x, z = z, life = math.floor(60 * T.life), score = 100, interval = 2.4 * T.interval,
           speed = 34 * T.speed, damage = math.floor(7 * T.damage), strafe = strafe, shots = T.spread,
           angle = 8 * T.spread, lead = T.lead }
end
local function drones(z, xs)
  local list = {}
  for _, x in ipairs(xs) do
    list[#list + 1] = { x = x, z = z, life = math.floor(8 * T.life), score = 20, pace = 13 + T.level,
                        damage = math.floor(15 * T.damage) }
  end
  return list
end

return {
  name = "Harbour Patrol",
  sky = "day",
  waves = {
    { start = 0, turrets = row(-30, { -8, 8 }) },
    { start = 12, fighters = { flight("sweep", 1, 3, "column") } },
    { start = 28, turrets = row(-10, { -14, 0, 14 }), gunboats = { gunboat(0, 150) } },
    { start = 50, fighters = { flight("dive", -1, 3, "vee"), flight("dive", 1, 3, "vee", 4) } },
    { start = 72, drones = drones(120, { -12, 12 }), turrets = row(20, { -6, 6 }) },
    { start = 92, fighters = { flight("loop", 1, 4, "column") }, launchers = { launcher(0, 60) } },
    { start = 115, gunboats = { gunboat(-10, 160), gunboat(10, 160, 1) } },
    { start = 138, fighters = { flight("snake", -1, 3, "column"), flight("flank", 1, 3, "echelon", 3) } },
    { start = 160, turrets = row(0, { -16, -6, 6, 16 }), drones = drones(150, { 0 }) },
    -- The boss: its guns one by one, then its hull.
    { start = 185,
      bosses = { { x = 0, life = math.floor(220 * TUNE.life), score = 800, speed = 36 * TUNE.speed,
                   damage = math.floor(6 * TUNE.damage),
                   guns = {
                     { x = -9, life = 70, score = 60, interval = 2.2 * TUNE.interval, fire = "aimed" },
                     { x = 9, life = 70, score = 60, interval = 2.6 * TUNE.interval, fire = "spread", shots = 3,
                       angle = 24 },
                   },
                   phases = {
                     { below = 1, pace = 5 },
                     { below = 0.5, rate = 1.3, pace = 8, interval = 3 * TUNE.interval, fire = "ring", shots = 10 },
                   } } } },
  },
}
