-- The bonus round of each trip (1-15): element 1 of its entry names the
-- trip it belongs to and its mode (the kind, then the variant); the values
-- left blank in it.
local kinds = { "PICKING", "SORTING", "CALCULATING", "MATCHING", "COMBINING", "ELIMINATING" }
bonusTripData = {}
blankValuePositions = {}
for trip = 1, 15 do
    bonusTripData[trip] = { { tripOrder = trip, modeType = kinds[(trip - 1) % #kinds + 1] .. "_1" } }
    blankValuePositions[trip] = { 1, 2 }
end
