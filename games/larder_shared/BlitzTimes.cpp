/*
 * Fills a grid of text cells with one shop's best times, taken from the stored profiles or from
 * the server's cached reply, and lets the player change shop, switch lists and scroll. Choosing a
 * shop or a list leads through showList to refreshList, which writes the rows. Network work passes
 * through two slots: m_next holds the request that is wanted, and update moves it to m_running,
 * starts it on the exchange thread and later hands its end to requestEnded. While a request runs,
 * the exchange belongs to that thread.
 */
#include "games/larder_shared/BlitzTimes.h"
#include "oldengine/util/RectangleNM.h"

#include "games/larder_shared/BlitzExchangeThread.h"
#include "games/larder_shared/BlitzProgress.h"
#include "games/larder_shared/SharedGame.h"
#include "games/larder_shared/SpriteShowing.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/lang/TextFunctions.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonSprite.h"
#include "oldengine/sprite/DataLoader.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/sprite/SpriteValues.h"
#include "oldengine/sprite/TextSprite.h"
#include "oldengine/sprite/User.h"
#include "oldengine/util/Random.h"
#include "oldengine/window/Event.h"
#include "oldengine/window/Font.h"
#include "oldengine/window/FontMetrics.h"
#include "platform/inet/InternetState.h"

#include <algorithm>
#include <cstdio>

namespace larder_shared {

namespace {

window::ColorWin32 colour(int32_t r, int32_t g, int32_t b) { return window::ColorWin32(util::ColorBase(r, g, b, 255)); }

const window::ColorWin32 kWhite = colour(255, 255, 255);
const window::ColorWin32 kBlack = colour(0, 0, 0);
const window::ColorWin32 kYellow = colour(255, 255, 0);

constexpr int32_t kCycle[19][3] = {{238, 0, 0},   {238, 34, 0},  {238, 68, 0},  {238, 102, 0}, {238, 136, 0},
                                   {238, 170, 0}, {238, 204, 0}, {238, 238, 0}, {204, 238, 0}, {170, 238, 0},
                                   {136, 221, 0}, {102, 204, 0}, {68, 204, 0},  {68, 170, 0},  {102, 136, 0},
                                   {136, 102, 0}, {170, 68, 0},  {204, 34, 0},  {238, 0, 0}};

using lang::withNumber;

// A sprite that is no button counts as not pressed.
bool pressed(sprite::SpriteBase* s)
{
    sprite::ButtonMixin* b = sprite::ButtonMixin::of(s);
    return b && (b->state == sprite::ButtonMixin::down || b->state == sprite::ButtonMixin::downHover);
}

} // namespace

BlitzTimes::BlitzTimes()
    : shop(SharedGame::table().blitz ? SharedGame::table().blitz->fallbackShop : 2),
      m_exchangeThread(new BlitzExchangeThread)
{
}

BlitzTimes::~BlitzTimes()
{
    // The request's job uses the exchange: it ends before the exchange goes.
    m_exchangeThread->stop();
    m_exchangeThread->release();
}

bool BlitzTimes::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "BlitzTimes") || BestTimesDialog::isInstanceOf(className);
}

// May be called only in a game whose table has a blitz row, since the pointer is dereferenced.
const BlitzTable& BlitzTimes::table() const { return *SharedGame::table().blitz; }

bool BlitzTimes::isAvailable(int32_t n) const { return m_progress && m_progress->available(n); }

void BlitzTimes::setProgress(BlitzProgress* blitzProgress) { m_progress = blitzProgress; }

