/*
 * Fills a fixed set of label rows with one page of best times, either at once from the host's
 * local table or later from an online request. build() must come first, since it creates the
 * labels that the rest writes to. showFirstPage() and the scroll methods set m_firstRow and lead
 * to showLocal() or requestPage(); for the online list, update() picks up the finished page and
 * hands it to fillGlobal(). The count of online entries travels in a request of its own, and
 * m_countLocation remembers which location it was asked for.
 */
#include "games/nookery_shared/BestTimesList.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/HighScoreTable.h"
#include "engine/frame/players/OnlineHighscoreInfo.h"
#include "engine/frame/players/OnlineHighscoreRange.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/gui/Switch.h"
#include "engine/media/AnchorPoint.h"
#include "engine/media/Color.h"
#include "engine/media/font/ResourceFont.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierBlink.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scenes/Scene.h"
#include "games/nookery_shared/PlayerName.h"

#include <cmath>

namespace nookery_shared {

namespace {

// Exclusive upper limit of a valid time, used both for the single best time and for the rows.
constexpr int64_t kNoTime = 0x7FFFFFFF;
constexpr int kPageTimeoutMs = 5000;
constexpr float kMessageY = 300.0f;
constexpr float kMessageHeight = 400.0f;
constexpr int kRaggedStyle = 1;

Vantor::HighScoreManager* scores()
{
    return Vantor::gApplication ? Vantor::gApplication->highScoreManager().get() : nullptr;
}

std::string requestUrl() { return Vantor::gameText("HIGHSCORE_REQUEST_URL"); }

// A request that has ended; the others are looked at again next frame.
template <class Request>
bool ended(const std::shared_ptr<Request>& request)
{
    // A null request counts as not ended, so update() can test requests that were never started or
    // are already taken.
    return request && request->isFinished();
}

} // namespace

// Both the rules and the host are kept by reference and must outlive the list.
BestTimesList::BestTimesList(const BestTimesRules& rules, iBestTimesHost& host) : m_rules(rules), m_host(host) {}

BestTimesList::~BestTimesList() = default;

Vantor::SmartPtr<Vantor::Label> BestTimesList::makeLabel(float x, float y, int align, bool topRight)
{
    std::shared_ptr<Vantor::Font> font;
    if (Vantor::gApplication && Vantor::gApplication->resourceManager())
        font = Vantor::getFont(*Vantor::gApplication->resourceManager(), "blitz", m_rules.font);
    Vantor::SmartPtr<Vantor::Label> label = new Vantor::Label(x, y, 0.0f, 0.0f, 0, font);
    if (topRight)
        label->setAnchorPoint(Vantor::AnchorPoint::kTopRight);
    label->setAlignH(align);
    if (m_rules.colouredRows)
        label->setColorRGB(Vantor::Color(kBestTimesTextColour));
    label->becomeChildOf(m_scene);
    label->setObsolete(false);
    return label;
}

void BestTimesList::build(Vantor::Scene& scene, const Vantor::Sprite* title)
{
    // Set before any row is made, because makeLabel() attaches its labels to m_scene.
    m_scene = &scene;
    // A title at x 100 with width 401 puts the status text at 100 + 200 - 3 = 297, with a width of
    // 351.
    const float titleX = title ? title->x() : 0.0f;
    const float titleWidth = title ? title->width() : 0.0f;
    std::shared_ptr<Vantor::Font> font;
    if (Vantor::gApplication && Vantor::gApplication->resourceManager())
        font = Vantor::getFont(*Vantor::gApplication->resourceManager(), "blitz", m_rules.font);
    // Half the title's width in whole units, taken in floating point: the
    // width is data and may be no number an int holds.
    m_message = new Vantor::Label(titleX + std::trunc(titleWidth / 2.0f) - 3.0f, kMessageY,
                                  titleWidth - 50.0f, kMessageHeight, kRaggedStyle, font);
    m_message->becomeChildOf(&scene);
    m_message->setObsolete(false);
    m_message->setAnchorPoint(Vantor::AnchorPoint::kCenter);
    m_message->setAlignH(1);
    m_message->setColorRGB(Vantor::Color(kBestTimesTextColour));
    m_message->setVisible(false);
    // With rowTop 185 and rowStep 25, row 0 lies at y 185 and row 11 at y 460.
    for (int r = 0; r < m_rules.rows; ++r) {
        const float y = m_rules.rowTop + m_rules.rowStep * static_cast<float>(r);
        Row row;
        row.rank = makeLabel(m_rules.rankX, y, 2, true);
        row.name = makeLabel(m_rules.nameX, y, 0, false);
        row.time = makeLabel(m_rules.timeX, y, 2, true);
        m_rows.push_back(row);
    }
    m_scrollUp = dynamic_cast<Vantor::Button*>(scene.child("ScrollUp", true));
    m_scrollDown = dynamic_cast<Vantor::Button*>(scene.child("ScrollDown", true));
    if (!m_scrollUp || !m_scrollDown)
        Vantor::log("%s: no button \"%s\"; the list does not page", scene.name().c_str(),
                    m_scrollUp ? "ScrollDown" : "ScrollUp");
}

Vantor::Label* BestTimesList::rankLabel(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(row)].rank.get()
                                                             : nullptr;
}

