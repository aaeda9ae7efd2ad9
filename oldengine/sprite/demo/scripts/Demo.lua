-- The ball circles the screen, one step each logic frame.
local ball = canvas:sprite("ball")

function ball:nextFrame(frame)
    self:orbit(400, 300, 320, 230, frame * 0.05)
end

ball:setHasLuaAnimations(true)
