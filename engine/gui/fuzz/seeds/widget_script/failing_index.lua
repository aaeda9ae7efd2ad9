local failing = { __index = function(t, k)
  if k == 'y' or k == 'red' or k == 'call' or k == 'enabled' then
    s:removeFromParent() b:removeFromParent() error('no ' .. k)
  end
end }
s:beginAnimation()
s:addSequentialAnimation(1, setmetatable({ alpha = 0, duration = 100 }, failing))
s:addSequentialAnimation(2, { color = setmetatable({}, failing), newChild = setmetatable({ class = 'Sprite' }, failing) })
b:addSequentialAnimation(3, setmetatable({ frame = 1 }, failing))
