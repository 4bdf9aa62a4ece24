return { name = "Points", sky = "dusk", waves = {
  { start = 0, fighters = {
    { path = { { x = -10, z = 220 }, { player = true }, { x = 15, z = 0 }, { player = true, x = 1, z = 2 }, { x = 0, z = -230 } },
      count = 20, formation = "echelon", spacing = 20, delay = 60, pace = 200, side = 1, life = 3, score = 1,
      interval = 0.05, fire = "burst", shots = 36, gap = 0.02, lead = true, drop = 1 },
    { path = "loop", side = -1, count = 1, formation = "line", spacing = 0, delay = 0, pace = 1, drop = 0 } } } } }
