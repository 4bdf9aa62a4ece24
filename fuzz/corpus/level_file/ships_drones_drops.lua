return { name = "Boats", sky = "day", waves = {
  { start = 0, gunboats = { { x = -20, z = 200, hold = 20, amplitude = 20, period = 0.5, pace = 60, strafe = 1, drop = 1,
      fire = "spread", shots = 5, angle = 40 } },
    drones = { { x = 20, z = -200, pace = 60, turn = 720, drop = 0, damage = 1000 }, { x = 0, z = 0, pace = 1, turn = 5 } } },
  { start = 3, gunboats = { { x = 0, z = 0, hold = 19, strafe = 2, drop = 1.5 } }, drones = { { x = 0, z = 0, turn = 0/0, drop = -0.1 } } },
  { start = 4, launchers = { { x = 0, z = 0, life = 1, score = 1, interval = 1, range = 1, drop = 0/0 } } } } }
