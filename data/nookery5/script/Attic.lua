-- The attic's scripted motion. The attic calls these functions by name;
-- where it waits for an answer, the motion ends by sending the named
-- message to the attic (an animation step with "command" and "target").

local animate, tell = Motion.animate, Motion.tell

-- The attic last seen in a call, for the answers of calls that do not
-- pass it.
local lastAttic = nil

-- An answer after a pause, carried by the attic's own animation.
local function answerAfter(attic, ms, ...)
    if attic == nil then return end
    lastAttic = attic
    local steps = { { delay = ms } }
    for _, message in ipairs({ ... }) do steps[#steps + 1] = tell(attic, message) end
    animate(attic, "answer " .. select(1, ...), steps)
end

local function fadeIn(node, name)
    animate(node, name, { { alpha = 0, duration = 0 }, { visible = true }, { alpha = 1, duration = 250 } })
end

local function fadeOut(node, name)
    animate(node, name, { { alpha = 0, duration = 200 } })
end

-- The next container twinkles over its lock: in, out, gone.
function sparkleContainer(sparkle, attic, ms, index)
    lastAttic = attic
    animate(sparkle, "sparkle " .. index, {
        { delay = ms + index * 150 }, { alpha = 0, duration = 0 }, { visible = true },
        { alpha = 1, duration = 200 }, { alpha = 0, duration = 300 }, { visible = false },
    })
end

function sparkleContainerSound(sparkle, attic, ms)
    answerAfter(attic, ms, "PlaySparkleContainerSound")
end

-- Dust rises where a container opens: nothing to move in the demo.
function dustCloud(x, y, size) end

function delayContainerOpening(attic)
    answerAfter(attic, 400, "Delay keepsakecontainer opening", "ShowTutorial_KeepakeButtonsInAttic")
end

function delayUpdateButton(playButton, attic)
    answerAfter(attic, 300, "DelayUpdateButton")
end

-- A keepsake flies out of its container to its slot; the last one to land
-- lets the console settle.
function sendKeepsakeToButton(keepsake, container, x, y, index)
    local steps = { { x = x, y = y, duration = 500, style = "easeInOut" } }
    if index == 3 then
        steps[#steps + 1] = tell(lastAttic, "Update z order")
        steps[#steps + 1] = tell(lastAttic, "Update console titles")
    end
    animate(keepsake, "keepsake to slot " .. index, steps)
end

function sendStarToButton(star, x, y)
    animate(star, "star to slot", { { x = x, y = y, duration = 500, style = "easeInOut" } })
end

-- The container's last keepsake has flown: the four slots fade one by one.
function endOfContainerAnimSequence(flying, previousRound, container, attic)
    answerAfter(attic, 600, "callBackHideFirstKeepsakeLocation", "callBackHideSecondKeepsakeLocation",
                "callBackHideThirdKeepsakeLocation", "callBackHideFourthKeepsakeLocation")
end

function delayPlayBonusButtonUpdate(bonusButton, attic)
    answerAfter(attic, 800, "DelayPlayBonusButtonUpdate")
end

function delaySelectedKeepsake(attic)
    answerAfter(attic, 100, "DelaySelectedKeepsake")
end

function showCompletedKeepsakeStar(star)
    fadeIn(star, "completed star")
end

function scaleKeepsakeToFullSize(bigButton, keepsake, attic)
    animate(keepsake, "keepsake full size", { { scale = 1.0, duration = 200, style = "easeOut" } })
end

function scaleStarToNormalSize(star)
    animate(star, "star normal size", { { scale = 0.75, duration = 200 } })
end

function fadeInConsoleTitle(label) fadeIn(label, "console title") end
function fadeInTitleSeparator(separator) fadeIn(separator, "title separator") end
function fadeInConsoleRound(label) fadeIn(label, "console round") end
function fadeConsoleTitle(label) fadeOut(label, "console title") end
function fadeTitleSeparator(separator) fadeOut(separator, "title separator") end
function fadeConsoleRound(label) fadeOut(label, "console round") end

-- The arrow sparkle along the separator: the demo draws none.
function sparkleWipeTitle(attic, x, y, direction) end

-- The earned keepsake flies into the scrapbook, which then shakes.
function sendKeepsakeToScrapbook(flying, scrapbookButton, attic)
    local steps = {}
    if scrapbookButton then
        steps[1] = { x = scrapbookButton:x() + scrapbookButton:width() / 2,
                     y = scrapbookButton:y() + scrapbookButton:height() / 2,
                     scale = 0.4, duration = 700, style = "easeInOut" }
    end
    steps[#steps + 1] = { visible = false }
    steps[#steps + 1] = tell(attic, "shakeScrapbook")
    animate(flying, "keepsake to scrapbook", steps)
end

function delayHowToPlayScrapbookDialog(attic)
    answerAfter(attic, 900, "DelayDialog_HowToPlayScrapbook")
end

function delayHowToPlayKeepsakeButtonsDialog(attic)
    answerAfter(attic, 700, "DelayDialog_HowToPlayKeepsakeButtons")
end

function doBonusPlayButtonSparkle(attic, bonusButton)
    animate(bonusButton, "bonus button sparkle", {
        { scale = 1.1, duration = 150 }, { scale = 1.0, duration = 150 }, tell(attic, "enablePlayBonusButton"),
    })
end

function delayEnableScrapbookButton(attic, scrapbookButton)
    answerAfter(attic, 500, "DelayScrapbookButtonUpdate")
end

function fadeOutKeepsakeAndButton(button, keepsake)
    fadeOut(button, "slot button out")
    fadeOut(keepsake, "slot keepsake out")
end

function fadeInKeepsakeButton(button, container)
    fadeIn(button, "slot button in")
end

function animateOpeningScrapbook(attic)
    answerAfter(attic, 200, "openScrapbook")
end

-- The book closes; unless told otherwise the scrapbook button comes back.
function animateClosingScrapbook(scrapbookButton, updateButton, attic)
    if updateButton == 1 then answerAfter(attic, 300, "DelayScrapbookButtonUpdate") end
end

function shakeScrapbookButton(scrapbookButton)
    if scrapbookButton == nil then return end
    local x = scrapbookButton:x()
    animate(scrapbookButton, "shake scrapbook", {
        { x = x + 5, duration = 60 }, { x = x - 5, duration = 60 }, { x = x, duration = 60 },
    })
end
