for _, v in ipairs({2147483647, -2147483648, 4294967296, 1e308, -1e308, 0/0, 1/0, 99999999999999999999}) do
  pcall(function() s:setPosition(v, v) s:movePosition(v, v) s:setDestination(v, v, v) end)
  pcall(function() s:setScale(v, v) s:setScaleDestination(v, v, v) s:setRotation(v) s:setSpin(v, v) end)
  pcall(function() s:setAlphaBalance(v) s:setAlphaDestination(v, v) s:setColorBalance(v, v, v, v) end)
  pcall(function() s:setClip(v, v, v, v) s:setCenter(v, v) s:hittest(v, v) end)
  pcall(function() a:setFrame(v) a:playAnimation(v, v, v, v, true, v) a:setFrameRange(v, v) a:setFrameRate(v, v) end)
  pcall(function() t:setText(string.rep("x", 100)) t:setKerning(v) t:setLeading(v) t:truncateToWidth(v) end)
  pcall(function() s:show(true, {transition = "wipe", frames = v, x = v, y = v, tiles = v}) end)
  pcall(function() canvas:doTransition({transition = "mosaic", frames = v, tiles = v}) end)
end
