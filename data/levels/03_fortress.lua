-- Level 3: the night fortress. Ranks of turrets that reach the back of the arena, launchers,
-- gunboats firing wide spreads, and the fortress's flagship. (The format is explained at the
-- top of 01_harbour.lua.)

-- How hard this level is: every enemy below takes these.
local TUNE = { level = 3, life = 1.2, interval = 0.8, speed = 1.2, damage = 1.3, lead = true,
               fighterFire = "aimed", fighterShots = 1, spread = 5 }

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
  name = "Night Fortress",
  sky = "night",
  waves = {
    { start = 0, turrets = row(-20, { -16, 0, 16 }) },
    { start = 15, fighters = { flight("sweep", 1, 4, "column"), flight("sweep", -1, 4, "column", 4) } },
    { start = 38, gunboats = { gunboat(0, 170) }, turrets = row(20, { -16, 16 }), launchers = { launcher(0, 120) } },
    { start = 60, fighters = { flight("dive", -1, 5, "vee"), flight("flank", 1, 3, "echelon", 3) } },
    { start = 82, drones = drones(170, { -16, 0, 16 }), gunboats = { gunboat(-10, 175, 1), gunboat(10, 175) } },
    { start = 108, turrets = row(0, { -16, -5, 5, 16 }), launchers = { launcher(-12, 130), launcher(12, 130) } },
    { start = 132, fighters = { flight("loop", 1, 5, "vee"), flight("snake", -1, 4, "column", 2) } },
    { start = 155, gunboats = { gunboat(-12, 170, 1), gunboat(12, 170, 1), gunboat(0, 180) } },
    { start = 180, fighters = { flight("flank", -1, 4, "echelon"), flight("dive", 1, 5, "vee", 3) },
      drones = drones(180, { -10, 10 }) },
    -- The boss: its guns one by one, then its hull.
    { start = 205,
      bosses = { { x = 0, life = math.floor(320 * TUNE.life), score = 1200, speed = 36 * TUNE.speed,
                   damage = math.floor(7 * TUNE.damage),
                   guns = {
                     { x = -11, life = 80, score = 60, interval = 2.0 * TUNE.interval, fire = "spread", shots = 3,
                       angle = 26 },
                     { x = 11, life = 80, score = 60, interval = 2.0 * TUNE.interval, fire = "spread", shots = 3,
                       angle = 26 },
                     { x = 0, z = -6, life = 90, score = 60, interval = 2.8 * TUNE.interval, fire = "burst",
                       shots = 4, gap = 0.18, lead = true },
                   },
                   phases = {
                     { below = 1, pace = 6 },
                     { below = 0.6, rate = 1.3, pace = 10 },
                     { below = 0.3, rate = 1.6, pace = 12, hold = 100, interval = 2.6 * TUNE.interval,
                       fire = "ring", shots = 14 },
                   } } } },
  },
}
