-- Level 3: the night fortress. Ranks of fast turrets, walls of launchers, and at the end the whole
-- fortress at once.

local function rank(z, count, life, score)
  local list = {}
  for i = 1, count do
    local x = count == 1 and 0 or -18 + 36 * (i - 1) / (count - 1)
    list[#list + 1] = { x = x, z = z, life = life, score = score, interval = 1.3, range = 150, speed = 40,
                        damage = 6 }
  end
  return list
end

local function launchers(z, xs)
  local list = {}
  for _, x in ipairs(xs) do
    list[#list + 1] = { x = x, z = z, life = 60, score = 400, interval = 3.5, range = 200, speed = 32, damage = 18 }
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
    { start = 0, turrets = rank(-60, 4, 30, 200) },
    { start = 20, turrets = join(rank(-70, 3, 35, 200), rank(-30, 2, 35, 200)), launchers = launchers(60, { 0 }) },
    { start = 45, turrets = rank(-50, 6, 35, 200), launchers = launchers(70, { -12, 12 }) },
    { start = 75, turrets = join(rank(-70, 4, 40, 250), rank(-20, 4, 40, 250)) },
    { start = 105, turrets = rank(-40, 5, 40, 250), launchers = launchers(80, { -16, 0, 16 }) },
    { start = 135, turrets = join(rank(-80, 5, 45, 250), rank(-40, 3, 45, 250)),
      launchers = launchers(90, { -8, 8 }) },
    { start = 165, turrets = join(rank(-60, 6, 45, 300), rank(-10, 6, 45, 300)),
      launchers = launchers(100, { -14, 14 }) },
    -- The fortress: every gun at once.
    { start = 200, turrets = join(rank(-80, 6, 50, 300), rank(-40, 7, 50, 300), rank(0, 6, 50, 300),
                                  rank(40, 5, 50, 300)),
      launchers = launchers(120, { -18, -6, 6, 18 }) },
  },
}
