-- The dialog's own methods with its children, itself, the canvas and
-- things that are not sprites.
d:bringToFront(d)
d:bringToFront(c)
d:bringToFront(g)
d:bringToFront(canvas)
d:bringToFront(5)
d:dialogAction('next')
d:dialogAction('next', 'extra')
local s = d:sprite('')
d:sprite(d:lastCommand())
d.lastCommand(a)
d.sprite({}, 'x')
