-- The ambient animations of each location: none in the demo data.
function animateAmbient(locationName) end
function animateKoi(cursor, interval, sound) end
function animateMacaw(cursor, interval, sound) end
function flickerAnimatorFrame(cursor, interval, sound) end
function stopAnimator(cursor) end
