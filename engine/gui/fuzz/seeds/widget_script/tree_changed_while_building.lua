local meddling = { __index = function(t, k)
  if k == 'alpha' then vtx.completeAnimations() end
  if k == 'rotation' then s:cancelAnimations() end
  if k == 'frame' then s:beginSimultaneousAnimation() end
  if k == 'delay' then s:endSimultaneousAnimation() vtx.cancelAnimation('walk') end
  return nil
end }
s:beginAnimation('walk')
s:addSequentialAnimation(1, setmetatable({ x = 5, duration = 100 }, meddling))
s:addSequentialAnimation(2, setmetatable({ startframe = 0, newChild = { class = 'Button' } }, meddling))
b:addSequentialAnimation(3, setmetatable({ enabled = false, command = 'X', target = s }, meddling))
