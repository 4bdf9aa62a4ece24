-- The yard's one level: read by the engine's level kit (Ivromel::levels), checked field by
-- field, played as waves of the kinds of its table.
return {
  name = "Turret Yard",
  sky = "day",
  waves = {
    { start = 0,
      turrets = {
        { x = 10, z = -120, life = 20, score = 100, interval = 1.5, range = 90 },
        { x = -12, z = -100, life = 20, score = 100, interval = 1.5, range = 90 },
      } },
    { start = 20,
      turrets = { { x = 0, z = -60, life = 30, score = 150, interval = 1, range = 120 } },
      launchers = { { x = 15, z = -20, life = 40, score = 300, interval = 4, range = 200 } } },
  },
}
