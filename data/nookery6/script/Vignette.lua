-- The story vignettes, answered at once.
function startVignetteSequence(scene) answer(scene, "vignetteDone") end
function fadeVignetteText(node, from, to) end
