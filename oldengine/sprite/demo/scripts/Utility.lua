-- The namespace of the sprite engine's Lua classes.
qm = {}

-- Rounds a number to the nearest whole one, for pixel positions.
function qm.round(value)
    return math.floor(value + 0.5)
end
