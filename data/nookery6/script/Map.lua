-- The travel map: the 16 trips and their locations, what each location is
-- on each trip, the bonus scenes, the legend's world map and the map's
-- scripted motion. The map calls these functions by name and waits for the
-- messages they send back; it is also the class script of vtx.SceneMap.
vtx = vtx or {}
vtx.SceneMap = vtx.SceneMap or {}

local NAMES = { "Harbour", "Attic", "Bakery", "Garden", "Market", "Library", "Station", "Theatre", "Orchard",
                "Lighthouse", "Museum", "Cellar", "Greenhouse", "Workshop", "Pier", "Observatory" }

-- A location's key: its number, "_" and its name.
local function key(n) return n .. "_" .. NAMES[n] end

-- Each trip: its locations with the round played there and the location's
-- code ("F" counts for the trip's star, "A" is chosen first unless a round
-- is replayed). Over the 16 trips every round of every location (16 x 5)
-- is played exactly once, each round after the one before it: the first
-- five trips visit every location once.
local TRIPS = {
    { { 1, 1, "F" }, { 3, 1, "F" }, { 7, 1, "F" } },
    { { 2, 1, "A" }, { 4, 1, "F" }, { 5, 1, "F" }, { 6, 1, "F" } },
    { { 8, 1, "F" }, { 9, 1, "F" } },
    { { 10, 1, "F" }, { 11, 1, "F" }, { 12, 1, "F" } },
    { { 13, 1, "F" }, { 14, 1, "F" }, { 15, 1, "F" }, { 16, 1, "F" } },
}
-- The later trips come back for rounds 2 to 5, location by location, six
-- a trip (the last two five); the first of each is its "A" location.
do
    local trip, entries = 6, {}
    for round = 2, 5 do
        for location = 1, 16 do
            entries[#entries + 1] = { location, round, #entries == 0 and "A" or "F" }
            if #entries == (trip < 15 and 6 or 5) then
                TRIPS[trip], trip, entries = entries, trip + 1, {}
            end
        end
    end
end

WorldTrips = {}
for trip, entries in ipairs(TRIPS) do
    WorldTrips[trip] = {}
    for i, entry in ipairs(entries) do
        WorldTrips[trip][i] = { location = key(entry[1]), round = entry[2] }
    end
end

local function entryOf(trip, location)
    for _, entry in ipairs(TRIPS[trip] or {}) do
        if key(entry[1]) == location then return entry end
    end
    return nil
end

-- A location outside the trip is shown greyed: "D" when the next trip goes
-- there, "N" otherwise.
function isEnabled(trip, location)
    local entry = entryOf(trip, location)
    if entry then return entry[3] end
    if entryOf(trip + 1, location) then return "D" end
    return "N"
end

function roundOfLocationInTrip(trip, location)
    local entry = entryOf(trip, location)
    return entry and entry[2] or 0
end

-- The bonus scene ("SCENE_BONUS_" .. n) of each trip; the last trip has none.
containerToUse = {}
for trip = 1, 15 do containerToUse[trip] = { useContainer = trip % 3 + 1 } end

-- Where each location lies on the legend's small world map.
LegendWorldLocations = {}
for n = 1, 16 do
    LegendWorldLocations[n] = { x = 8 + ((n - 1) % 4) * 34, y = 8 + math.floor((n - 1) / 4) * 18 }
end

-- Motion.

local animate, tell = Motion.animate, Motion.tell

-- The messages one after another, 40 ms apart, after a first delay.
local function sequence(scene, name, delay, messages)
    local steps = { { delay = delay } }
    for _, message in ipairs(messages) do
        if type(message) == "function" then
            steps[#steps + 1] = { call = message }
        else
            steps[#steps + 1] = tell(scene, message)
        end
        steps[#steps + 1] = { delay = 40 }
    end
    animate(scene, name, steps)
end

local function show(scene, name)
    local node = scene:child(name, true)
    if node then node:setVisible(true) end
    return node
end

local function fadeIn(node, ms)
    if node == nil then return end
    node:setAlpha(0)
    node:setVisible(true)
    animate(node, "fade in " .. node:name(), { { alpha = 1, duration = ms } })
end

-- The map comes in: trip buttons, brochures one by one, the panels, the
-- legend, then the play and back buttons; the wait cursor goes.
function startSequence_OnEntry(scene, delay)
    sequence(scene, "map entry", delay, {
        "updateTripButtons", "updateSelectedTrip",
        function() fadeIn(scene:child("TRIP_SELECT_HILITE", true), 300) end,
        "enableLocationBrochuresInSequence", "updateSidePanels",
        function() show(scene, "LocationLocalizedMap_BLANK"); show(scene, "LocationPromoPanel_BLANK") end,
        "slideInPanels", "updateScrollingLocationName", "updateMapDot",
        function() show(scene, "MAP_LEGEND_BACKGROUND"); show(scene, "MAP_SPECIALPIECETEXT_BACKGROUND") end,
        "fadeInMapDot", "updateLegend", "fadeInLegend",
        function() show(scene, "Button_PlayGame"); show(scene, "BUTTON_BACK") end,
        "enablePlayButton", "turnOffWaitCursor",
    })
end

function startSequence_ChangeSelectedLocationBrochure(scene, delay)
    sequence(scene, "brochure change", delay, {
        "fadeOutMapDot", "updateSidePanels", "updateMapDot", "fadeInMapDot", "updateLegend",
    })
end

function startSequence_ChangeTripLocation(scene, delay)
    sequence(scene, "trip change", delay, {
        "fadeOutTripSelectedHighlight", "updateTripButtonsAndSelector", "updateSelectedTrip",
        function() fadeIn(scene:child("TRIP_SELECT_HILITE", true), 300) end,
        "enableLocationBrochuresInSequence", "updateBrochureStars", "updateSidePanels", "updateMapDot",
        "updateLegend", "turnOffWaitCursor",
    })
end

-- The brochures come alive one after another; the current one last, and
-- then it is the selected one.
function enableLocation(scene, brochure, n, current)
    local steps = { { delay = 60 * n }, { enabled = true } }
    if current then steps[#steps + 1] = tell(scene, "updateBrochureHighlight") end
    animate(brochure, "enable " .. brochure:name(), steps)
end

-- Where each brochure is sliding to, by its table (kept weakly: the map is
-- made anew on every visit).
local brochureTargets = setmetatable({}, { __mode = "k" })

local function slideBrochure(brochure, y)
    if brochureTargets[brochure] == y then return end
    brochureTargets[brochure] = y
    brochure:cancelAnimations()
    animate(brochure, "slide " .. brochure:name(), { { y = y, duration = 120, style = "easeOut" } })
end

function slideUpBrochure(brochure, y) slideBrochure(brochure, y) end

function slideDownBrochure(brochure, y)
    if brochure:y() == y and brochureTargets[brochure] == nil then return end
    slideBrochure(brochure, y)
end

function updateBrochureStars(scene, delay)
    animate(scene, "brochure stars", { { delay = delay }, tell(scene, "updateBrochureStars") })
end

function killBrochureStars(star)
    star:cancelAnimations()
    star:setVisible(false)
end

function fadeInBrochureStar(star) fadeIn(star, 400) end

function fadeInStar(star, ms) animate(star, "trip star", { { alpha = 1, duration = ms } }) end

function fadeOutTripSelectedHighlight(highlight)
    if highlight then animate(highlight, "hilite out", { { alpha = 0, duration = 150 } }) end
end

-- An "A" location chosen as the start asks for its pictures.
function updateSidePanels(scene) animate(scene, "side panels", { tell(scene, "updateSidePanels") }) end

-- The arrows run once from the map's start, then the slow ones follow.
function delayBackgroundArtScrolling(scene)
    animate(scene, "arrows", { { delay = 2000 }, tell(scene, "DelayBackgroundArtScrolling") })
end

local function scroll(arrow, i, from, to, ms)
    arrow:cancelAnimations()
    arrow:setX(from)
    arrow:setY(69)
    arrow:setVisible(true)
    animate(arrow, "arrow " .. i, { { delay = 500 * i }, { x = to, duration = ms }, { visible = false } })
end

function scrollRightToLeft(scene, arrow, i) scroll(arrow, i, 800, -20, 5000 + 400 * i) end
function scrollLeftToRight(scene, arrow, i) scroll(arrow, i, -20, 800, 5000 + 400 * i) end
function fastScrollRightToLeft(scene, arrow, i) scroll(arrow, i, 800, -20, 1500) end
function fastScrollLeftToRight(scene, arrow, i) scroll(arrow, i, -20, 800, 1500) end

function cancelAllAnims(node) node:cancelAnimations() end

-- The location's name crosses the strip and asks to come again.
function updateScrollingLocaleName(scene, name)
    name:setX(800)
    name:setY(66)
    animate(name, "location name", { { x = -name:width(), duration = 9000 }, tell(scene, "updateScrollLocaleNameAgain") })
end

function fadeInMapDot(scene, dot) fadeIn(dot, 300) end

function fadeOutMapDot(dot)
    if dot then animate(dot, "dot out", { { alpha = 0, duration = 100 } }) end
end

function startLegendTextSound(scene) end

function fadeInLegendText(scene, label, n) fadeIn(label, 300) end

-- The start of a round: the panels and the legend go, then the round.
function startRound(scene, n)
    sequence(scene, "round start", 0, {
        "slideOutPanels", "fadeOutLegend", "hideMapDot", "disablePlayButton", "startRound",
    })
end

-- Stops every scripted animation of the map before it is left.
function killAllAnimations(scene)
    for _, name in ipairs({ "map entry", "brochure change", "trip change", "arrows", "round start" }) do
        vtx.cancelAnimation(name)
    end
end
