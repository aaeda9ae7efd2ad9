-- The scrapbook's scripted motion. The book calls these functions by name:
-- the fades of its page elements (the delay tells which half of the book
-- uncovers first), the page flips, and four "delay" functions, each of which
-- answers the book, after the flip has passed, with the message of its own
-- name and a capital first letter.
nookery.scrapbook = {}

local kFadeMs = 250
local kFlipMs = 300

local animate, tell = Motion.animate, Motion.tell

-- The book open now: the flips find its page by name.
local function remember(dialog)
    if dialog then nookery.scrapbook.dialog = dialog end
end

-- Shown after the delay, fading up to the alpha it has now (a node at 0
-- comes up to full).
function fadeInOnScrapbook(node, delay)
    if node == nil then return end
    local target = node:alpha()
    if target == 0 then target = 1 end
    node:cancelAnimations()
    node:setAlpha(0)
    animate(node, "scrapbook fade in", { { delay = delay }, { visible = true }, { alpha = target, duration = kFadeMs } })
end

-- Fades to nothing and goes; it keeps its alpha for the next time it shows.
function fadeOutOnScrapbook(node, delay)
    if node == nil or not node:isVisible() then return end
    local alpha = node:alpha()
    node:cancelAnimations()
    animate(node, "scrapbook fade out", { { alpha = 0, duration = kFadeMs / 2 }, { visible = false },
        { alpha = alpha, duration = 0 } })
end

local function flip(fromX, toX)
    local dialog = nookery.scrapbook.dialog
    local page = dialog and dialog:child("PAGE_FLIP", false)
    if page == nil then return end
    page:cancelAnimations()
    page:setX(fromX)
    page:setY(40)
    page:setAlpha(1)
    page:setVisible(true)
    animate(page, "scrapbook flip", { { x = toX, duration = kFlipMs, style = "easeInOut" }, { visible = false } })
end

-- The right-hand page turns over to the left, and back.
function flipRightPage() flip(320, 20) end
function flipLeftPage() flip(20, 320) end

local function answerLater(node, dialog, message, delay)
    if node == nil or dialog == nil then return end
    animate(node, "scrapbook " .. message, { { delay = delay }, tell(dialog, message) })
end

function delayScrapbookCloseButtonEnabled(dialog)
    remember(dialog)
    answerLater(dialog, dialog, "DelayScrapbookCloseButtonEnabled", 600)
end

function delayUpdateScrapbookTitleAndIcon(dialog)
    remember(dialog)
    answerLater(dialog, dialog, "DelayUpdateScrapbookTitleAndIcon", kFlipMs)
end

function delayScrapbookPageTitle(label, dialog)
    answerLater(label, dialog, "DelayScrapbookPageTitle", 50)
end

function delayScrapbookPageIcon(icon, dialog)
    answerLater(icon, dialog, "DelayScrapbookPageIcon", 50)
end
