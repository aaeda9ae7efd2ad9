-- The main menu's scripted animations. The demo data animates nothing: each
-- function answers at once with the message its caller waits for.

-- Sends a message to a scene or node when it takes messages.
function answer(target, message)
    if type(target) == "table" and type(target.handleMessage) == "function" then
        target:handleMessage(message)
    end
end

function flyMMPlaneOnScreen(scene) answer(scene, "planeOnScreen") end
function fadeAndReappearTitle(node) end
function fadeThing(node, from, to) end
function closeAndUnpauseGame(scene) end
