-- The helpers every script of motion uses, in both Nookery games: each
-- game runs this file before its other scripts. A scene or node waits for
-- the message that an animation step with "command" and "target" delivers
-- to the target, its sender being the node the animation runs on.
Motion = {}

-- Starts a named animation on the node and adds its steps in order; a
-- missing node is passed over.
function Motion.animate(node, name, steps)
    if node == nil then return end
    node:beginAnimation(name)
    for _, step in ipairs(steps) do
        node:addSequentialAnimation(1, step)
    end
end

-- The step that sends the message to the target.
function Motion.tell(target, message) return { command = message, target = target } end