void BlitzTimes::setNameTable(sprite::DataLoader* loader)
{
    DialogSprite::setNameTable(loader);
    const BlitzTable& t = table();
    for (int32_t n = 1; n <= t.shops; ++n)
        if (auto* button = dynamic_cast<sprite::ButtonSprite*>(sprite(withNumber("blitzshop", n)))) {
            button->setStateFrames(1, 0, 0, 2, 2, 1, 2);
            button->rectangularHit = false;
        }
    // The first number is the top of the rows and the next three are the x positions of the
    // columns. A missing one becomes 0.
    const lang::IntArray& n = loader->numbers;
    if (n.length() < 4)
        std::fprintf(stderr, "%s: the best-times dialog has %d of its 4 numbers\n", SharedGame::table().gameName,
                     n.length());
    // Places on the screen, kept on the plane.
    rowTop = n.length() > 0 ? util::keptOnPlane(n[0]) : 0;
    for (int32_t c = 0; c < 3; ++c)
        columnX[size_t(c)] = n.length() > c + 1 ? util::keptOnPlane(n[c + 1]) : 0;
    auto* font = new window::Font(window::Font::getDefaultFontName().c_str(), 1, 14, 0, 0, 0);
    window::FontMetrics* metrics = font->getFontMetrics();
    // A font height of 16 gives 96 / 5 = 19, less 1, so 18 pixels from row to row. Without metrics
    // 14 stands in and gives 15.
    const int32_t lineHeight = (metrics ? metrics->getHeight() : 14) * 6 / 5 - 1;
    lang::release(metrics);
    // The cells lie column by column: row r has its rank at r, its name at kRows + r and its time
    // at 2 * kRows + r. refreshList and update count on this order.
    for (int32_t i = 0; i < 3 * kRows; ++i) {
        auto* cell = new sprite::TextSprite(font, kWhite, kBlack, false, false);
        cell->setJustification(0);
        cell->setPosition(columnX[size_t(i / kRows)], rowTop + (i % kRows) * lineHeight);
        cell->setVisible(true);
        bringToFront(cell);
        cells[size_t(i)] = cell;
        // The creator's reference is given back here, so cells relies on the dialog to keep its
        // sprites alive.
        cell->release();
    }
    font->release();
    if (t.shopPictures) {
        for (int32_t s = 1; s <= t.shops; ++s)
            showSprite(sprite(withNumber("RoadShop", s)), false);
        showSprite(sprite("animCommonRoad"), false);
    }
    const lang::String listUrl = lang::getResourceString("QMS_GET_URL");
    const lang::String submitUrl = lang::getResourceString("QMS_PUT_URL");
    // A local copy lets the fetch function capture the thread alone and not the whole dialog.
    BlitzExchangeThread* thread = m_exchangeThread;
    exchange = std::make_unique<BlitzExchange>(t, listUrl.c_str(), submitUrl.c_str(),
                                               [thread](const std::string& url, uint32_t timeoutMs) {
                                                   return thread->fetch(url, timeoutMs, BlitzExchange::kMaxReplyBytes);
                                               });
    imagesLoaded = true;
}

void BlitzTimes::setVisible(bool flag)
{
    // Hiding drops the waiting request and ends the running one, so that none goes on behind a
    // closed dialog.
    if (!flag)
        stopRequest();
    if (flag && SharedGame::table().blitz) {
        for (int32_t n = 1; n <= table().shops; ++n) {
            sprite::SpriteBase* button = sprite(withNumber("blitzshop", n));
            const bool open = isAvailable(n);
            showSprite(button, open);
            // A button that is held or selected keeps its pressed state.
            if (open && !pressed(button))
                setButtonState(button, sprite::ButtonMixin::up);
        }
        // Selecting the current shop again rebuilds its list in the mode used last, and moves to
        // the fallback shop if the current one is not available.
        selectShop(shop, true);
    }
    DialogSprite::setVisible(flag);
}

