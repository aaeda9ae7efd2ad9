-- Sprites that fly out when a screen closes: none in the demo data.
choreographyExits = {}

function startSequence_OnExit(scene, delay) end
