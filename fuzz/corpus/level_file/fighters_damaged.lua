return { name = "Bad flights", sky = "day", waves = {
  { start = 0, fighters = { { path = "spiral", count = 21, formation = "wedge", spacing = -1, delay = 61, pace = 0 } } },
  { start = 1, fighters = { { path = { { x = 1 }, { player = "yes" }, 3 }, count = 0.5 } } },
  { start = 2, fighters = { { path = {}, side = 2 } }, turrets = { { x = 0, z = 0, life = 1, score = 0, interval = 1, range = 1, path = "dive" } } } } }
