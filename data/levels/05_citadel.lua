-- Level 5: the citadel by night. Everything at once: fighters from both ends, gunboats and
-- drones, turrets and launchers that reach the back of the arena, and the citadel itself.
-- (The format is explained at the top of 01_harbour.lua.)

-- How hard this level is: every enemy below takes these.
local TUNE = { level = 5, life = 1.4, interval = 0.6, speed = 1.45, damage = 1.7, lead = true,
               fighterFire = "burst", fighterShots = 2, spread = 5 }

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
  name = "Citadel",
  sky = "night",
  waves = {
    { start = 0, turrets = row(-10, { -14, 14 }), fighters = { flight("sweep", -1, 4, "column", 3) } },
    { start = 18, fighters = { flight("flank", 1, 4, "echelon"), flight("dive", -1, 5, "vee", 2) } },
    { start = 42, gunboats = { gunboat(-10, 170), gunboat(10, 175, 1) }, launchers = { launcher(0, 130) } },
    { start = 66, drones = drones(180, { -16, -6, 6, 16 }), fighters = { flight("loop", 1, 5, "vee") } },
    { start = 92, turrets = row(20, { -16, -6, 6, 16 }), fighters = { flight("snake", -1, 4, "column", 2) } },
    { start = 118, gunboats = { gunboat(0, 175, 1) }, fighters = { flight("dive", 1, 5, "vee"), flight("flank", -1,
      4, "echelon", 3) } },
    { start = 145, launchers = { launcher(-14, 140), launcher(14, 140) }, drones = drones(180, { -10, 10 }),
      gunboats = { gunboat(-12, 180, 1) } },
    { start = 170, fighters = { flight("sweep", 1, 5, "column"), flight("sweep", -1, 5, "column", 3) },
      turrets = row(40, { 0 }) },
    { start = 195, gunboats = { gunboat(-12, 175, 1), gunboat(12, 175, 1), gunboat(0, 185) }, drones = drones(185,
      { -4, 4 }) },
    -- The boss: its guns one by one, then its hull.
    { start = 220,
      bosses = { { x = 0, life = math.floor(420 * TUNE.life), score = 1600, speed = 36 * TUNE.speed,
                   damage = math.floor(8 * TUNE.damage),
                   guns = {
                     { x = -12, life = 100, score = 60, interval = 1.7 * TUNE.interval, fire = "spread", shots = 3,
                       angle = 24, lead = true },
                     { x = 12, life = 100, score = 60, interval = 1.7 * TUNE.interval, fire = "spread", shots = 3,
                       angle = 24, lead = true },
                     { x = -5, z = -7, life = 100, score = 60, interval = 2.4 * TUNE.interval, fire = "burst",
                       shots = 4, gap = 0.16 },
                     { x = 5, z = -7, life = 100, score = 60, interval = 2.4 * TUNE.interval, fire = "burst",
                       shots = 4, gap = 0.16 },
                   },
                   phases = {
                     { below = 1, pace = 7 },
                     { below = 0.7, rate = 1.3, pace = 10, hold = 110 },
                     { below = 0.45, rate = 1.5, pace = 12, hold = 95, interval = 2.6 * TUNE.interval,
                       fire = "ring", shots = 12 },
                     { below = 0.2, rate = 1.8, pace = 15, hold = 80, interval = 1.8 * TUNE.interval, fire = "ring",
                       shots = 16 },
                   } } } },
  },
}
