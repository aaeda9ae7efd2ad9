-- A mask name that the table's own __index takes away and collects while
-- the keys after it are read, and a number as the name.
local function collecting()
  return {__index = function(t, k) if k == "maskX" then rawset(t, "mask", nil); collectgarbage() end end}
end
pcall(function() s:show(setmetatable({transition = "mask", mask = string.rep("m", 40) .. ".png"}, collecting())) end)
pcall(function() canvas:doTransition(setmetatable({transition = "mask", mask = 12345}, collecting())) end)
