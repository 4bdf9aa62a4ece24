-- Level 3: the night fortress. Long ranks of quick turrets and a wall of launchers at the far
-- end; the last wave holds the whole fortress at once.

local function rank(z, count, life, score, interval)
  local turrets = {}
  for i = 1, count do
    local x = -18 + 36 * (i - 1) / (count - 1)
    turrets[#turrets + 1] = { x = x, z = z, life = life, score = score, interval = interval, range = 150, speed = 55 }
  end
  return turrets
end

local function launchers(z, xs)
  local list = {}
  for _, x in ipairs(xs) do
    list[#list + 1] = { x = x, z = z, life = 60, score = 400, interval = 3.0, range = 200, speed = 35 }
  end
  return list
end

local function join(...)
  local all = {}
  for _, list in ipairs({ ... }) do
    for _, v in ipairs(list) do all[#all + 1] = v end
  end
  return all
end

return {
  name = "Night Fortress",
  sky = "night",
  waves = {
    { start = 0, turrets = rank(-40, 5, 30, 200, 1.2) },
    { start = 25, turrets = join(rank(-10, 4, 35, 200, 1.1), rank(40, 3, 35, 200, 1.1)), launchers = launchers(120, { 0 }) },
    { start = 55, turrets = join(rank(20, 6, 40, 250, 1.0), rank(70, 4, 40, 250, 1.0)),
      launchers = launchers(140, { -12, 12 }) },
    { start = 90, turrets = join(rank(0, 5, 45, 250, 0.9), rank(50, 5, 45, 250, 0.9)),
      launchers = launchers(150, { -16, 0, 16 }) },
    -- The fortress: every gun at once.
    { start = 130, turrets = join(rank(-20, 6, 50, 300, 0.8), rank(30, 7, 50, 300, 0.8), rank(80, 6, 50, 300, 0.8),
                                  rank(130, 5, 50, 300, 0.8)),
      launchers = launchers(175, { -18, -6, 6, 18 }) },
  },
}
