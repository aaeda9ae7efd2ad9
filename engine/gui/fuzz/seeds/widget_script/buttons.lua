local k = s:newChildSprite({ class = 'Button', x = 1, y = 2, width = 30, height = 30, enabled = true,
  fireKey = { 'a', '#0d', '#ffffffff', '', '\255', '#' }, soundSection = 'gui', clickSound = '',
  onClick = "return function(self) self:setEnabled(not self:isEnabled()) end" })
local link = s:newChildSprite({ class = 'ButtonURL', width = 10, height = 10, URL = 'http://example.org', url = 5,
  file = 'none.png', frames = -2147483648 })
b.onClick = function(self) self:removeFromParent() collectgarbage() end
k:beginAnimation()
k:addSequentialAnimation(1, { enabled = 0, sprite = link, duration = 10 })
