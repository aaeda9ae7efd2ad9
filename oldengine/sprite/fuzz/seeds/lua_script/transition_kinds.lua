-- Every kind of transition on the sprites, reversed or not, sliding or
-- cutting, with masks that cannot be loaded and scales at the edges.
for _, dir in ipairs({"left", "up", "right", "down", "upLeft", "downRight", "horizontal", "vertical"}) do
  for _, moves in ipairs({true, false}) do
    pcall(function() a:show{transition = "wipe", direction = dir, srcMoves = moves, reverse = true, frames = 2} end)
    pcall(function() b:show{transition = "barnDoor", srcMoves = moves, reverse = moves, frames = 3, visible = false} end)
  end
end
pcall(function() t:show{transition = "mask", mask = "nowhere.png", maskScaleInit = 1000, maskScaleEnd = 0, frames = 2} end)
pcall(function() c:show{transition = "mask", mask = "+missing", maskX = -16777216, maskY = 16777216} end)
pcall(function() canvas:doTransition{transition = "mask", mask = "../outside.png", maskScaleInit = -5} end)
