-- The main menu's scripted motion. The scene calls these functions by name
-- and waits for the messages they send back (an animation step with
-- "command" and "target" delivers a message to the scene).

-- Sends a message to a scene or node when it takes messages.
function answer(target, message)
    if type(target) == "table" and type(target.handleMessage) == "function" then
        target:handleMessage(message)
    end
end

local animate, tell = Motion.animate, Motion.tell

local PLANE_HOME_X = 130
local PLANE_HOME_Y = 250

function flyMMPlaneOnScreen(scene, plane)
    if plane == nil then return end
    plane:setX(-450)
    plane:setY(PLANE_HOME_Y + 60)
    animate(plane, "plane flying in", {
        { x = PLANE_HOME_X, y = PLANE_HOME_Y, duration = 1400, style = "easeOut" },
        tell(scene, "TurnOffPlaneFlyingIn"),
    })
end

-- The airplane rises and sinks a little, then asks to float again.
function floatPlane(scene, plane)
    animate(plane, "plane floating", {
        { dy = -8, duration = 1000, style = "easeInOut" },
        { dy = 8, duration = 1000, style = "easeInOut" },
        tell(scene, "floatPlane"),
    })
end

function flyMMPlaneOffScreen(plane)
    vtx.cancelAnimation("plane floating")
    animate(plane, "plane flying off", {
        { x = 900, y = PLANE_HOME_Y - 80, duration = 1200, style = "easeIn" },
    })
end

function moveLogo(logo)
    if logo == nil then return end
    local y = logo:y()
    logo:setY(y - 140)
    animate(logo, "logo", { { y = y, duration = 900, style = "easeOut" } })
end

-- The strips scroll to their last position, where the scene stops the
-- floating and the clouds: about four minutes for the whole way.
function startMountainScrolling(strip)
    animate(strip, "mountains", { { x = 800 - strip:width(), duration = 240000 } })
end

function startGroundScrolling(strip)
    animate(strip, "ground", { { x = 800 - strip:width(), duration = 200000 } })
end

function triggerScrollingUpdateTimer(scene) end

-- Clouds drift left and start again at the right edge; far ones slowly.
local FAR = { "reinitializeFarCloudOne", "reinitializeFarCloudTwo", "reinitializeFarCloudThree" }
local NEAR = { "reinitializeNearCloudOne", "reinitializeNearCloudTwo", "reinitializeNearCloudThree",
               "reinitializeNearCloudFour", "reinitializeNearCloudFive" }

local function drift(scene, cloud, message, msPerPixel)
    if cloud == nil then return end
    local to = -cloud:width()
    animate(cloud, message, {
        { x = to, duration = math.floor((cloud:x() - to) * msPerPixel) },
        tell(scene, message),
    })
end

function initialFarCloudMovement(scene, cloud, i) drift(scene, cloud, FAR[i + 1], 60) end
function initialNearCloudMovement(scene, cloud, i) drift(scene, cloud, NEAR[i + 1], 25) end

for _, message in ipairs(FAR) do
    _G[message] = function(scene, cloud) cloud:setX(800); drift(scene, cloud, message, 60) end
end
for _, message in ipairs(NEAR) do
    _G[message] = function(scene, cloud) cloud:setX(800); drift(scene, cloud, message, 25) end
end

-- Waits for the fly-out, then tells the scene to go on.
function delayExitChoreography(scene, command)
    animate(scene, "exit delay", { { delay = 1300 }, tell(scene, command) })
end