void BlitzTimes::selectShop(int32_t n, bool reload)
{
    const BlitzTable& t = table();
    // The old button is raised before shop changes, since its number is lost afterwards.
    if (shop >= 1 && shop <= t.shops)
        setButtonState(sprite(withNumber("blitzshop", shop)), sprite::ButtonMixin::up);
    // With 5 shops, a request for shop 9 or for a shop 4 that is not available selects the
    // fallback shop.
    shop = n >= 1 && n <= t.shops && isAvailable(n) ? n : t.fallbackShop;
    setButtonState(sprite(withNumber("blitzshop", shop)), sprite::ButtonMixin::down);
    // Frames count from 0 and shops from 1, so shop 3 takes frame 2.
    setFrame(sprite("shoptimetitles"), shop - 1);
    // showResult stops here because it chooses the mode itself right afterwards.
    if (!reload)
        return;
    // setMode takes the local flag, so this keeps the current mode and builds the list for the new
    // shop.
    setMode(!online);
    if (!t.shopPictures)
        return;
    for (int32_t s = 1; s <= t.shops; ++s)
        if (sprite::SpriteBase* picture = sprite(withNumber("RoadShop", s))) {
            picture->setVisible(s == shop);
            if (s == shop)
                bringToFront(picture);
        }
    showSprite(sprite("animCommonRoad"), true);
    fadeInShopPicture(shop);
    playShopIntro(shop);
    // The shop picture has just been brought forward, so the cover has to follow to stay above it.
    if (sprite::SpriteBase* cover = sprite("popupcover"))
        bringToFront(cover);
}

void BlitzTimes::fadeInShopPicture(int32_t n)
{
    if (n > table().shops)
        return;
    // Pairs each sprite with its starting frame: 0 for the shop picture and 1 for the road.
    for (auto [s, frame] : {std::pair{sprite(withNumber("RoadShop", n)), 0}, std::pair{sprite("animCommonRoad"), 1}}) {
        if (!s)
            continue;
        // Reset before the sprite is made visible, so that it does not appear for a moment at its
        // old strength.
        s->setAlphaBalance(0);
        s->setAlphaDestination(128, 10, false);
        setFrame(s, frame);
        s->setVisible(true);
    }
}

void BlitzTimes::playShopIntro(int32_t n)
{
    auto* picture = dynamic_cast<sprite::AnimateSprite*>(sprite(withNumber("RoadShop", n)));
    // Only the shop animated last is remembered: choosing shop 2 twice plays the intro once, but
    // going from 2 to 3 and back plays it for 2 again.
    if (n == animatedShop || (picture && picture->currentFrame > 2))
        return;
    animatedShop = n;
    SharedGame::playSound(table().pictureSound);
    if (picture)
        picture->playAnimation(0, 25, 0, 1, false, 1);
    if (auto* road = dynamic_cast<sprite::AnimateSprite*>(sprite("animCommonRoad"))) {
        road->setFrame(27);
        road->playAnimation(27, 83, -1, 1, false, 1);
    }
}

void BlitzTimes::setMode(bool local)
{
    online = !local;
    setFrame(sprite("modetitles"), local ? 1 : 0);
    // Only the button that leads to the other list is enabled.
    enableButton(sprite("btn_timeGlobal"), local);
    enableButton(sprite("btn_timeLocal"), !local);
    // An online reply brings its own highlight; a rank left over from the local list would point
    // at an unrelated row.
    if (online)
        highlightRank = -1;
    showList(online);
}

void BlitzTimes::showList(bool onlineList)
{
    for (sprite::TextSprite* cell : cells)
        showSprite(cell, false);
    // An online list not in the cache is asked for in the next step. While a
    // request runs the cache is not ours to look at: the list is asked for
    // after it, unless the running request brings it. A submission waiting
    // to go first stays; a list asked for before is wanted no more.
    if (exchange && m_next.kind != Request::submission) {
        const bool busy = m_running.kind != Request::none;
        // With the list of shop 3 on its way, showing shop 3 asks for nothing more, while showing
        // shop 5 queues a request for 5.
        const bool coming = m_running.kind == Request::list && m_running.shop == shop;
        const bool wanted = onlineList && (busy ? !coming : !exchange->hasReply(shop));
        m_next = wanted ? Request::listOf(shop) : Request{};
    }
    showSprite(sprite("past24hours"), onlineList);
    refreshList(true);
}

