-- The opening vignette on the main menu: an answering machine plays a
-- message, one line of text after another. A click skips ahead: the scene
-- calls startVignetteSequenceFrom<N> after the last line shown.

local LINE_MS = 1800

local function line(vignette, n) return vignette and vignette:child("VIGNETTE_TEXT_FONT_" .. n, true) end

-- Shows lines first..5 one after another, then ends the sequence.
local function runLines(scene, vignette, first, closeButton)
    vtx.cancelAnimation("vignette text")
    scene:beginAnimation("vignette text")
    for n = first, 5 do
        local text = line(vignette, n)
        if text then
            scene:addSequentialAnimation(1, { delay = LINE_MS })
            scene:addSequentialAnimation(1, { sprite = text, visible = true })
            scene:addSequentialAnimation(1, { sprite = text, alpha = 1, duration = 1 })
        end
    end
    scene:addSequentialAnimation(1, { delay = LINE_MS })
    scene:addSequentialAnimation(1, { command = "stopAnsweringMachineLight", target = scene })
    scene:addSequentialAnimation(1, { command = "turnOffVignetteSequencing", target = scene })
end

-- Lines 1..n at once, the rest as usual.
local function from(n)
    return function(scene, vignette, trip, closeButton)
        for k = 1, n do
            local text = line(vignette, k)
            if text then text:setVisible(true); text:setAlpha(1) end
        end
        runLines(scene, vignette, n + 1, closeButton)
    end
end

function startVignetteSequence(scene, vignette, trip, closeButton) runLines(scene, vignette, 1, closeButton) end
startVignetteSequenceFromOne = from(1)
startVignetteSequenceFromTwo = from(2)
startVignetteSequenceFromThree = from(3)
startVignetteSequenceFromFour = from(4)

function fadeInVignette(vignette, closeButton)
    if vignette then
        vignette:beginAnimation("vignette in")
        vignette:addSequentialAnimation(1, { alpha = 1, duration = 500 })
    end
    if closeButton then
        closeButton:beginAnimation("close button in")
        closeButton:addSequentialAnimation(1, { alpha = 1, duration = 500 })
    end
end

-- The light of the answering machine blinks until the message ends.
function blinkAnsweringMachineLight(light)
    if light == nil then return end
    light:beginAnimation("answering machine light")
    for _ = 1, 40 do
        light:addSequentialAnimation(1, { alpha = 0.2, duration = 300 })
        light:addSequentialAnimation(1, { alpha = 1, duration = 300 })
    end
end

function stopAnsweringMachineLight(light)
    vtx.cancelAnimation("answering machine light")
    if light then light:setAlpha(1) end
end

-- The text lines of the vignette fade away.
function fadeVignetteText(scene, trip)
    vtx.cancelAnimation("vignette text")
    for n = 1, 5 do
        local text = scene and scene:child("VIGNETTE_TEXT_FONT_" .. n, true)
        if text and text:isVisible() then
            text:beginAnimation("vignette text fade")
            text:addSequentialAnimation(1, { alpha = 0, duration = 300 })
            text:addSequentialAnimation(1, { visible = false })
        end
    end
end
