-- Sprites that fly in when a screen opens: none in the demo data.
choreographyEntries = {}

function startSequence_OnEntry(scene, delay) end
