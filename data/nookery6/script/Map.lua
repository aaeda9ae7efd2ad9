-- The travel map: the 16 trips, each up to seven location rounds, and the
-- locations' legend. A location key is its number, "_" and its name.
LegendWorldLocations = {
    [1] = "1_Harbour",
    [2] = "2_Attic",
    [3] = "3_Bakery",
    [4] = "4_Garden",
    [5] = "5_Market",
    [6] = "6_Library",
    [7] = "7_Station",
    [8] = "8_Theatre",
    [9] = "9_Orchard",
    [10] = "10_Lighthouse",
    [11] = "11_Museum",
    [12] = "12_Cellar",
    [13] = "13_Greenhouse",
    [14] = "14_Workshop",
    [15] = "15_Pier",
    [16] = "16_Observatory",
}

WorldTrips = {}
for trip = 1, 16 do
    local first = trip
    local second = trip % 16 + 1
    local round = math.floor((trip - 1) / 4) + 1
    WorldTrips[trip] = {
        { location = LegendWorldLocations[first], round = round },
        { location = LegendWorldLocations[second], round = round },
    }
end

-- The container (location) a trip's bonus round uses.
containerToUse = {}
for trip = 1, 16 do containerToUse[trip] = trip end

function isEnabled(scene, location) return true end
function roundOfLocationInTrip(trip, location)
    for _, entry in ipairs(WorldTrips[trip] or {}) do
        if entry.location == location then return entry.round end
    end
    return 0
end
function enableLocation(...) end
function killBrochureStars(...) end
function fadeInBrochureStar(...) end
function fadeInStar(...) end
function fadeOutTripSelectedHighlight(...) end
function startSequence_ChangeTrip(...) end
function startSequence_ChangeSelectedLocationBrochure(...) end
function updateBrochureStars(...) end
function startRound(scene, n) end
-- Stops every scripted animation of the map before it is left.
function killAllAnimations(scene) end
