-- The rounds' scripted animations; the demo has no rounds yet.
nookery.round = {}
function animateFoundItem(item, bubble, blitz) end
