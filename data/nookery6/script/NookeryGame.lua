-- The hidden-object round's scripted animations, answered at once.
function animateFoundItem(item, bubble, blitz) answer(item, "animateFoundItemDone") end
function animateStar(bubble, n) answer(bubble, "animateStarDone_" .. n) end
function animateFoundHint(item) answer(item, "animateFoundHintDone") end
function ringCellPhoneDelay(scene, delay) end
function ringingHello(phone) end
function stopCellphoneRing(phone) end
function killTheMouse(scene) end
-- The menu or the pause has closed: the round runs on (told by an
-- animation step, as the scene takes messages).
function closeAndUnpauseGame(scene)
    if scene == nil then return end
    scene:beginAnimation("unpause")
    scene:addSequentialAnimation(1, { command = "closeAndUnpauseGame", target = scene })
end
function killTheMousesScene(scene) end
function hideParticle(effect, delay) end
function doCowSucking(scene) answer(scene, "Cow no long sucking") end
function fadeOutPassport(passport, stamps) end
-- The trophy room waits while a trophy grows; the answer comes after the
-- given milliseconds.
function lockOutUntilTrophyHasGrown(scene, delay)
    if scene == nil then return end
    scene:beginAnimation("trophy lock out")
    scene:addSequentialAnimation(1, { delay = delay })
    scene:addSequentialAnimation(1, { command = "Trophy lock out done", target = scene })
end
function scrollCredits(node, x, y, toY, time) end
function stopScrolling(node) end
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

-- An arrow crosses the screen and hides at the far side, so that the scene
-- sends it again.
local function slideArrow(arrow, fromX, toX)
    if arrow == nil then return end
    arrow:setX(fromX)
    arrow:setVisible(true)
    arrow:beginAnimation("blitz arrow")
    arrow:addSequentialAnimation(1, { x = toX, duration = 3000 })
    arrow:addSequentialAnimation(1, { visible = false })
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
