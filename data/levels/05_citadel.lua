-- Level 5: the citadel by night. Everything at once: fighters from both ends, gunboats and
-- drones, turrets and launchers that reach the back of the arena, and the citadel itself.
-- (The format is explained at the top of 01_harbour.lua.)

local function flight(path, side, count, formation, delay)
  return { path = path, side = side, count = count, formation = formation, spacing = 5, pace = 48,
           delay = delay, life = 14, interval = 1.8, speed = 44, damage = 7, fire = "burst", shots = 2,
           gap = 0.15, lead = true }
end

local function gunboat(x, z, strafe)
  return { x = x, z = z, life = 90, interval = 2.1, speed = 38, damage = 8, strafe = strafe, fire = "spread",
           shots = 5, angle = 44, lead = true }
end

local function turret(x, z)
  return { x = x, z = z, life = 35, score = 200, interval = 1.6, range = 280, speed = 40, damage = 7 }
end

local function launcher(x, z)
  return { x = x, z = z, life = 70, score = 450, interval = 4, range = 300, speed = 30, damage = 15 }
end

return {
  name = "Citadel",
  sky = "night",
  waves = {
    { start = 0, turrets = { turret(-14, -10), turret(14, -10) }, fighters = { flight("sweep", -1, 4, "column", 3) } },
    { start = 18, fighters = { flight("flank", 1, 4, "echelon"), flight("dive", -1, 5, "vee", 2) } },
    { start = 42, gunboats = { gunboat(-10, 170), gunboat(10, 175, 1) }, launchers = { launcher(0, 130) } },
    { start = 70, drones = { { x = -16, z = 175 }, { x = -6, z = 185 }, { x = 6, z = 185 }, { x = 16, z = 175 } },
      fighters = { flight("loop", 1, 5, "vee") } },
    { start = 100, turrets = { turret(-16, 10), turret(-6, 30), turret(6, 30), turret(16, 10) },
      fighters = { flight("snake", -1, 4, "column", 2) } },
    { start = 130, gunboats = { gunboat(0, 175, 1) }, fighters = { flight("dive", 1, 5, "vee"),
                                                                   flight("flank", -1, 4, "echelon", 3) } },
    { start = 160, launchers = { launcher(-14, 140), launcher(14, 140) },
      drones = { { x = -10, z = 180 }, { x = 10, z = 180 } }, gunboats = { gunboat(-12, 180, 1) } },
    { start = 190,
      bosses = { { x = 0, life = 420, score = 8000, speed = 40, damage = 8,
                   guns = { { x = -12, life = 100, interval = 1.7, fire = "spread", shots = 3, angle = 24 },
                            { x = 12, life = 100, interval = 1.7, fire = "spread", shots = 3, angle = 24 },
                            { x = -5, z = -7, life = 100, interval = 2.4, fire = "burst", shots = 4, gap = 0.16 },
                            { x = 5, z = -7, life = 100, interval = 2.4, fire = "burst", shots = 4, gap = 0.16 } },
                   phases = { { below = 1, pace = 7 },
                              { below = 0.7, rate = 1.3, pace = 10, hold = 110 },
                              { below = 0.45, rate = 1.5, pace = 12, hold = 95, interval = 2.6, fire = "ring",
                                shots = 12 },
                              { below = 0.2, rate = 1.8, pace = 15, hold = 80, interval = 1.8, fire = "ring",
                                shots = 16 } } } } },
  },
}