void BlitzTimes::startRequest()
{
    // Moved before the job starts, so that m_next is free for whatever the player asks for during
    // the run.
    m_running = m_next;
    m_next = Request{};
    BlitzExchange* ex = exchange.get();
    // The job gets its own copy of the request, so this thread may change both slots while the job
    // runs.
    const Request r = m_running;
    BlitzExchangeThread::Job job;
    if (r.kind == Request::list)
        job = [ex, r] { ex->fetchList(r.shop, platform::internetConnected()); };
    else
        job = [ex, r] { ex->submit(r.player, r.shop, r.score, r.digits); };
    // A thread that does not start is handled like a request that ended without a reply.
    if (!m_exchangeThread->startJob(std::move(job)))
        requestEnded(r);
}

// Taken by value: update passes m_running itself, which the first statement clears.
void BlitzTimes::requestEnded(Request ended)
{
    // Cleared first, because from here on the cache may be read again and refreshList should find
    // no request running.
    m_running = Request{};
    // A list asked for meanwhile may have come with the request.
    if (m_next.kind == Request::list && exchange->hasReply(m_next.shop))
        m_next = Request{};
    // After a submission, the online list is the server's answer; without
    // one the list is asked for, which sends the submission again. A list
    // request that failed is not repeated: the list stays empty.
    const bool askedAlready = ended.kind == Request::list && ended.shop == shop;
    if (online && m_next.kind == Request::none && !askedAlready && !exchange->hasReply(shop))
        m_next = Request::listOf(shop);
    if (online)
        refreshList(true);
}

void BlitzTimes::stopRequest()
{
    // Dropped even when nothing is running, so that no later step starts it.
    m_next = Request{};
    if (m_running.kind == Request::none)
        return;
    // Returns only once the job has ended, after which the exchange may be used here again. A
    // submission that is cut off ends without a reply, so the exchange keeps it for the next list
    // request.
    m_exchangeThread->stop();
    m_running = Request{};
}

void BlitzTimes::refreshList(bool reload)
{
    lang::ObjectLock hold(this, true);
    // A reload builds the entries anew; without one, as when scrolling, only the part shown moves
    // over the same entries.
    if (reload) {
        if (online)
            readOnlineReply();
        else
            buildLocalList();
    }
    const auto count = int32_t(entries.size());
    // Keeps the last page full. If kRows were 10, row 15 of 23 entries would become 13, while 4
    // entries would give -6, which the next step raises to 0.
    if (firstRow + kRows > count)
        firstRow = count - kRows;
    firstRow = std::max(firstRow, 0);
    enableButton(sprite("timearrow_up"), firstRow > 0);
    enableButton(sprite("timearrow_down"), firstRow < count - kRows);
    // Forgotten before the rows are written, so that update does not go on colouring a row that
    // has scrolled away.
    highlightRow = -1;
    // The rows are made with the dialog's own sprites; without them there is
    // no list to show.
    if (!cells[0]) {
        if (!m_noRowsLogged)
            std::fprintf(stderr, "%s: the best-times dialog has no sprites of its own; no list shows\n",
                         SharedGame::table().gameName);
        m_noRowsLogged = true;
        return;
    }
    for (int32_t r = 0; r < kRows; ++r) {
        const BlitzScore* e = firstRow + r < count ? &entries[size_t(firstRow + r)] : nullptr;
        sprite::TextSprite* rank = cells[size_t(r)];
        sprite::TextSprite* name = cells[size_t(kRows + r)];
        sprite::TextSprite* time = cells[size_t(2 * kRows + r)];
        time->setVisible(false);
        if (!e) {
            rank->setVisible(false);
            name->setVisible(false);
            continue;
        }
        // Both have to match: equal times differ in rank, and a rank kept from another list meets
        // a different time.
        const bool lit = e->rank == highlightRank && e->time == newTime;
        if (lit)
            highlightRow = r;
        const window::ColorWin32& text = lit ? kYellow : kWhite;
        rank->setText(lang::String("") + e->rank + ".");
        rank->setJustification(2);
        rank->setColors(text, kBlack);
        rank->setVisible(true);
        name->setText(e->name);
        name->setJustification(0);
        name->setColors(text, kBlack);
        name->setPosition(columnX[1], name->y());
        name->setVisible(true);
        // An entry without a time still shows its rank and name; its time cell stays hidden from
        // above.
        if (e->time >= 0) {
            time->setText(lang::formatTime(e->time));
            time->setJustification(2);
            time->setColors(text, kBlack);
            time->setPosition(columnX[2], time->y());
            time->setVisible(true);
        }
    }
}

