-- The bonus rounds of trips 1-15, one variant each, three sets each.
-- Element 1 of an entry names the trip and the variant; element s + 1
-- gives set s: how many subsets it is judged in, how many items make one
-- (the tray's size in the set) and its goal tags a1 .. a10.
bonusTripData = {
    { { tripOrder = 1, modeType = 'PICKING_1' },
      { totalSubsets = 1, numToFindPerSubset = 6, a1 = 'button' },
      { totalSubsets = 1, numToFindPerSubset = 7, a1 = 'coin' },
      { totalSubsets = 1, numToFindPerSubset = 8, a1 = 'marble' } },
    { { tripOrder = 2, modeType = 'SORTING_1' },
      { totalSubsets = 1, numToFindPerSubset = 3, a1 = 'dice' },
      { totalSubsets = 1, numToFindPerSubset = 3, a1 = 'coin' },
      { totalSubsets = 1, numToFindPerSubset = 3, a1 = 'coupon' } },
    { { tripOrder = 3, modeType = 'CALCULATING_1' },
      { totalSubsets = 2, numToFindPerSubset = 2, a1 = '#' },
      { totalSubsets = 1, numToFindPerSubset = 4, a1 = '#' },
      { totalSubsets = 1, numToFindPerSubset = 3, a1 = '#' } },
    { { tripOrder = 4, modeType = 'MATCHING_1' },
      { totalSubsets = 2, numToFindPerSubset = 2, a1 = 'card' },
      { totalSubsets = 1, numToFindPerSubset = 6, a1 = 'foodpacket' },
      { totalSubsets = 1, numToFindPerSubset = 5, a1 = 'candy' } },
    { { tripOrder = 5, modeType = 'COMBINING_1' },
      { totalSubsets = 1, numToFindPerSubset = 2, a1 = 'cork', a2 = 'screw' },
      { totalSubsets = 1, numToFindPerSubset = 3, a1 = 'spoon', a2 = 'fork', a3 = 'knife' },
      { totalSubsets = 1, numToFindPerSubset = 2, a1 = 'cherry', a2 = 'pick' } },
    { { tripOrder = 6, modeType = 'ELIMINATING_1' },
      { totalSubsets = 1, numToFindPerSubset = 4, a1 = 'pokerchip' },
      { totalSubsets = 1, numToFindPerSubset = 3, a1 = 'bottlecap' },
      { totalSubsets = 1, numToFindPerSubset = 3, a1 = 'coin' } },
    { { tripOrder = 7, modeType = 'PICKING_2' },
      { totalSubsets = 1, numToFindPerSubset = 5, a1 = 'key' },
      { totalSubsets = 1, numToFindPerSubset = 6, a1 = 'stamp' },
      { totalSubsets = 1, numToFindPerSubset = 4, a1 = 'button', a2 = 'red' } },
    { { tripOrder = 8, modeType = 'SORTING_2' },
      { totalSubsets = 1, numToFindPerSubset = 3, a1 = 'button', a2 = 'key' },
      { totalSubsets = 1, numToFindPerSubset = 3, a1 = 'card' },
      { totalSubsets = 1, numToFindPerSubset = 3, a1 = 'pokerchip' } },
    { { tripOrder = 9, modeType = 'CALCULATING_2' },
      { totalSubsets = 2, numToFindPerSubset = 2, a1 = '#' },
      { totalSubsets = 1, numToFindPerSubset = 3, a1 = '#' },
      { totalSubsets = 1, numToFindPerSubset = 5, a1 = '#', a2 = '#' } },
    { { tripOrder = 10, modeType = 'MATCHING_2' },
      { totalSubsets = 2, numToFindPerSubset = 2, a1 = 'pokerchip' },
      { totalSubsets = 2, numToFindPerSubset = 2, a1 = 'button' },
      { totalSubsets = 2, numToFindPerSubset = 2, a1 = 'creditcard' } },
    { { tripOrder = 11, modeType = 'COMBINING_2' },
      { totalSubsets = 1, numToFindPerSubset = 2, a1 = 'cotton', a2 = 'candy' },
      { totalSubsets = 1, numToFindPerSubset = 2, a1 = 'key', a2 = 'card' },
      { totalSubsets = 1, numToFindPerSubset = 2, a1 = 'house', a2 = 'boat' } },
    { { tripOrder = 12, modeType = 'ELIMINATING_2' },
      { totalSubsets = 1, numToFindPerSubset = 3, a1 = 'foodpacket' },
      { totalSubsets = 1, numToFindPerSubset = 3, a1 = 'button' },
      { totalSubsets = 1, numToFindPerSubset = 3, a1 = 'pushpin' } },
    { { tripOrder = 13, modeType = 'PICKING_3' },
      { totalSubsets = 1, numToFindPerSubset = 5, a1 = 'pushpin' },
      { totalSubsets = 1, numToFindPerSubset = 6, a1 = 'coupon' },
      { totalSubsets = 1, numToFindPerSubset = 6, a1 = 'candy' } },
    { { tripOrder = 14, modeType = 'MATCHING_3' },
      { totalSubsets = 2, numToFindPerSubset = 2, a1 = 'stamp' },
      { totalSubsets = 2, numToFindPerSubset = 2, a1 = 'coupon' },
      { totalSubsets = 2, numToFindPerSubset = 2, a1 = 'key' } },
    { { tripOrder = 15, modeType = 'ELIMINATING_3' },
      { totalSubsets = 1, numToFindPerSubset = 3, a1 = 'candy', a2 = 'heart' },
      { totalSubsets = 1, numToFindPerSubset = 3, a1 = 'card' },
      { totalSubsets = 1, numToFindPerSubset = 3, a1 = 'tooth', a2 = 'pick' } },
}

-- The calculating trips: per set the answer and where its running total
-- stands (x, at y 566), and the equation's places as offsets from the
-- legend's top left corner (the layout whose mode is the variant and set).
blankValuePositions = {}
for trip = 1, 16 do blankValuePositions[trip] = {} end
blankValuePositions[3] = {
    { correctAnswer = 10, answerx1 = 360, mode = 'CALCULATING_1_1', totalBlanks = 2, x1 = 30, y1 = 20, x2 = 90, y2 = 20 },
    { correctAnswer = 12, answerx1 = 480, mode = 'CALCULATING_1_2', totalBlanks = 4, x1 = 30, y1 = 20, x2 = 90, y2 = 20, x3 = 150, y3 = 20, x4 = 210, y4 = 20 },
    { correctAnswer = 15, answerx1 = 420, mode = 'CALCULATING_1_3', totalBlanks = 3, x1 = 30, y1 = 20, x2 = 90, y2 = 20, x3 = 150, y3 = 20 },
}
blankValuePositions[9] = {
    { correctAnswer = 8, answerx1 = 360, mode = 'CALCULATING_2_1', totalBlanks = 2, x1 = 30, y1 = 20, x2 = 90, y2 = 20 },
    { correctAnswer = 12, answerx1 = 420, mode = 'CALCULATING_2_2', totalBlanks = 3, x1 = 30, y1 = 20, x2 = 90, y2 = 20, x3 = 150, y3 = 20 },
    { correctAnswer = 15, answerx1 = 540, mode = 'CALCULATING_2_3', totalBlanks = 5, x1 = 30, y1 = 20, x2 = 90, y2 = 20, x3 = 150, y3 = 20, x4 = 210, y4 = 20, x5 = 270, y5 = 20 },
}

-- The junk of the drawers: each kind's picture in "section_bonus", its
-- value, its tags and how many copies trip N's drawer holds ("trip" .. N).
junkDrawerItems = {}
local function junk(imageres, value, tags, copies)
    local kind = { imageres = imageres, value = value }
    for n, tag in ipairs(tags) do kind["a" .. n] = tag end
    for trip, count in pairs(copies) do kind["trip" .. trip] = count end
    junkDrawerItems[#junkDrawerItems + 1] = kind
end

junk('J_BUTTON_RED', nil, { 'button', 'red', '2hole' }, { [1] = 3, [2] = 1, [8] = 1, [10] = 2, [12] = 3 })
junk('J_BUTTON_BLUE', nil, { 'button', 'blue', '4hole' }, { [1] = 3, [3] = 1, [8] = 1, [10] = 2, [12] = 2 })
junk('J_BUTTON_3', 3, { 'button', 'green' }, { [7] = 2, [10] = 1 })
junk('J_COIN_1', 1, { 'coin', 'copper' }, { [1] = 4, [2] = 1, [6] = 2, [9] = 2 })
junk('J_COIN_3', 3, { 'coin', 'brass' }, { [9] = 6 })
junk('J_COIN_5', 5, { 'coin', 'silver' }, { [1] = 3, [2] = 1, [6] = 2, [9] = 1 })
junk('J_COIN_10', 10, { 'coin', 'silver' }, { [2] = 1 })
junk('J_COIN_25', 25, { 'coin', 'silver' }, { [2] = 1 })
junk('J_COIN_GOLD', nil, { 'coin', 'gold' }, { [6] = 1 })
junk('J_MARBLE_GREEN', nil, { 'marble', 'green' }, { [1] = 4, [13] = 2 })
junk('J_MARBLE_RED', nil, { 'marble', 'red' }, { [1] = 4 })
junk('J_MARBLE_RED_3', 3, { 'marble', 'red' }, { [7] = 2 })
junk('J_MARBLE_RED_2', 2, { 'marble', 'red' }, { [7] = 1 })
junk('J_PUSHPIN_YELLOW', nil, { 'pushpin', 'yellow' }, { [1] = 2, [12] = 2 })
junk('J_PUSHPIN_RED', nil, { 'pushpin', 'red' }, { [12] = 2, [13] = 3 })
junk('J_PUSHPIN_GREEN', nil, { 'pushpin', 'green' }, { [12] = 1, [13] = 2 })
junk('DICE', 1, { 'dice' }, { [2] = 5 })
junk('J_COUPON_5', 5, { 'coupon' }, { [2] = 1, [13] = 3, [14] = 2 })
junk('J_COUPON_10', 10, { 'coupon' }, { [2] = 1, [13] = 3, [14] = 2 })
junk('J_COUPON_25', 25, { 'coupon' }, { [2] = 1, [14] = 1 })
junk('J_COUPON_50', 50, { 'coupon' }, { [2] = 1 })
junk('J_TOKEN_1', 1, { 'token' }, { [3] = 2, [9] = 1 })
junk('J_TOKEN_2', 2, { 'token' }, { [3] = 2, [9] = 1 })
junk('J_TOKEN_3', 3, { 'token' }, { [3] = 2, [9] = 1 })
junk('J_TOKEN_4', 4, { 'token' }, { [3] = 2, [9] = 2 })
junk('J_TOKEN_5', 5, { 'token' }, { [3] = 2, [9] = 1 })
junk('J_TOKEN_6', 6, { 'token' }, { [3] = 1, [9] = 1 })
junk('J_TOKEN_7', 7, { 'token' }, { [3] = 1, [9] = 1 })
junk('J_TOKEN_8', 8, { 'token' }, { [3] = 1 })
junk('J_TOKEN_9', 9, { 'token' }, { [3] = 1 })
junk('J_CARD_HEART_7', 7, { 'card', 'heart' }, { [4] = 2, [8] = 1, [15] = 2 })
junk('J_CARD_SPADE_3', 3, { 'card', 'spade' }, { [4] = 2, [8] = 1, [11] = 2, [15] = 1 })
junk('J_CARD_CLUB_9', 9, { 'card', 'club' }, { [4] = 1, [8] = 1, [15] = 2 })
junk('J_CARD_DIAMOND_5', 5, { 'card', 'diamond' }, { [8] = 1 })
junk('J_PACKET_KETCHUP', nil, { 'foodpacket', 'ketchup' }, { [4] = 6, [12] = 2 })
junk('J_PACKET_MUSTARD', nil, { 'foodpacket', 'mustard' }, { [4] = 2, [12] = 1 })
junk('J_PACKET_RELISH', nil, { 'foodpacket', 'relish' }, { [12] = 2 })
junk('J_CANDY_HEART_PINK', nil, { 'candy', 'heart', 'pink' }, { [4] = 5, [15] = 1 })
junk('J_CANDY_HEART_RED', nil, { 'candy', 'heart', 'red' }, { [4] = 2, [13] = 3, [15] = 2 })
junk('J_CANDY_KISS', nil, { 'candy', 'heart', 'kiss' }, { [15] = 2 })
junk('J_CANDY_MINT', nil, { 'candy', 'mint' }, { [11] = 2, [13] = 3 })
junk('J_CORK', nil, { 'cork' }, { [5] = 2 })
junk('J_SCREW', nil, { 'screw' }, { [5] = 1 })
junk('J_SPOON', nil, { 'spoon' }, { [5] = 2 })
junk('J_FORK', nil, { 'fork' }, { [5] = 1 })
junk('J_KNIFE', nil, { 'knife' }, { [5] = 1 })
junk('J_CHERRY', nil, { 'cherry' }, { [5] = 2 })
junk('J_TOOTHPICK_GREEN', nil, { 'tooth', 'pick', 'green' }, { [5] = 1, [15] = 1 })
junk('J_TOOTHPICK_RED', nil, { 'tooth', 'pick', 'red' }, { [15] = 2 })
junk('J_TOOTHPICK_BLUE', nil, { 'tooth', 'pick', 'blue' }, { [15] = 2 })
junk('J_CHIP_RED', nil, { 'pokerchip', 'red' }, { [6] = 2, [10] = 2 })
junk('J_CHIP_GREEN', nil, { 'pokerchip', 'green' }, { [6] = 2, [10] = 2 })
junk('J_CHIP_BLUE', nil, { 'pokerchip', 'blue' }, { [6] = 2, [10] = 1 })
junk('J_CHIP_5', 5, { 'pokerchip', 'white' }, { [8] = 1 })
junk('J_CHIP_10', 10, { 'pokerchip', 'white' }, { [8] = 1 })
junk('J_CHIP_25', 25, { 'pokerchip', 'white' }, { [8] = 1 })
junk('J_CHIP_50', 50, { 'pokerchip', 'white' }, { [8] = 1 })
junk('J_CAP_BLUE', nil, { 'bottlecap', 'blue' }, { [6] = 2 })
junk('J_CAP_GREEN', nil, { 'bottlecap', 'green' }, { [6] = 1 })
junk('J_CAP_RED', nil, { 'bottlecap', 'red' }, { [6] = 2 })
junk('J_KEY_1', nil, { 'key', '1hole' }, { [7] = 3, [8] = 1, [11] = 1, [14] = 2 })
junk('J_KEY_2', nil, { 'key', '2hole' }, { [14] = 1 })
junk('J_KEY_3', nil, { 'key', '3hole' }, { [7] = 2, [8] = 1, [14] = 2 })
junk('J_STAMP_A', nil, { 'stamp', 'blue' }, { [7] = 3, [14] = 2 })
junk('J_STAMP_B', nil, { 'stamp', 'red' }, { [7] = 3, [14] = 2 })
junk('J_STAMP_C', nil, { 'stamp', 'green' }, { [14] = 1 })
junk('J_CREDIT_GOLD', nil, { 'creditcard', 'gold' }, { [10] = 2 })
junk('J_CREDIT_BLUE', nil, { 'creditcard', 'blue' }, { [10] = 2 })
junk('J_CREDIT_GREEN', nil, { 'creditcard', 'green' }, { [10] = 1 })
junk('J_COTTON', nil, { 'cotton' }, { [11] = 1 })
junk('J_BOAT', nil, { 'boat' }, { [11] = 1 })
junk('J_HOUSE', nil, { 'house' }, { [11] = 2 })

function getNumJunkItems() return #junkDrawerItems end

-- A die rolls: a moment on its rolling faces, then the face it lands on.
function rollDice(item, face)
    item:setFrame(6)
    item:beginAnimation("roll")
    item:addSequentialAnimation(1, { delay = 120 })
    item:addSequentialAnimation(1, { call = function() item:setFrame(7) end })
    item:addSequentialAnimation(1, { delay = 120 })
    item:addSequentialAnimation(1, { call = function() item:setFrame(face) end })
end


-- The bonus round's motion. Wherever the round waits, it calls one of these
-- with itself (and a delay in ms where it needs one) and goes on when the
-- message comes back: a short motion, then the answer awaited.
local answerLater = RoundMotion.answerLater

local function glide(node, name, x, y, ms)
    if node == nil then return end
    RoundMotion.animate(node, name, { { x = x, y = y, duration = math.max(ms or 0, 1), style = "easeInOut" } })
end

function delayReallyStartRound(scene, ms) answerLater(scene, "Delay really start round", ms) end
function delayEmptyingMovingJunk(scene) answerLater(scene, "EmptyMovingJunkVarNow", 30) end
-- Later than the flying item's release above, so that the next item may fly.
function delaySendToContainer(scene) answerLater(scene, "sendToContainer", 250) end
function delayWrongAnswers(scene) answerLater(scene, "wrongAnswers", 600) end
function delayTurningOffWrongAnswerBoolean(scene) answerLater(scene, "delayTurningOffWrongAnswerBoolean", 200) end
function checkResultsOfLastClick(scene, ms) answerLater(scene, "checkResultsOfLastClick", ms) end
function arrivedAtCollectionTray(scene, ms) answerLater(scene, "arrivedAtCollectionTray", ms) end
function bounceJunk(scene, ms) answerLater(scene, "bounceJunk", ms) end
function cleanupReturnedJunk(scene, ms) answerLater(scene, "cleanUpReturnedJunk", ms) end
function doEndRoundDialog(scene) answerLater(scene, "doEndRoundDialog", 1200) end
function allowShakeButton(scene, ms) answerLater(scene, "AllowShakeButton", ms) end

-- The stamp marks a won set; "wonSet" then asks for the next set, or else
-- for the next subset of the same set (cleared tray, new goal).
local setWon = false
local stampedGoodJob = nil

function stampGoodJobStamper(stamper, goodJob, scene)
    setWon = true
    stampedGoodJob = goodJob
    if goodJob then goodJob:setVisible(true) end
    if stamper == nil then return end
    stamper:setVisible(true)
    stamper:setScale(1.6)
    RoundMotion.animate(stamper, "stamp", { { scale = 1.0, duration = 250, style = "easeIn" }, { delay = 500 },
        RoundMotion.tell(scene, "reverseGoodJobStamper") })
end

-- The stamp lifts and the good-job mark goes with it (clicks wait for that).
function reverseGoodJobStamper(stamper)
    if stamper == nil then return end
    RoundMotion.animate(stamper, "unstamp", { { delay = 300 }, { visible = false },
        { call = function() if stampedGoodJob then stampedGoodJob:setVisible(false) end end } })
end

function delayStamperSound(scene) answerLater(scene, "DelayStamperSound", 200) end

function wonSet(round)
    if setWon then
        setWon = false
        answerLater(round, "startSubsequentRounds", 1400)
    else
        answerLater(round, "clearCollectionTray", 500)
        answerLater(round, "updateConsoleAndGoalForNextSet", 550)
    end
end

function startWinBonusSessionBeforeNextSet(round)
    setWon = false
    answerLater(round, "startSubsequentRounds", 1400)
end

-- The drawer jolts down and back, then the nudge is over.
function nudgeTheContainer(container, round)
    if container == nil then
        answerLater(round, "StopNudgingContainerBottom")
        return
    end
    local x, y = container:x(), container:y()
    RoundMotion.animate(container, "nudge", { { x = x, y = y + 12, duration = 80 }, { x = x, y = y, duration = 120 },
        RoundMotion.tell(round, "StopNudgingContainerBottom") })
end

function shortcircuitRollDice(item, face)
    if item then item:setFrame(face) end
end

-- The tray.
function moveToCollectionTray(item, x, y, ms) glide(item, "to tray", x, y, ms) end
function pushOver(item, x) if item then glide(item, "push over", x, item:y(), 200) end end
function sendToContainer(item, x, y, ms) glide(item, "to drawer", x, y, ms) end

function bounceItem(item, x, y)
    if item == nil then return end
    RoundMotion.animate(item, "bounce", { { x = (item:x() + x) / 2, y = math.min(item:y(), y) - 20, duration = 120 },
        { x = x, y = y, duration = 140, style = "easeIn" } })
end

function dropCollectionJunk(item, x, y, ms)
    if item == nil then return end
    RoundMotion.animate(item, "drop", { { delay = ms }, { x = x, y = y, duration = 400, style = "easeIn" },
        { visible = false } })
end

function fadeInPutBackArrow(button)
    if button == nil then return end
    button:setVisible(true)
    RoundMotion.animate(button, "put back arrow", { { alpha = 1.0, duration = 200 } })
end

function fadeOutPutBackArrow(button)
    if button == nil then return end
    RoundMotion.animate(button, "put back arrow", { { alpha = 0.0, duration = 200 }, { visible = false } })
end
