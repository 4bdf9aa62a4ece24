-- Level 2: the strait at dusk. Fighters in vees and columns, gunboats that weave and strafe,
-- turrets behind them, and a boss with three guns. (The format is explained at the top of
-- 01_harbour.lua.)

local function turret(x, z)
  return { x = x, z = z, life = 20, score = 120, interval = 1.9, range = 240, speed = 34, damage = 6 }
end

local function flight(path, side, count, formation, delay)
  return { path = path, side = side, count = count, formation = formation, spacing = 5, pace = 40,
           delay = delay, interval = 2.2, speed = 38, damage = 6, lead = true }
end

local function gunboat(x, z, strafe)
  return { x = x, z = z, life = 60, interval = 2.4, speed = 32, damage = 7, strafe = strafe }
end

return {
  name = "Dusk Strait",
  sky = "dusk",
  waves = {
    { start = 0, turrets = { turret(-10, -20), turret(10, -20) }, fighters = { flight("sweep", -1, 3, "column", 3) } },
    { start = 18, fighters = { flight("dive", 1, 4, "vee"), flight("snake", -1, 3, "column", 2) } },
    { start = 40, gunboats = { gunboat(-8, 160), gunboat(8, 170, 1) }, turrets = { turret(0, 10) } },
    { start = 65, fighters = { flight("flank", 1, 3, "echelon"), flight("flank", -1, 3, "echelon", 3) },
      drones = { { x = 0, z = 150 }, { x = -15, z = 170 }, { x = 15, z = 170 } } },
    { start = 90, turrets = { turret(-15, 0), turret(-5, 20), turret(5, 20), turret(15, 0) },
      launchers = { { x = 0, z = 90, life = 50, score = 350, interval = 4.5, range = 260, speed = 26, damage = 14 } } },
    { start = 115, fighters = { flight("loop", 1, 4, "vee"), flight("dive", -1, 3, "line", 4) },
      gunboats = { gunboat(0, 170) } },
    { start = 145, gunboats = { gunboat(-12, 170, 1), gunboat(12, 170, 1) },
      drones = { { x = -8, z = 180 }, { x = 8, z = 180 } } },
    { start = 170,
      bosses = { { x = 0, life = 280, score = 4000, speed = 34, damage = 7,
                   guns = { { x = -10, life = 70, interval = 2.0, fire = "aimed" },
                            { x = 10, life = 70, interval = 2.4, fire = "spread", shots = 3, angle = 30 },
                            { x = 0, z = -6, life = 80, interval = 3.0, fire = "burst", shots = 3, gap = 0.2 } },
                   phases = { { below = 1, pace = 6 },
                              { below = 0.6, rate = 1.3, pace = 9 },
                              { below = 0.3, rate = 1.5, pace = 11, interval = 2.8, fire = "ring", shots = 12 } } } } },
  },
}
