-- The story vignettes, the help pages and the credits.
--
-- A vignette (the opening story on the main menu, and after each trip the
-- story of the next one) plays an answering-machine message one text line
-- after another. A click skips ahead: the scene calls
-- startVignetteSequenceFrom<N> after the last line shown. The scenes call
-- these functions by name and wait for the messages they send back (an
-- animation step with "command" and "target" delivers a message).

local LINE_MS = 1800

local animate, tell = Motion.animate, Motion.tell

-- The stories after trips 1 to 15 (story n follows trip n - 1): their text
-- lines, then where the trip's unique item stands and when it fades in.
-- Story 1 is the opening story, whose lines the main menu's layout holds.
vignetteTripText = {}
local STORIES = {
    [2] = { "The harbour is behind you, the suitcase is full.", "Aunt Nora calls: the attic needs you next." },
    [3] = { "Flour on your sleeves and seeds in your pockets.", "The station master has found a lost ticket.",
            "He is holding it for you." },
    [4] = { "The orchard trees are heavy with apples.", "Someone left a parcel at the gate." },
    [5] = { "The lighthouse keeper waves from the top.", "The museum and the cellar are waiting.",
            "Mind the stairs!" },
    [6] = { "Greenhouse, workshop, pier and stars:", "every place has seen you once now.",
            "Time to go back for the harder rounds." },
    [7] = { "The harbour again, with new customers.", "They have heard of you." },
    [8] = { "A letter from the bakery:", "the baker wants the recipe book back." },
    [9] = { "The market is busier than ever.", "Your notebook is filling up.", "Keep going!" },
    [10] = { "The library smells of old paper and rain.", "A map falls out of a book." },
    [11] = { "The theatre is dark tonight.", "But the props room is open." },
    [12] = { "Halfway round the world for the third time.", "Aunt Nora is very proud of you." },
    [13] = { "Snow on the observatory dome.", "The telescope points at the shop." },
    [14] = { "The pier creaks under your feet.", "The gulls know your name now.", "One more push." },
    [15] = { "Only a few rounds are left.", "The shop shelves are nearly full." },
    [16] = { "The last trip!", "Every customer is waiting for you.", "Make Aunt Nora proud." },
}
for n, lines in pairs(STORIES) do
    local text = {}
    for i, line in ipairs(lines) do text[i] = line end
    text.numberOfLines = #lines
    text[#lines + 1] = { x = 740, y = 540, showat = 1500 + 900 * #lines }
    vignetteTripText[n] = text
end

local function line(scene, n) return scene and scene:child("VIGNETTE_TEXT_FONT_" .. n, true) end

-- How many lines the story has: its table's, or the five of the layout.
local function lineCount(story)
    local text = vignetteTripText[story]
    return text and text.numberOfLines or 5
end

-- The story's own words go into the layout's lines.
local function fillLines(scene, story)
    local text = vignetteTripText[story]
    if text == nil then return end
    for n = 1, 5 do
        local label = line(scene, n)
        if label then
            label:setVisible(false)
            label:setText(text[n] and n <= text.numberOfLines and text[n] or "")
        end
    end
end

-- Shows lines first..last one after another, then ends the sequence.
local function runLines(scene, story, first)
    vtx.cancelAnimation("vignette text")
    scene:beginAnimation("vignette text")
    for n = first, lineCount(story) do
        local text = line(scene, n)
        if text then
            scene:addSequentialAnimation(1, { delay = LINE_MS })
            scene:addSequentialAnimation(1, { sprite = text, visible = true })
            scene:addSequentialAnimation(1, { sprite = text, alpha = 1, duration = 1 })
        end
    end
    scene:addSequentialAnimation(1, { delay = LINE_MS })
    scene:addSequentialAnimation(1, tell(scene, "stopAnsweringMachineLight"))
    scene:addSequentialAnimation(1, tell(scene, "turnOffVignetteSequencing"))
end

-- Lines 1..n at once, the unique item too, the rest as usual.
local function from(n)
    return function(scene, vignette, story, closeButton)
        for k = 1, n do
            local text = line(scene, k)
            if text then text:setVisible(true); text:setAlpha(1) end
        end
        animate(scene, "unique item now", { tell(scene, "showUniqueItem") })
        runLines(scene, story, n + 1)
    end
end

-- A trip's story plays its answering-machine message (a click stops it).
function startVignetteSequence(scene, vignette, story, closeButton)
    fillLines(scene, story)
    runLines(scene, story, 1)
    if vignetteTripText[story] then
        animate(scene, "vignette message", { { play = "scenevignetteDialog_Trip" .. story .. ":VIGNETTE_DIALOG" } })
    end
end
startVignetteSequenceFromOne = from(1)
startVignetteSequenceFromTwo = from(2)
startVignetteSequenceFromThree = from(3)
startVignetteSequenceFromFour = from(4)

local function fadeInNode(node, name, delay)
    if node == nil then return end
    if not node:isVisible() then
        node:setAlpha(0)
        node:setVisible(true)
    end
    animate(node, name, { { delay = delay or 0 }, { alpha = 1, duration = 500 } })
end

function fadeInVignette(vignette, closeButton)
    fadeInNode(vignette, "vignette in")
    fadeInNode(closeButton, "close button in")
end

-- The trip's unique item appears when the story reaches it.
function fadeInUniqueItem(item, showAt)
    if item == nil then return end
    item:setAlpha(0)
    animate(item, "unique item in", { { delay = showAt or 0 }, { visible = true }, { alpha = 1, duration = 400 } })
end

function fadeOutUniqueItem(item)
    animate(item, "unique item out", { { alpha = 0, duration = 400 }, { visible = false } })
end

function fadeOut(node)
    animate(node, "fade out", { { alpha = 0, duration = 400 }, { visible = false } })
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
function fadeVignetteText(scene, story)
    vtx.cancelAnimation("vignette text")
    for n = 1, 5 do
        local text = line(scene, n)
        if text and text:isVisible() then
            text:beginAnimation("vignette text fade")
            text:addSequentialAnimation(1, { alpha = 0, duration = 300 })
            text:addSequentialAnimation(1, { visible = false })
        end
    end
end

-- Once everything has faded, the bonus round.
function startBonusRoundNow(scene)
    animate(scene, "vignette close", { { delay = 500 }, tell(scene, "startBonusRoundNow") })
end

-- The final screen: the stamper comes down on the final picture, leaves the
-- stamp, goes back up, and the end-of-game message follows.
local STAMPER_TOP = -100

function stampFinalStamper(stamper, finalStamp, scene)
    if finalStamp then finalStamp:setVisible(false) end
    local reveal = { call = function()
        if finalStamp then finalStamp:setAlpha(1); finalStamp:setVisible(true) end
    end }
    if stamper == nil then
        animate(scene, "final stamp", { { delay = 600 }, reveal, tell(scene, "reverseFinalStamper"), { delay = 800 },
                                        tell(scene, "showEndOfGameBlitzMessage") })
        return
    end
    local y = stamper:y()
    stamper:setY(STAMPER_TOP)
    stamper:setVisible(true)
    animate(stamper, "final stamper", {
        { delay = 400 },
        { y = y, duration = 200, style = "easeIn" },
        reveal,
        { delay = 300 },
        tell(scene, "reverseFinalStamper"),
        { delay = 800 },
        tell(scene, "showEndOfGameBlitzMessage"),
    })
end

function reverseFinalStamper(stamper)
    animate(stamper, "final stamper up", { { y = STAMPER_TOP, duration = 250, style = "easeOut" }, { visible = false } })
end

function fadeInEndGameText(label)
    if label == nil then return end
    label:setAlpha(0)
    label:setVisible(true)
    animate(label, "end of game text", { { alpha = 1, duration = 800 } })
end

-- The help pages cross-fade; the header dips out and comes back.
function fadeThing(node, from, to)
    if node == nil then return end
    node:setAlpha(from)
    animate(node, "help page " .. node:name(), { { alpha = to, duration = 300 } })
end

function fadeAndReappearTitle(node)
    animate(node, "help title", { { alpha = 0, duration = 150 }, { alpha = 1, duration = 150 } })
end

-- The credits scroll up together; leaving them stops each one.
function scrollCredits(node, x, y, toY, time)
    if node == nil then return end
    node:setX(x)
    node:setY(y)
    animate(node, "credits " .. node:name(), { { y = toY, duration = time } })
end

function stopScrolling(node)
    if node then node:cancelAnimations() end
end