Vantor::Label* BestTimesList::nameLabel(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(row)].name.get()
                                                             : nullptr;
}

Vantor::Label* BestTimesList::timeLabel(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(row)].time.get()
                                                             : nullptr;
}

std::string BestTimesList::bestTimeText(int64_t milliseconds) const
{
    // Negative values count as no time too, so formatTime() sees only 0 up to kNoTime - 1.
    if (milliseconds >= 0 && milliseconds < kNoTime)
        return Vantor::formatTime(milliseconds);
    return m_rules.noTimeKey ? Vantor::gameText(m_rules.noTimeKey) : std::string(m_rules.noTimeText);
}

void BestTimesList::showFirstPage()
{
    m_firstRow = 0;
    // showScrollButtons() only ever shows the buttons. Without hiding them here, a short list
    // would keep the buttons of the longer one before it.
    for (Vantor::Button* button : {m_scrollUp.get(), m_scrollDown.get()})
        if (button)
            button->setVisible(false);
    // The count is asked for once per location; coming back to the page of the same location
    // reuses it.
    if (global && m_countLocation != location)
        requestCount();
    showCurrent();
}

void BestTimesList::showCurrent()
{
    if (global)
        requestPage();
    else
        showLocal();
}

void BestTimesList::scrollUp()
{
    // The clamp matters when the first row is smaller than the step: from row 5 with step 10 the
    // page starts at 0, not at -5.
    m_firstRow = std::max(m_firstRow - m_rules.pageStep, 0);
    showCurrent();
}

void BestTimesList::scrollDown()
{
    // Moves on only while entries remain below the page. With 30 entries, 12 rows and step 10 the
    // first row goes 0, 10, 20 and then stays, since 20 + 12 is not below 30. The list is shown
    // again either way.
    if (m_firstRow + m_rules.rows < count())
        m_firstRow += m_rules.pageStep;
    showCurrent();
}

void BestTimesList::clearRows()
{
    // Dropping the pointer as well makes the next highlight() create a fresh blink instead of
    // adding labels to the cancelled one.
    if (m_blink) {
        m_blink->setCancelled(true);
        m_blink.reset();
    }
    // A blink can leave a label partly faded, so each label's alpha is brought back to 1, through
    // the scene's animation group when there is one and directly otherwise.
    const std::shared_ptr<Vantor::ModifierGroup> group = m_scene ? m_scene->animationGroup() : nullptr;
    for (const Row& row : m_rows)
        for (Vantor::Label* label : {row.rank.get(), row.name.get(), row.time.get()}) {
            label->setText(Vantor::UTF8String());
            if (group)
                group->addChild(Vantor::ModifierAlpha::create(label, 1.0f, 1, false));
            else
                label->setAlpha(1.0f);
        }
}

void BestTimesList::fillRow(int row, int64_t place, const Vantor::HighScoreEntry& entry)
{
    const Row& labels = m_rows[static_cast<std::size_t>(row)];
    // Places count from 0 and ranks from 1, so place 0 shows "1.". The 64-bit place keeps the
    // addition from overflowing.
    labels.rank->setText(Vantor::UTF8String(std::to_string(place + 1) + "."));
    const Vantor::UTF8String& name = entry.name();
    setPlayerNameText(labels.name.get(),
                      name.length() > kBestTimesNameLength ? name.substr(0, kBestTimesNameLength) : name);
    // With scoreBase 1048575 a score of 958575 gives 90000 ms. A score above scoreBase gives a
    // negative time and so the rules' badTimeText.
    const int64_t time = m_rules.scoreBase - static_cast<int64_t>(entry.score());
    labels.time->setText(
        Vantor::UTF8String(time < 0 || time >= kNoTime ? std::string(m_rules.badTimeText) : Vantor::formatTime(time)));
}

