-- a level
local turrets = { {x = 1, z = 20}, {x = -5, z = 40} }
for i, t in ipairs(turrets) do
  print(i, t.x * 2.5 .. "m")
end
return { name = "test", waves = 3 }
