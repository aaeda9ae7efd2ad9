local a = s:newChildSprite({ anchorPoint = { 5, 6 }, pivotPoint = { type = 'right', roundDown = false },
  tileRect = { minx = 0.5, maxx = -1e308, w = -0.25, miny = 0/0, h = math.huge }, color32 = { r = 0.5, a = 0/0 },
  color = 0xFF00FF00, alpha = -1e308, flip = 'both', blendMode = 'buffer', draw = 'lines', rotation = 1e300,
  scale = 0, skewX = 1, skewY = 1, roundPos = true, colorChildren = true, alphaChildren = false, useAlpha = false })
local b = a:newChildSprite({ anchorpoint = 4294967300, pivotpoint = -1, tilerect = { 1, 2, 3, 4, maxy = 1 },
  color32 = 4294967296, color = { 1, 0.2, r = 'x' }, flip = 'sideways', blendmode = 17, draw = {}, scalex = 0/0,
  scaley = -0.0, skewx = math.huge })
local c = s:newChildSprite({ anchorPoint = { x = 1e308, y = -1e308, type = 'center' }, pivotPoint = 'middle',
  rotation = -6.2831855, scale = 1.0005 })
b:setRotation(1e308)
a:setAnchorPoint('center')
c:setPivotPoint(2^40)
