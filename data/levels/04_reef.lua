-- Level 4: the reef at dusk. Swarms of fighters firing bursts from every side, drones among
-- the rocks, strafing gunboats, and a boss that closes in as it breaks up. (The format is
-- explained at the top of 01_harbour.lua.)

-- How hard this level is: every enemy below takes these.
local TUNE = { level = 4, life = 1.3, interval = 0.7, speed = 1.3, damage = 1.5, lead = true,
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
  name = "Coral Reef",
  sky = "dusk",
  waves = {
    { start = 0, turrets = row(0, { -12, 12 }), fighters = { flight("snake", 1, 3, "column", 3) } },
    { start = 18, fighters = { flight("dive", -1, 4, "vee"), flight("dive", 1, 4, "vee", 3) } },
    { start = 40, drones = drones(170, { -15, -5, 5, 15 }), gunboats = { gunboat(0, 170, 1) } },
    { start = 62, fighters = { flight("flank", -1, 4, "echelon"), flight("loop", 1, 4, "column", 2) },
      turrets = row(40, { 0 }) },
    { start = 88, gunboats = { gunboat(-12, 170, 1), gunboat(12, 175) }, fighters = { flight("sweep", 1, 5,
      "column", 2) } },
    { start = 112, drones = drones(180, { -16, -8, 0, 8, 16 }), fighters = { { path = { { x = -18, z = 240 },
      { x = -18, z = 20 }, { player = true }, { x = 18, z = -240 } }, count = 3, formation = "column", spacing = 6,
      pace = 50, life = math.floor(10 * TUNE.life), score = 25, interval = 1.9 * TUNE.interval,
      speed = 42 * TUNE.speed, damage = math.floor(6 * TUNE.damage), lead = true } } },
    { start = 138, turrets = row(20, { -16, 16 }), gunboats = { gunboat(0, 175) }, fighters = { flight("dive", 1, 5,
      "vee", 2) } },
    { start = 162, launchers = { launcher(-10, 130), launcher(10, 130) }, fighters = { flight("flank", 1, 4,
      "echelon") } },
    { start = 188, gunboats = { gunboat(-12, 175, 1), gunboat(12, 175, 1) }, drones = drones(185, { -6, 6 }) },
    -- The boss: its guns one by one, then its hull.
    { start = 213,
      bosses = { { x = 0, life = math.floor(360 * TUNE.life), score = 1400, speed = 36 * TUNE.speed,
                   damage = math.floor(8 * TUNE.damage),
                   guns = {
                     { x = -11, life = 90, score = 60, interval = 1.8 * TUNE.interval, fire = "aimed", lead = true },
                     { x = 11, life = 90, score = 60, interval = 1.8 * TUNE.interval, fire = "aimed", lead = true },
                     { x = -5, z = -6, life = 90, score = 60, interval = 2.6 * TUNE.interval, fire = "spread",
                       shots = 5, angle = 40 },
                     { x = 5, z = -6, life = 90, score = 60, interval = 2.6 * TUNE.interval, fire = "burst",
                       shots = 3, gap = 0.2 },
                   },
                   phases = {
                     { below = 1, pace = 6 },
                     { below = 0.65, rate = 1.3, pace = 10, hold = 100 },
                     { below = 0.3, rate = 1.6, pace = 13, hold = 80, interval = 2.4 * TUNE.interval, fire = "ring",
                       shots = 14 },
                   } } } },
  },
}
