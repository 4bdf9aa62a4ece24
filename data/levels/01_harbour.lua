-- Level 1: the harbour by day. Slow turrets to learn the gun on, a few missile launchers at the end.
--
-- A level file returns a table: its name, its sky ("day", "dusk" or "night") and its waves. A
-- wave comes at its start time (seconds after the level starts), or sooner once the field has
-- been clear for a moment; the level is complete when every wave is destroyed. Each turret and
-- launcher stands at x (-20 to 20, left to right) and z (-200 to 200, away from the player, who
-- starts at z = -170), with its life, the points it is worth, the seconds between two of its
-- shots and the distance it fires from; damage (per shot) and speed (units per second) are
-- optional. The file is Lua: functions and loops may build the lists.

local function turret(x, z, life, score)
  return { x = x, z = z, life = life, score = score, interval = 1.8, range = 110, speed = 32, damage = 6 }
end

local function launcher(x, z)
  return { x = x, z = z, life = 40, score = 300, interval = 4.5, range = 160, speed = 26, damage = 15 }
end

-- A row of turrets across the arena at z.
local function row(z, xs, life, score)
  local list = {}
  for _, x in ipairs(xs) do list[#list + 1] = turret(x, z, life, score) end
  return list
end

return {
  name = "Harbour Patrol",
  sky = "day",
  waves = {
    { start = 0, turrets = row(-70, { -8, 8 }, 15, 100) },
    { start = 15, turrets = row(-50, { -15, 0, 15 }, 15, 100) },
    { start = 35, turrets = { turret(-12, -60, 20, 100), turret(12, -60, 20, 100), turret(0, -20, 25, 150) } },
    { start = 55, turrets = row(-30, { -18, -6, 6, 18 }, 20, 100) },
    { start = 80, turrets = row(-40, { -10, 10 }, 25, 150), launchers = { launcher(0, 40) } },
    { start = 105, turrets = { turret(-18, -50, 25, 150), turret(18, -50, 25, 150), turret(-9, -20, 25, 150),
                               turret(9, -20, 25, 150), turret(0, 10, 30, 200) } },
    { start = 135, turrets = row(-60, { -16, -8, 0, 8, 16 }, 25, 150), launchers = { launcher(-12, 60) } },
    { start = 165, turrets = row(-30, { -14, 14 }, 30, 200), launchers = { launcher(-10, 50), launcher(10, 50) } },
  },
}
