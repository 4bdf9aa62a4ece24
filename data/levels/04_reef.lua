-- Level 4: the reef at dusk. Swarms of fighters from every side, drones among the rocks,
-- strafing gunboats, and a boss that closes in as it breaks up. (The format is explained at the
-- top of 01_harbour.lua.)

local function flight(path, side, count, formation, delay)
  return { path = path, side = side, count = count, formation = formation, spacing = 5, pace = 45,
           delay = delay, life = 12, interval = 1.9, speed = 42, damage = 7, lead = true }
end

local function gunboat(x, z, strafe)
  return { x = x, z = z, life = 80, interval = 2.2, speed = 36, damage = 8, strafe = strafe, hold = 80, fire = "spread", shots = 3, angle = 20, lead = true }
end

local function drones(z, xs)
  local list = {}
  for _, x in ipairs(xs) do list[#list + 1] = { x = x, z = z, pace = 16 } end
  return list
end

local function turret(x, z)
  return { x = x, z = z, life = 30, score = 150, interval = 1.7, range = 260, speed = 38, damage = 7 }
end

return {
  name = "Coral Reef",
  sky = "dusk",
  waves = {
    { start = 0, turrets = { turret(-12, 0), turret(12, 0) }, fighters = { flight("snake", 1, 3, "column", 3) } },
    { start = 18, fighters = { flight("dive", -1, 4, "vee"), flight("dive", 1, 4, "vee", 3) } },
    { start = 40, drones = drones(170, { -15, -5, 5, 15 }), gunboats = { gunboat(0, 170, 1) } },
    { start = 65, fighters = { flight("flank", -1, 4, "echelon"), flight("loop", 1, 4, "column", 2) },
      turrets = { turret(0, 40) } },
    { start = 95, gunboats = { gunboat(-12, 170, 1), gunboat(12, 175) },
      fighters = { flight("sweep", 1, 5, "column", 2) } },
    { start = 125, drones = drones(180, { -16, -8, 0, 8, 16 }),
      fighters = { { path = { { x = -18, z = 240 }, { x = -18, z = 20 }, { player = true }, { x = 18, z = -240 } },
                     count = 3, formation = "column", spacing = 6, pace = 50, life = 12, interval = 1.9, speed = 42,
                     damage = 7 } } },
    { start = 155, turrets = { turret(-16, 20), turret(16, 20) }, gunboats = { gunboat(0, 175) },
      fighters = { flight("dive", 1, 5, "vee", 2) } },
    { start = 185,
      bosses = { { x = 0, life = 360, score = 6000, speed = 38, damage = 8,
                   guns = { { x = -11, life = 90, interval = 1.8, fire = "aimed" },
                            { x = 11, life = 90, interval = 1.8, fire = "aimed" },
                            { x = -5, z = -6, life = 90, interval = 2.6, fire = "spread", shots = 5, angle = 40 },
                            { x = 5, z = -6, life = 90, interval = 2.6, fire = "burst", shots = 3, gap = 0.2 } },
                   phases = { { below = 1, pace = 6 },
                              { below = 0.65, rate = 1.3, pace = 10, hold = 100 },
                              { below = 0.3, rate = 1.6, pace = 13, hold = 80, interval = 2.4, fire = "ring",
                                shots = 14 } } } } },
  },
}
