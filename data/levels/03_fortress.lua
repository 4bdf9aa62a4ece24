-- Level 3: the night fortress. Ranks of turrets that reach the back of the arena, launchers,
-- gunboats firing wide spreads, and the fortress's flagship. (The format is explained at the
-- top of 01_harbour.lua.)

local function rank(z, count)
  local list = {}
  for i = 1, count do
    local x = count == 1 and 0 or -16 + 32 * (i - 1) / (count - 1)
    list[#list + 1] = { x = x, z = z, life = 25, score = 150, interval = 1.8, range = 250, speed = 36, damage = 6 }
  end
  return list
end

local function flight(path, side, count, formation, delay)
  return { path = path, side = side, count = count, formation = formation, spacing = 5, pace = 42,
           delay = delay, interval = 2.0, speed = 40, damage = 6, lead = true }
end

local function gunboat(x, z, strafe)
  return { x = x, z = z, life = 70, interval = 2.3, speed = 34, damage = 7, strafe = strafe, fire = "spread",
           shots = 5, angle = 40, lead = true }
end

local function launcher(x, z)
  return { x = x, z = z, life = 60, score = 400, interval = 4.2, range = 280, speed = 28, damage = 14 }
end

return {
  name = "Night Fortress",
  sky = "night",
  waves = {
    { start = 0, turrets = rank(-20, 3) },
    { start = 15, fighters = { flight("sweep", 1, 4, "column"), flight("sweep", -1, 4, "column", 4) } },
    { start = 40, gunboats = { gunboat(0, 170) }, turrets = rank(20, 2), launchers = { launcher(0, 120) } },
    { start = 65, fighters = { flight("dive", -1, 5, "vee"), flight("flank", 1, 3, "echelon", 3) } },
    { start = 90, drones = { { x = -16, z = 170 }, { x = 0, z = 180 }, { x = 16, z = 170 } },
      gunboats = { gunboat(-10, 175, 1), gunboat(10, 175) } },
    { start = 120, turrets = rank(0, 4), launchers = { launcher(-12, 130), launcher(12, 130) } },
    { start = 150, fighters = { flight("loop", 1, 5, "vee"), flight("snake", -1, 4, "column", 2) } },
    { start = 180,
      bosses = { { x = 0, life = 320, score = 5000, speed = 36, damage = 7,
                   guns = { { x = -11, life = 80, interval = 2.0, fire = "spread", shots = 3, angle = 26 },
                            { x = 11, life = 80, interval = 2.0, fire = "spread", shots = 3, angle = 26 },
                            { x = 0, z = -6, life = 90, interval = 2.8, fire = "burst", shots = 4, gap = 0.18 } },
                   phases = { { below = 1, pace = 6 },
                              { below = 0.6, rate = 1.3, pace = 10 },
                              { below = 0.3, rate = 1.6, pace = 12, hold = 100, interval = 2.6, fire = "ring",
                                shots = 14 } } } } },
  },
}
