-- Level 2: the strait at dusk. Quicker turrets in staggered rows, launchers behind them from the
-- third wave on.

local function turret(x, z, life, score)
  return { x = x, z = z, life = life, score = score, interval = 1.5, range = 130, speed = 36, damage = 6 }
end

local function launcher(x, z)
  return { x = x, z = z, life = 50, score = 350, interval = 3.8, range = 180, speed = 30, damage = 18 }
end

local function row(z, xs, life, score)
  local list = {}
  for _, x in ipairs(xs) do list[#list + 1] = turret(x, z, life, score) end
  return list
end

-- Two rows, the second set off by half a gap.
local function staggered(z, count, life, score)
  local list = {}
  for i = 0, count - 1 do
    list[#list + 1] = turret(-18 + 36 * i / (count - 1), z, life, score)
    if i < count - 1 then list[#list + 1] = turret(-18 + 36 * (i + 0.5) / (count - 1), z + 30, life, score) end
  end
  return list
end

return {
  name = "Dusk Strait",
  sky = "dusk",
  waves = {
    { start = 0, turrets = row(-60, { -12, 0, 12 }, 25, 150) },
    { start = 20, turrets = staggered(-70, 3, 25, 150) },
    { start = 40, turrets = row(-40, { -16, -5, 5, 16 }, 30, 150), launchers = { launcher(0, 60) } },
    { start = 65, turrets = staggered(-60, 4, 30, 150), launchers = { launcher(-14, 70) } },
    { start = 95, turrets = row(-30, { -18, -9, 0, 9, 18 }, 30, 200),
      launchers = { launcher(-10, 80), launcher(10, 80) } },
    { start = 125, turrets = staggered(-80, 5, 35, 200) },
    { start = 150, turrets = row(-50, { -15, 15 }, 40, 250),
      launchers = { launcher(-16, 50), launcher(0, 90), launcher(16, 50) } },
    { start = 180, turrets = staggered(-70, 4, 40, 250), launchers = { launcher(-8, 100), launcher(8, 100) } },
    { start = 210, turrets = row(-20, { -18, -12, -6, 0, 6, 12, 18 }, 40, 250),
      launchers = { launcher(-12, 110), launcher(12, 110) } },
  },
}
