-- Level 2: the strait at dusk. Fighters in vees and columns that aim ahead of the craft,
-- gunboats that weave and strafe, turrets behind them, and a boss with three guns.
-- (The format is explained at the top of 01_harbour.lua.)

-- How hard this level is: every enemy below takes these.
local TUNE = { level = 2, life = 1.1, interval = 1.0, speed = 1.0, damage = 1.1, lead = true,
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
  name = "Dusk Strait",
  sky = "dusk",
  waves = {
    { start = 0, turrets = row(-20, { -10, 10 }), fighters = { flight("sweep", -1, 3, "column", 3) } },
    { start = 18, fighters = { flight("dive", 1, 4, "vee"), flight("snake", -1, 3, "column", 2) } },
    { start = 40, gunboats = { gunboat(-8, 160), gunboat(8, 170, 1) }, turrets = row(10, { 0 }) },
    { start = 62, fighters = { flight("flank", 1, 3, "echelon"), flight("flank", -1, 3, "echelon", 3) },
      drones = drones(160, { -15, 0, 15 }) },
    { start = 85, turrets = row(10, { -15, -5, 5, 15 }), launchers = { launcher(0, 90) } },
    { start = 108, fighters = { flight("loop", 1, 4, "vee"), flight("dive", -1, 3, "line", 4) },
      gunboats = { gunboat(0, 170) } },
    { start = 130, gunboats = { gunboat(-12, 170, 1), gunboat(12, 170, 1) }, drones = drones(180, { -8, 8 }) },
    { start = 152, fighters = { flight("sweep", 1, 4, "column"), flight("sweep", -1, 4, "column", 3) } },
    { start = 175, turrets = row(30, { -12, 12 }), launchers = { launcher(-8, 120), launcher(8, 120) } },
    -- The boss: its guns one by one, then its hull.
    { start = 200,
      bosses = { { x = 0, life = math.floor(280 * TUNE.life), score = 1000, speed = 36 * TUNE.speed,
                   damage = math.floor(7 * TUNE.damage),
                   guns = {
                     { x = -10, life = 70, score = 60, interval = 2.0 * TUNE.interval, fire = "aimed", lead = true },
                     { x = 10, life = 70, score = 60, interval = 2.4 * TUNE.interval, fire = "spread", shots = 3,
                       angle = 30 },
                     { x = 0, z = -6, life = 80, score = 60, interval = 3.0 * TUNE.interval, fire = "burst",
                       shots = 3, gap = 0.2 },
                   },
                   phases = {
                     { below = 1, pace = 6 },
                     { below = 0.6, rate = 1.3, pace = 9 },
                     { below = 0.3, rate = 1.5, pace = 11, interval = 2.8 * TUNE.interval, fire = "ring",
                       shots = 12 },
                   } } } },
  },
}
