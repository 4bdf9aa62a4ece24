return { name = "Boss", sky = "night", waves = {
  { start = 0, bosses = { { x = -20, life = 1000000, score = 1000000, speed = 500, damage = 1000, drop = 0.5,
    guns = { { x = -12, z = 12, life = 1, score = 0, interval = 0.05, fire = "ring", shots = 36 },
             { x = 12, z = -12, life = 1000000, interval = 60, fire = "spread", shots = 1, angle = 360, lead = false } },
    phases = { { below = 1, rate = 10, pace = 60, hold = 300, interval = 60, fire = "aimed" },
               { below = 0.5, rate = 0.1, pace = 0, hold = 20, interval = 0 },
               { below = 0.0001, fire = "burst", shots = 2, gap = 5 } } } } } } }
