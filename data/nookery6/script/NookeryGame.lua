-- The hidden-object round's scripted motion. The round calls these functions
-- by name and waits for the messages they send back: an animation step with
-- "command" and "target" delivers the message to the target, its sender
-- being the node the animation runs on. The round sets the global "scene" to
-- itself before it calls any of them.

-- Helpers shared with NookeryAmbients.lua and Bonus.lua.
RoundMotion = { animate = Motion.animate, tell = Motion.tell }

-- A message to the round once the delay has passed (a delay of 0 answers in
-- the next frame).
function RoundMotion.answerLater(round, message, delay)
    RoundMotion.animate(round, "answer " .. message, { { delay = delay or 0 }, RoundMotion.tell(round, message) })
end

-- Loops: steps run again and again on a node until the loop is stopped or a
-- new loop starts on that node. Each pass has a name of its own, so that
-- stopping cancels the pass under way and nothing else.
local loops = setmetatable({}, { __mode = "k" })
local passes = 0

function RoundMotion.stopLoop(node)
    if node == nil or loops[node] == nil then return end
    vtx.cancelAnimation(loops[node])
    loops[node] = nil
end

function RoundMotion.loop(node, label, steps)
    if node == nil then return end
    RoundMotion.stopLoop(node)
    local function pass()
        passes = passes + 1
        local name = label .. " " .. passes
        loops[node] = name
        local all = {}
        for i, step in ipairs(steps) do all[i] = step end
        all[#all + 1] = { call = function() if loops[node] == name then pass() end end }
        RoundMotion.animate(node, name, all)
    end
    pass()
end

local animate, tell = RoundMotion.animate, RoundMotion.tell

local function child(name) return scene and scene:child(name, true) end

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
    local star = child("UIBAR_Star_" .. n)
    if star == nil then
        RoundMotion.answerLater(scene, "animateStarDone_" .. n)
        return
    end
    star:setPivotPoint("center")
    animate(star, "star " .. n, {
        { scale = 1.8, duration = 250, style = "easeOut" },
        { scale = 1.0, duration = 250, style = "easeIn" },
        tell(scene, "animateStarDone_" .. n),
    })
end

-- A found hint (or the answered cellphone's star) flies to the hint button
-- and goes; then the round counts the hint.
function animateFoundHint(item)
    if item == nil then
        RoundMotion.answerLater(scene, "animateFoundHintDone")
        return
    end
    local button = child("BUTTON_HINT")
    local steps = {}
    if button then
        steps[1] = { x = button:x(), y = button:y(), scale = 0.4, duration = 600, style = "easeInOut" }
    end
    steps[#steps + 1] = { visible = false }
    steps[#steps + 1] = tell(scene, "animateFoundHintDone")
    item:bringToFront()
    animate(item, "found hint " .. item:name(), steps)
end

-- The cellphone rings after the delay, and shakes while it rings.
function ringCellPhoneDelay(round, delay) RoundMotion.answerLater(round, "ringCellphone", delay) end

function ringingHello(phone)
    if phone == nil then return end
    phone:setPivotPoint("center")
    RoundMotion.loop(phone, "cellphone ringing", {
        { play = "scenegame:SFX_CELLPHONE_RING" },
        { rotation = 12, duration = 60 }, { rotation = -12, duration = 120 },
        { rotation = 12, duration = 120 }, { rotation = 0, duration = 60 },
        { delay = 600 },
    })
end

function stopCellphoneRing(phone)
    if phone == nil then return end
    RoundMotion.stopLoop(phone)
    phone:setRotation(0)
end

-- The harbour's mouse (its ambient spot) stops at the end of the round and
-- when the menu opens.
local function stopMouse()
    local mouse = child("ambient_1")
    if mouse == nil then return end
    RoundMotion.stopLoop(mouse)
    mouse:setRotation(0)
end
function killTheMouse(round) stopMouse() end
function killTheMousesScene(round) stopMouse() end

-- The menu or the pause has closed: the round runs on (told by an
-- animation step, as the scene takes messages).
function closeAndUnpauseGame(round)
    if round == nil then return end
    round:beginAnimation("unpause")
    round:addSequentialAnimation(1, { command = "closeAndUnpauseGame", target = round })
end

-- The star highlight glows for its time and goes.
function hideParticle(effect, delay)
    if effect == nil then return end
    animate(effect, "hide particle", {
        { delay = delay }, { alpha = 0, duration = 300 }, { call = function() effect:setObsolete() end },
    })
end

-- The orchard's cow (its ambient spot) has a long drink, then grazes on.
function doCowSucking(round)
    local cow = child("ambient_1")
    if cow == nil then
        RoundMotion.answerLater(round, "Cow no long sucking", 1500)
        return
    end
    RoundMotion.stopLoop(cow)
    cow:setPivotPoint("center")
    animate(cow, "cow drinking", {
        { scale = 1.15, duration = 300 }, { scale = 1.0, duration = 300 },
        { scale = 1.15, duration = 300 }, { scale = 1.0, duration = 300 },
        { scale = 1.15, duration = 300 }, { scale = 1.0, duration = 300 },
        tell(round, "Cow no long sucking"),
        { call = function() animateAmbient() end },
    })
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

-- The suitcase bursts open where it lay, and fades before the round drops it.
function animateSuitcaseExploding(x, y)
    if scene == nil then return end
    local burst = scene:newChildSprite({ image = "SUITCASE_BURST", section = "scenegame", x = x - 30, y = y - 40 })
    if burst == nil then return end
    burst:setPivotPoint("center")
    burst:setScale(0.3)
    animate(burst, "suitcase burst", {
        { scale = 1.4, alpha = 0, duration = 600, style = "easeOut" },
        { call = function() burst:setObsolete() end },
    })
end

function delayHidingSuitcase(item, round)
    if item == nil then
        RoundMotion.answerLater(round, "MakeSuitcaseObsolete")
        return
    end
    item:setPivotPoint("center")
    animate(item, "suitcase opening", {
        { scale = 1.3, duration = 200, style = "easeOut" },
        { alpha = 0, duration = 500 },
        tell(round, "MakeSuitcaseObsolete"),
    })
end

-- The passport stamp: the passport slides in, the stamper comes down on it,
-- the stamp shows, the stamper goes back up; the passport leaves after a
-- while (at the pier it stays until the next click).
local PASSPORT_X, PASSPORT_Y = 340, 260
local STAMPER_TOP = 120

function delayStamperSound(round)
    animate(round, "stamper sound", { { delay = 600 }, { play = "scenegame:SFX_STAMPING" } })
end

function stampStamper(passport, stamper, round)
    if passport then
        passport:setAlpha(1)
        passport:setVisible(true)
        animate(passport, "passport in", { { x = PASSPORT_X, y = PASSPORT_Y, duration = 400, style = "easeOut" } })
    end
    if stamper == nil then
        animate(round, "stamping", { { delay = 600 }, tell(round, "showStamp"), { delay = 600 }, tell(round, "reverseStamper") })
        return
    end
    stamper:setY(STAMPER_TOP)
    stamper:setVisible(true)
    animate(stamper, "stamper down", {
        { delay = 400 },
        { y = PASSPORT_Y + 40, duration = 200, style = "easeIn" },
        tell(round, "showStamp"),
        { delay = 600 },
        tell(round, "reverseStamper"),
    })
end

function showTheStamp(stamps)
    if stamps == nil then return end
    stamps:setAlpha(0)
    animate(stamps, "stamp shows", { { alpha = 1, duration = 150 } })
end

local function passportOut(passport, stamps, delay)
    for _, node in ipairs({ passport, stamps }) do
        animate(node, "passport out", { { delay = delay }, { alpha = 0, duration = 400 }, { visible = false } })
    end
end

function reverseStamper(stamper, passport, stamps)
    if stamper then
        animate(stamper, "stamper up", { { y = STAMPER_TOP, duration = 250, style = "easeOut" }, { visible = false } })
    end
    local atPier = scene and string.find(scene:name(), "^15_") ~= nil
    if not atPier then passportOut(passport, stamps, 1500) end
end

function fadeOutPassport(passport, stamps) passportOut(passport, stamps, 0) end

function lockOutUntilTrophyHasGrown(round, delay) RoundMotion.answerLater(round, "Trophy lock out done", delay) end
-- A new trophy's post-it note and its text fade away.
function fadeOutPostItNote(note, label)
    for _, node in ipairs({ note, label }) do
        if node ~= nil then
            node:beginAnimation("post-it")
            node:addSequentialAnimation(1, { alpha = 0, duration = 600 })
            node:addSequentialAnimation(1, { visible = false })
        end
    end
end

-- The best-time screen: the decorations start a moment after the screen.
function delayScrollingInBlitz(scene)
    if scene == nil then return end
    scene:beginAnimation("blitz decorations")
    scene:addSequentialAnimation(1, { delay = 400 })
    scene:addSequentialAnimation(1, { command = "delayScrollingInBlitz", target = scene })
end

-- The location's name slides in from the right edge.
function updateScrollingLocaleNameBlitzMode(scene, name)
    if name == nil then return end
    name:setX(820)
    name:setVisible(true)
    name:beginAnimation("blitz location name")
    name:addSequentialAnimation(1, { x = 600, duration = 500, style = "easeOut" })
end

-- An arrow crosses the screen again and again. It stays shown: the scene
-- sends only hidden arrows, and each send draws the backdrop anew just
-- under that arrow, over the location's name.
local function slideArrow(arrow, fromX, toX)
    if arrow == nil then return end
    arrow:setX(fromX)
    arrow:setVisible(true)
    RoundMotion.loop(arrow, "blitz arrow", { { x = toX, duration = 3000 }, { call = function() arrow:setX(fromX) end } })
end
function scrollRightToLeftBlitzMode(scene, arrow, k) slideArrow(arrow, 820, -80) end
function scrollLeftToRightBlitzMode(scene, arrow, k) slideArrow(arrow, -80, 820) end

-- The blitz menu's high-score button ("SHOW_HIGH_SCORES") opens the
-- high-score dialog through the scene's own dialog functions. Dialogs and
-- scenes share the class "vtx.Dialog", whose handleCommand sees every
-- command first; the others pass.
vtx = vtx or {}
vtx.Dialog = vtx.Dialog or {}
local dialogClass = getmetatable(vtx.Dialog) or vtx.Dialog
local earlierHandleCommand = dialogClass.handleCommand
dialogClass.handleCommand = function(dialog, command, sender)
    if command == "SHOW_HIGH_SCORES" and type(dialog.createDialog) == "function" then
        local highScores = dialog:createDialog("DIALOG_HIGHSCORE")
        if highScores ~= nil then dialog:openDialog(highScores) end
    end
    if earlierHandleCommand ~= nil then return earlierHandleCommand(dialog, command, sender) end
end
