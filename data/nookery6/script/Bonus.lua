-- The bonus round of each trip (1-15): which puzzle it sets and the values
-- left blank in it.
bonusTripData = {}
blankValuePositions = {}
for trip = 1, 15 do
    bonusTripData[trip] = { location = trip, puzzle = 1 }
    blankValuePositions[trip] = { 1, 2 }
end
