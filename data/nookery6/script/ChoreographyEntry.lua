-- The menu sprites that fly in when the main menu opens: they come from the
-- right edge to where the scene data put them.
choreographyEntries = {
    {
        { name = "BUTTON_CHANGENAME" },
        { name = "BUTTON_SETTINGS" },
        { name = "BUTTON_HOWTOPLAY" },
        { name = "BUTTON_TROPHY" },
        { name = "BUTTON_EXTRAS" },
        { name = "BUTTON_CREDIT" },
        { name = "BUTTON_QUIT" },
    },
    -- The travel map's.
    {
        { name = "MAP_TRIP_BAR" },
        { name = "BROCHURE_HOLDER" },
    },
}

local entryDelay = 0

-- kind "entry" flies the sprite in, "exit" flies it out to the right.
function choreographSprite(kind, sprite, name, step)
    if sprite == nil then return end
    if kind == "entry" then
        -- The sprite leaves for the right edge in the animation's first step,
        -- not here: the scene still lays out by it (the welcome line centres
        -- over the change-name button) when this returns.
        local x = sprite:x()
        entryDelay = (entryDelay + 80) % 640
        sprite:beginAnimation("entry " .. name)
        sprite:addSequentialAnimation(1, { x = 900, duration = 1 })
        sprite:addSequentialAnimation(1, { delay = entryDelay })
        sprite:addSequentialAnimation(1, { x = x, duration = 600, style = "easeOut" })
    else
        sprite:beginAnimation("exit " .. name)
        sprite:addSequentialAnimation(1, { x = 900, duration = 500, style = "easeIn" })
    end
end

