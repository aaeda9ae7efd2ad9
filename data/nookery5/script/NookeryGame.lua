-- The rounds' scripted animations; the demo has no rounds yet.
nookery.round = {}
function animateFoundItem(item, bubble, blitz) end

-- The front end's motion. Each function starts a short animation of its
-- own, named so that a new call replaces the last.

local function animate(node, name, steps)
    if node == nil then return end
    node:beginAnimation(name)
    for _, step in ipairs(steps) do
        node:addSequentialAnimation(1, step)
    end
end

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