void BestTimesList::highlight(int row)
{
    const Row& labels = m_rows[static_cast<std::size_t>(row)];
    if (m_rules.highlight == BestTimesRules::Highlight::Raise) {
        for (Vantor::Label* label : {labels.rank.get(), labels.name.get(), labels.time.get()}) {
            // The labels are children of the scene already; attaching them again is what raises
            // the row above the rest.
            label->becomeChildOf(m_scene);
            label->setVisible(true);
        }
        return;
    }
    // One blink is kept until clearRows() ends it, so several entries of the player on the same
    // online page share it.
    if (!m_blink) {
        m_blink = std::make_shared<Vantor::ModifierBlink>(m_rules.blinkHigh, m_rules.blinkLow, m_rules.blinkFadeMs,
                                                          m_rules.blinkFadeMs, m_rules.blinkHoldLowMs,
                                                          m_rules.blinkHoldHighMs);
        if (m_scene && m_scene->animationGroup())
            m_scene->animationGroup()->addChild(m_blink);
    }
    for (Vantor::Label* label : {labels.rank.get(), labels.name.get(), labels.time.get()})
        m_blink->setTarget(label);
}

void BestTimesList::showScrollButtons(int entries)
{
    // A list that fits on one page leaves the buttons as they are, which is hidden after
    // showFirstPage(). With 12 rows, 12 entries show no buttons and 13 do.
    if (entries <= m_rules.rows)
        return;
    if (m_scrollUp) {
        m_scrollUp->setVisible(true);
        m_scrollUp->setEnabled(m_firstRow > 0);
    }
    if (m_scrollDown) {
        m_scrollDown->setVisible(true);
        // For 30 entries and 12 rows, a first row of 20 disables the down button, since 32 is not
        // below 30.
        m_scrollDown->setEnabled(m_firstRow + m_rules.rows < entries);
    }
}

void BestTimesList::showMessage(const std::string& key)
{
    if (!m_message)
        return;
    m_message->setText(Vantor::UTF8String(Vantor::gameText(key)));
    m_message->setVisible(true);
}

void BestTimesList::dropPage()
{
    m_page.reset();
    if (m_message)
        m_message->setVisible(false);
}

void BestTimesList::showLocal()
{
    // Dropped first, so that an online reply still under way cannot overwrite the local rows in a
    // later update().
    dropPage();
    // The loop below writes only rows that have an entry; the others must be emptied here.
    clearRows();
    Vantor::HighScoreTable* table = m_host.bestTimesTable(location);
    // Kept in a member because scrollDown() reads it through count() to find the end of the list.
    m_localCount = table ? static_cast<int>(table->size()) : 0;
    for (int r = 0; r < m_rules.rows && m_firstRow + r < m_localCount; ++r) {
        const int e = m_firstRow + r;
        const Vantor::HighScoreEntryPtr& entry = (*table)[static_cast<std::size_t>(e)];
        if (!entry)
            continue;
        fillRow(r, e, *entry);
        // The row is marked only if the new time belongs to the location on view and this entry is
        // the table's lastScore.
        if (newBestTime && newBestLocation == location && e == table->lastScore)
            highlight(r);
    }
    showScrollButtons(m_localCount);
}

void BestTimesList::requestPage()
{
    showMessage("ONLINE_UPDATING");
    Vantor::HighScoreManager* manager = scores();
    // Assigning m_page lets go of any earlier request, so quick scrolling ends with the page asked
    // for last. The rows keep their old contents until update() takes the reply.
    m_page = manager
        ? manager->requestOnlineRange(requestUrl(), location, m_firstRow, kPageTimeoutMs, m_host.scoreEntryFactory())
        : nullptr;
    if (m_page)
        m_page->start();
}

