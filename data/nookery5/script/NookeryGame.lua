-- The rounds' scripted animations; the demo has no rounds yet, so every
-- animation answers at once.
function animateFoundItem(item, bubble, blitz) end
