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
function lockOutUntilTrophyHasGrown(scene, delay) answer(scene, "Trophy lock out done") end
function scrollCredits(node, x, y, toY, time) end
function stopScrolling(node) end
function fadeOutPostItNote(note, label) end
