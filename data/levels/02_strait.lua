-- Level 2: the strait at dusk. Tighter rows of faster turrets, launchers behind them.

local function row(z, xs, life, score, interval)
  local turrets = {}
  for _, x in ipairs(xs) do
    turrets[#turrets + 1] = { x = x, z = z, life = life, score = score, interval = interval, range = 130, speed = 45 }
  end
  return turrets
end

local function launcher(x, z)
  return { x = x, z = z, life = 50, score = 350, interval = 3.5, range = 180, speed = 32 }
end

local function join(a, b)
  for _, v in ipairs(b) do a[#a + 1] = v end
  return a
end

return {
  name = "Dusk Strait",
  sky = "dusk",
  waves = {
    { start = 0, turrets = row(-50, { -15, -5, 5, 15 }, 25, 150, 1.4) },
    { start = 20, turrets = join(row(-20, { -12, 12 }, 30, 150, 1.3), row(20, { -18, 0, 18 }, 30, 150, 1.3)) },
    { start = 45, turrets = row(40, { -16, -8, 0, 8, 16 }, 30, 150, 1.2), launchers = { launcher(0, 120) } },
    { start = 70, turrets = join(row(0, { -18, 18 }, 35, 200, 1.1), row(60, { -10, 10 }, 35, 200, 1.1)),
      launchers = { launcher(-14, 130), launcher(14, 130) } },
    { start = 100, turrets = join(row(30, { -18, -9, 0, 9, 18 }, 35, 200, 1.0), row(90, { -14, 14 }, 40, 250, 1.0)),
      launchers = { launcher(-6, 160), launcher(6, 160) } },
    { start = 135, turrets = join(row(-10, { -16, 16 }, 40, 250, 0.9), row(70, { -18, -6, 6, 18 }, 40, 250, 0.9)),
      launchers = { launcher(-16, 150), launcher(0, 170), launcher(16, 150) } },
  },
}
