-- Methods every sprite table has besides the engine's own.
qm.SpriteBase = {}

-- Moves the sprite's centre onto a point of a circle.
function qm.SpriteBase:orbit(centerX, centerY, radiusX, radiusY, angle)
    self:setCenter(qm.round(centerX + radiusX * math.cos(angle)), qm.round(centerY + radiusY * math.sin(angle)))
end
