-- The rounds' scripted motion. The round calls these functions by name and
-- waits for the messages they send back: an animation step with "command"
-- and "target" delivers the message to the target, its sender being the
-- node the animation runs on. The round sets the global "scene" to itself
-- before it calls any of them.
nookery.round = {}

local function roundChild(name) return scene and scene:child(name, true) end

local animate, tell = Motion.animate, Motion.tell

-- A message to the round in the next frame, for want of a node to move.
local function answerLater(message)
    if scene then animate(scene, "answer " .. message, { { delay = 0 }, tell(scene, message) }) end
end

-- The found item flies into the customer's bubble (faster in blitz), then
-- tells the round that it has arrived.
function animateFoundItem(item, bubble, blitz)
    if item == nil then return end
    local steps = {}
    if bubble then
        steps[1] = { x = bubble:x() + (bubble:width() - item:width() * 0.6) / 2,
                     y = bubble:y() + (bubble:height() - item:height() * 0.6) / 2,
                     scale = 0.6, duration = blitz and 300 or 600, style = "easeInOut" }
    end
    steps[#steps + 1] = tell(scene, "animateFoundItemDone")
    item:bringToFront()
    animate(item, "found item " .. item:name(), steps)
end

-- The n-th star of the top bar swells and settles; then it counts.
function animateStar(bubble, n)
    local star = roundChild("UIBAR_Star_" .. n)
    if star == nil then
        answerLater("animateStarDone_" .. n)
        return
    end
    star:setPivotPoint("center")
    animate(star, "star " .. n, {
        { scale = 1.8, duration = 250, style = "easeOut" },
        { scale = 1.0, duration = 250, style = "easeIn" },
        tell(scene, "animateStarDone_" .. n),
    })
end

-- A found hint flies to the hint button and goes; then the round counts it.
function animateFoundHint(item)
    if item == nil then
        answerLater("animateFoundHintDone")
        return
    end
    local button = roundChild("BUTTON_HINT")
    local steps = {}
    if button then
        steps[1] = { x = button:x(), y = button:y(), scale = 0.4, duration = 600, style = "easeInOut" }
    end
    steps[#steps + 1] = { visible = false }
    steps[#steps + 1] = tell(scene, "animateFoundHintDone")
    item:bringToFront()
    animate(item, "found hint " .. item:name(), steps)
end

-- The thermometer: a copy flies to each bubble and turns it into one.
function animateThermToBubble(copy, bubble)
    if copy == nil or bubble == nil then return end
    copy:bringToFront()
    animate(copy, "thermometer to bubble", {
        { x = bubble:x() + bubble:width() / 2, y = bubble:y(), scale = 0.5, duration = 500, style = "easeInOut" },
        tell(bubble, "setThermModeTrue"),
        { visible = false },
        { call = function() copy:setObsolete() end },
    })
end

-- The collectable's photo grows in its frame, stays a moment and goes; then
-- clicks count again.
function animatePictureFrame(photo, backing)
    if photo == nil then
        answerLater("animatePictureFrameDone")
        return
    end
    photo:setPivotPoint("center")
    animate(photo, "picture frame", {
        { scale = 1.0, duration = 400, style = "easeOut" },
        { delay = 1500 },
        { alpha = 0, duration = 300 },
        tell(scene, "animatePictureFrameDone"),
        { call = function() photo:setObsolete() end },
    })
end

-- The explodable jumps open where it lay; the round waits for nothing.
function animateCanOSnakes(item)
    if item == nil then return end
    item:setPivotPoint("center")
    animate(item, "can o snakes", {
        { scale = 1.4, duration = 150, style = "easeOut" },
        { alpha = 0, duration = 300 },
    })
end

-- The location's ambient motion: the picture of its "_ani" section cycles
-- its frames on a spot where nothing is to be found, over the background and
-- under the items. A location without one stays still.
local ambientSpots = {
    LEM = { section = "scenegame_1_LEM_ani", x = 496, y = 256 },
    BIK = { section = "scenegame_2_BIK_ani", x = 336, y = 256 },
}

function animateAmbient(code)
    local spot = ambientSpots[code]
    if scene == nil or spot == nil then return end
    local ambient = scene:newChildSprite({ name = "AMBIENT", image = "AMBIENT_" .. code, section = spot.section,
                                           x = spot.x, y = spot.y })
    if ambient == nil then return end
    local back = roundChild("ROUND_BACK")
    if back then ambient:moveInFrontOf(back) end
    animate(ambient, "ambient", { { startframe = 0, endframe = 3, frametime = 180, loops = "forever" } })
end

-- The front end's motion. Each function starts a short animation of its
-- own, named so that a new call replaces the last.

-- The main menu's start button breathes until the menu goes.
function throbStartButton(button, scene)
    animate(button, "start button", {
        { scale = 1.06, duration = 500 },
        { scale = 1.0, duration = 500 },
        { scale = 1.06, duration = 500 },
        { scale = 1.0, duration = 500 },
    })
end

-- The projector: the background flickers as the reels turn.
function moveReels(scene)
    local background = scene and scene:child("MENU_BACKGROUND", true)
    animate(background, "reels", {
        { alpha = 0.92, duration = 120 },
        { alpha = 1.0, duration = 120 },
        { alpha = 0.95, duration = 120 },
        { alpha = 1.0, duration = 120 },
    })
end

-- The projection comes up on the screen: the greeting fades in.
function animateProjectorScreen(scene)
    local welcome = scene and scene:child("LABEL_WELCOME", true)
    if welcome == nil then return end
    welcome:setAlpha(0)
    animate(welcome, "projector screen", { { delay = 200 }, { alpha = 1, duration = 600 } })
end

-- The light of the projector sweeps over the title.
function animateProjectionLight(scene)
    local play = scene and scene:child("BUTTON_ATTIC", true)
    if play == nil then return end
    local x = play:x()
    animate(play, "projection light", { { x = x + 6, duration = 300 }, { x = x, duration = 300 } })
end

-- A new story picture and the continue button fade in together.
function fadeInVignette(overlay, button)
    animate(overlay, "vignette picture", { { alpha = 1, duration = 700 } })
    animate(button, "vignette button", { { delay = 400 }, { alpha = 1, duration = 300 } })
end
