local inner = s:newChildSprite({ class = 'Dialog', x = 5, y = 5, width = 1e30, height = -3, autoCenter = true,
  autoEnlarge = false, software = false, coverColor = { a = 0.5, 1, 2, 3 }, background = 'gui:none',
  painter = { class = 'DialogPainter', section = 'gui', images = { 'a', '', 'b' } },
  components = { { class = 'Button', name = 'ok', width = 10, height = 10 }, 7, { class = 'Nothing' },
    { class = 'Dialog', components = { { class = 'Button', command = 'deep', width = 4, height = 4 } } } } })
d.handleCommand = function(self, command, sender)
  heard = (heard or '') .. tostring(command)
  if sender then sender:removeFromParent() end
  d:addComponent(b)
  collectgarbage()
end
d.onShow = function(self) d:addComponent(inner) end
d.onHide = function(self) inner:removeFromParent() end
d:addComponent(s:newChildSprite({ class = 'Button', name = 'go', width = 20, height = 20 }))
d:addComponent(d)
pcall(d.addComponent, d, {})