void BestTimesList::requestCount()
{
    Vantor::HighScoreManager* manager = scores();
    // A manager exists only when gApplication is set, which the player lookup below relies on.
    // Returning here leaves m_countLocation unchanged, so the next showFirstPage() tries again.
    if (!manager)
        return;
    // The count held is another location's (or asked for again): until
    // this one comes, the page shows as one page.
    m_globalCount = 0;
    m_countLocation = location;
    // Without the player's agreement the server learns no name.
    const auto& players = Vantor::gApplication->playerManager();
    const auto player = players ? players->currentPlayer() : nullptr;
    m_count = shareOnline && player
        ? manager->requestOnlineInfo(requestUrl(), location, player->name().str(), manager->uid())
        : manager->requestOnlineInfo(requestUrl(), location);
    m_count->start();
}

void BestTimesList::update()
{
    // The count is taken before the page, so that when both end in the same frame fillGlobal()
    // already works with the new count.
    if (ended(m_count)) {
        // Moving the request out empties m_count, so an answer is handled once.
        std::shared_ptr<Vantor::OnlineHighscoreInfo> answered = std::move(m_count);
        // An answer for a location no longer on view is discarded. After a failure the count stays
        // at the 0 set by requestCount(), and the list shows as a single page.
        if (!answered->hasFailed() && m_countLocation == location) {
            m_globalCount = std::max(answered->count(), 0);
            // A page already shown gets the buttons the count allows.
            if (global && !m_page)
                showScrollButtons(m_globalCount);
        }
    }
    if (!ended(m_page))
        return;
    // Moved out first, so that after a failure no request is left for the next frame to look at
    // again.
    std::shared_ptr<Vantor::OnlineHighscoreRange> page = std::move(m_page);
    if (page->hasFailed()) {
        clearRows();
        showMessage("ONLINE_ERROR");
        return;
    }
    // Put back for the length of the call because fillGlobal() reads its results from m_page.
    m_page = page;
    fillGlobal();
    m_page.reset();
}

void BestTimesList::fillGlobal()
{
    clearRows();
    if (m_message)
        m_message->setVisible(false);
    const std::map<int32_t, Vantor::HighScoreEntryPtr> results = m_page->results();
    Vantor::HighScoreManager* manager = scores();
    const Vantor::PlayerManager* players = Vantor::gApplication ? Vantor::gApplication->playerManager().get() : nullptr;
    for (int r = 0; r < m_rules.rows; ++r) {
        // Computed in 64 bits, as a start near the 32-bit limit could overflow: from 2147483640,
        // row 7 is the last place that fits and row 8 is left empty.
        const int64_t place = static_cast<int64_t>(m_page->startPlace()) + r;
        auto found = place <= INT32_MAX ? results.find(static_cast<int32_t>(place)) : results.end();
        // A missing place leaves its own row blank and the later ones do not move up. With start
        // 12 and results for 12 and 14, rows 0 and 2 show "13." and "15.".
        if (found == results.end() || !found->second)
            continue;
        fillRow(r, place, *found->second);
        if (manager && manager->isCurrentPlayers(*found->second, players))
            highlight(r);
    }
    // While the count is still on its way this passes 0 and shows nothing; update() adds the
    // buttons when it arrives.
    showScrollButtons(m_globalCount);
}

bool BestTimesList::mayShowGlobal()
{
    // Without online scores the screen never contacts the server.
    if (!onlineScores) {
        Vantor::log("BUTTON_GLOBAL: online scores are off; the list stays local");
        return false;
    }
    if (shareOnline)
        return true;
    // The answer does not come back from this call but later as a command, which leads to
    // takeShareAnswer().
    m_host.askToShare();
    return false;
}

void BestTimesList::takeShareAnswer(Vantor::GameNode* dialog)
{
    // A null dialog is handled like one without the switch.
    auto* answer = dialog ? dynamic_cast<Vantor::Switch*>(dialog->child("SWITCH_SHARE_BEST_TIMES", true)) : nullptr;
    if (!answer) {
        Vantor::log("SHARE_BLITZ_ONLINE_CONTINUE: no switch \"SWITCH_SHARE_BEST_TIMES\"; sharing stays %s",
                    shareOnline ? "on" : "off");
        return;
    }
    // Changed here as well as stored by the host, because requestCount() reads this member to
    // decide whether to send the player's name.
    shareOnline = answer->isChecked();
    m_host.storeShareOnline(shareOnline);
    // A count asked for before the agreement is asked again with the name.
    m_countLocation = -1;
}

} // namespace nookery_shared