void BlitzTimes::buildLocalList()
{
    if (!store || !m_progress)
        return;
    entries.clear();
    firstRow = 0;
    for (const lang::String& profile : ProfileStore(store).names()) {
        BlitzProgress::Times times;
        if (!m_progress->storedTimes(store, profile, shop, times))
            continue;
        for (int32_t time : times) {
            // Passes over the empty places, which hold -1, and also a time of 0.
            if (time < 1)
                continue;
            BlitzScore score;
            score.name = BlitzScore::shownName(profile);
            score.time = time;
            // Goes in front of the first larger time, which keeps the list ascending: 80 put into
            // 50, 80, 90 lands between 80 and 90. Equal times stay in the order in which the
            // profiles were read.
            const auto after =
                std::find_if(entries.begin(), entries.end(), [time](const BlitzScore& e) { return e.time > time; });
            entries.insert(after, score);
        }
    }
    // Ranks can be given only now, since a later profile may still push earlier entries down.
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].rank = int32_t(i) + 1;
        // Of several entries equal to the new time, the last one gets the highlight.
        if (newTime != -1 && entries[i].time == newTime)
            highlightRank = entries[i].rank;
    }
}

void BlitzTimes::readOnlineReply()
{
    // Emptied before the checks, so that while a request runs or without a reply no rows of
    // another shop remain.
    entries.clear();
    if (!exchange || waiting() || !exchange->hasReply(shop))
        return;
    firstRow = 0;
    const BlitzExchange::List list = exchange->list(shop);
    entries = list.entries;
    firstRow = list.firstRow;
    // A reply without a highlight gives -1, and the value set earlier then stands.
    if (list.highlightRank != -1)
        highlightRank = list.highlightRank;
}

void BlitzTimes::showResult()
{
    // A time within the exchange's range is sent and shown online: 1500 tenths go out as 300000 -
    // 1500 = 298500. A time outside it, such as 600, leads to the local list.
    if (newTime >= BlitzExchange::kShortestTime && newTime <= BlitzExchange::kLongestTime && exchange && m_progress) {
        // Placed in the slot before setMode is called, because showList leaves a waiting
        // submission alone but would otherwise put its own list request there.
        m_next = Request{Request::submission, shop, m_progress->playerName(), BlitzExchange::kScoreBase - newTime,
                         BlitzExchange::tokenDigits(util::randomUnit())};
        selectShop(shop, false);
        setMode(false);
        return;
    }
    selectShop(shop, false);
    setMode(true);
}

