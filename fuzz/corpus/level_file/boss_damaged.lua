return { name = "Bad boss", sky = "night", waves = {
  { start = 0, bosses = { { x = 0, life = 10, guns = { 1, { x = 13 }, {}, {}, {}, {}, {}, {}, {} },
    phases = { { below = 0.5 }, { below = 0.7 }, { below = 0, rate = 11 } } } } },
  { start = 1, bosses = { { x = 30, z = 0, guns = "many", phases = { { below = 1 }, "x" } } } },
  { start = 2, guns = { { x = 0 } } } } }
