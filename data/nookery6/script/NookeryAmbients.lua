-- The rounds' ambient motion and the proximity cursors' animations (the
-- helpers are NookeryGame.lua's RoundMotion).

-- Each location's ambient spot ("ambient_1": the harbour's mouse, the
-- orchard's cow ...) sways in its place; it never leaves its spot, so that it
-- never lies over another item.
function animateAmbient(locationName)
    local critter = scene and scene:child("ambient_1", true)
    if critter == nil then return end
    critter:setPivotPoint("center")
    RoundMotion.loop(critter, "ambient", {
        { rotation = 8, duration = 400 }, { rotation = -8, duration = 800 }, { rotation = 0, duration = 400 },
        { delay = 1500 },
    })
end

-- An animator or a pointer cycles its four frames at the interval the
-- cursor's nearness gives; a new interval replaces the running cycle (the
-- cursor's own beep is the sound that goes with it).
local function cycleFrames(cursor, interval)
    RoundMotion.loop(cursor, "cursor frames", { { startframe = 0, endframe = 3, frametime = interval } })
end

function animateKoi(cursor, interval, sound) cycleFrames(cursor, interval) end
function animateMacaw(cursor, interval) cycleFrames(cursor, interval) end
function flickerAnimatorFrame(cursor, interval, sound) cycleFrames(cursor, interval) end

function stopAnimator(cursor)
    if cursor == nil then return end
    RoundMotion.stopLoop(cursor)
    cursor:setFrame(0)
end
