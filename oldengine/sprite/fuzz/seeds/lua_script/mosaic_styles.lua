-- Every mosaic style and removal on sprites of odd sizes, with grids from
-- one tile to the most a mosaic holds, strips both ways and batch sizes
-- beyond their range.
local styles = {"disappear", "disappeareffect", "explode", "flyaway", "checkerboard", "louver"}
local grids = {{1, 1}, {540, 1}, {1, 540}, {20, 27}, {3, 7}}
for i, style in ipairs(styles) do
  for j, grid in ipairs(grids) do
    pcall(function()
      a:show{transition = "mosaic", mosaicStyle = style, mosaicRemove = (i + j) % 2 == 0 and "wipe" or "shrink",
             mosaicGridX = grid[1], mosaicGridY = grid[2], mosaicNumTilesPerRender = i * j,
             direction = ({"left", "up", "right", "down", "none"})[j], frames = 2 + i}
    end)
  end
end
pcall(function() t:show{transition = "mosaic", mosaicStyle = "louver", direction = "downRight", frames = 2} end)
pcall(function() canvas:doTransition{transition = "mosaic", mosaicStyle = "explode", mosaicGridX = 540, frames = 2} end)