bool BlitzTimes::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    // The job is taken back first, since requestEnded reads the cache that the job has written.
    if (m_running.kind != Request::none && m_exchangeThread->isDone()) {
        m_exchangeThread->finish();
        requestEnded(m_running);
    }
    // A request can start in the same step in which the one before it ended. A hidden dialog
    // starts none.
    if (m_running.kind == Request::none && m_next.kind != Request::none && isVisible())
        startRequest();
    // The road's sound belongs to frame 53 of the animation that playShopIntro starts at frame 27.
    if (isVisible() && table().shopPictures && animatedShop >= 1 && animatedShop <= table().shops) {
        auto* road = dynamic_cast<sprite::AnimateSprite*>(sprite("animCommonRoad"));
        if (road && road->isVisible() && road->currentFrame == 53)
            SharedGame::playSound(table().roadSound);
    }
    if (isVisible() && highlightRow != -1) {
        // Each column runs one colour ahead of the one to its left: in frame 40, k is 2 and the
        // columns take colours 2, 3 and 4. The modulo wraps the index at the end of the table.
        const int32_t k = frame % 19;
        for (int32_t c = 0; c < 3; ++c) {
            const int32_t* rgb = kCycle[(k + c) % 19];
            cells[size_t(c * kRows + highlightRow)]->setColors(colour(rgb[0], rgb[1], rgb[2]), kBlack);
        }
    }
    // A held arrow first uses up its delay, one per step, and then scrolls one row per step. A
    // delay of 3 means that the fourth step scrolls.
    if (arrowHeld) {
        if (repeatDelay > 0)
            --repeatDelay;
        else
            scrollBy(m_heldUp ? -1 : 1);
    }
    return DialogSprite::update(frame, dirtyRect, screenArea);
}

void BlitzTimes::scrollBy(int32_t rows)
{
    // Only the sign of rows counts: a call moves the list by one row at most, and not at all at
    // its ends.
    const auto count = int32_t(entries.size());
    if (rows < 0 && firstRow > 0)
        --firstRow;
    else if (rows > 0 && firstRow < count - kRows)
        ++firstRow;
    refreshList(false);
}

int32_t BlitzTimes::mousePressed(window::Event* event)
{
    if (!hittest(event->x, event->y))
        return 3;
    const int32_t result = DialogSprite::mousePressed(event);
    const auto count = int32_t(entries.size());
    // Read after the base dialog has handled the press; the command stands in when no name is
    // armed.
    const lang::String& hit = armedName.isEmpty() ? command : armedName;
    // The limits are tested before the step, so firstRow cannot leave the list. The first row
    // moves at once, and update takes over after the delay.
    const bool up = hit.equalsIgnoreCase("timearrow_up") && firstRow > 0;
    const bool down = hit.equalsIgnoreCase("timearrow_down") && firstRow < count - kRows;
    if ((result == 1 || result == 3) && (up || down)) {
        firstRow += up ? -1 : 1;
        repeatDelay = kRepeatDelay;
        arrowHeld = true;
        m_heldUp = up;
        refreshList(false);
    }
    if (hit.equals("btn_timeMenu") && table().roadSound >= 0)
        if (sprite::GameCanvas3* canvas = SharedGame::canvas())
            canvas->stopSound(table().roadSound);
    return result;
}

int32_t BlitzTimes::mouseReleased(window::Event* event)
{
    // Any release ends the repeat, wherever the mouse is by then.
    arrowHeld = false;
    return DialogSprite::mouseReleased(event);
}

int32_t BlitzTimes::dialogAction(const lang::String& command)
{
    const int32_t click = table().clickSound;
    if (command.equalsIgnoreCase("btn_timeMenu")) {
        SharedGame::playSound(click);
        setVisible(false);
        return 2;
    }
    if (command.startsWith("blitzshop")) {
        SharedGame::playSound(click);
        // Skips the nine letters of the prefix, so blitzshop4 gives 4. selectShop replaces a
        // number out of range with the fallback shop.
        selectShop(lang::parseLong(command.c_str() + 9), true);
    } else if (command.equalsIgnoreCase("btn_timeGlobal")) {
        SharedGame::playSound(click);
        setMode(false);
    } else if (command.equalsIgnoreCase("btn_timeLocal")) {
        SharedGame::playSound(click);
        setMode(true);
    }
    return 0;
}

} // namespace larder_shared
