-- Deep sequences whose last step completes the next one from its callback.
for i = 1, 20 do
  s:beginAnimation('walk' .. i)
  for step = 1, 200 do s:addSequentialAnimation(step, { delay = 1000 }) end
  s:addSequentialAnimation(0, { call = function() vtx.completeAnimation('walk' .. (i + 1)) end })
end
vtx.completeAnimation('walk1')
