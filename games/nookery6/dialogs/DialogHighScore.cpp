/*
 * Fills sixteen rows of labels from either the local score table or a page of the online one.
 * Reading the properties builds the rows; onShow asks for the player's online place and fills the
 * table that showingGlobal selects, and toggleTable switches between the two. Online answers are
 * polled in update, where the two request members say what is still awaited. showGlobal puts
 * placeholders in the rows first, and fillGlobal overwrites those whose places the answer holds.
 */
#include "games/nookery6/dialogs/DialogHighScore.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/HighScoreTable.h"
#include "engine/frame/players/OnlineHighscoreInfo.h"
#include "engine/frame/players/OnlineHighscoreRange.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/gui/ModifierTextDots.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/ModifierBlink.h"
#include "engine/scene/ModifierGroup.h"
#include "games/nookery6/app/Nookery6GameSettings.h"
#include "games/nookery6/app/Nookery6ScoreEntry.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/BestTimesRules.h"
#include "games/nookery_shared/PlayerName.h"

#include <set>
#include <utility>

namespace nookery6 {

namespace {

constexpr int kPageTimeoutMs = 5000;
// After this many repeats the next name is taken even when already used.
constexpr int kNameRepeats = 10;

// Borrowed from the application, which keeps ownership; null without an application or a manager,
// so callers check it first.
Vantor::HighScoreManager* scores()
{
    return Vantor::gApplication ? Vantor::gApplication->highScoreManager().get() : nullptr;
}

// A row may lack a column (the template is data): that column shows nothing.
void showText(Vantor::Label* label, const std::string& text)
{
    if (label)
        label->setText(Vantor::UTF8String(text));
}

bool sharing()
{
    std::shared_ptr<Nookery6GameSettings> settings = gameSettings();
    return settings && settings->isShareOnline();
}

} // namespace

void DialogHighScore::readProperties(const Vantor::PropertyNode* node)
{
    DialogNookery6::readProperties(node);
    std::shared_ptr<Vantor::PropertyNode> panel = node ? node->getNode("panel") : nullptr;
    const auto& factory = Vantor::gApplication ? Vantor::gApplication->objectFactory() : nullptr;
    if (!panel || !factory) {
        Vantor::log("DialogHighScore \"%s\": no \"panel\"; the table has no rows", name().c_str());
    } else {
        float y = Vantor::propertyToFloat(panel->getPropertyPtr("y"));
        // The panel node serves as the template of every row, so each gets a sprite with labels of
        // its own. With a panel y of 100 and rows 20 high, they stand at 100, 120, 140 and so on.
        for (Row& row : m_rows) {
            Vantor::SmartPtr<Vantor::Sprite> line = factory->create<Vantor::Sprite>(panel);
            // The remaining rows keep null labels, which showText and highlightRow skip.
            if (!line)
                break;
            line->setY(y);
            row.place = dynamic_cast<Vantor::Label*>(line->child("LABEL_PLACE", true));
            row.name = dynamic_cast<Vantor::Label*>(line->child("LABEL_NAME", true));
            row.score = dynamic_cast<Vantor::Label*>(line->child("LABEL_SCORE", true));
            // Checked on the first row alone, since the rows share one template; a missing column
            // is logged once and not sixteen times.
            if (&row == &m_rows.front())
                for (const auto& [column, label] : {std::pair{"LABEL_PLACE", row.place.get()},
                                                    std::pair{"LABEL_NAME", row.name.get()},
                                                    std::pair{"LABEL_SCORE", row.score.get()}})
                    if (!label)
                        Vantor::log("DialogHighScore \"%s\": the rows have no label \"%s\"; that column stays empty",
                                    name().c_str(), column);
            y += line->height();
            line->becomeChildOf(content() ? content() : this);
            line->setObsolete(false);
        }
    }
    m_messageLabel = requiredChildAs<Vantor::Label>("LABEL_MESSAGE");
    m_placeLabel = requiredChildAs<Vantor::Label>("LABEL_PLACE");
    connect("BUTTON_OK", this, &DialogNookery6::onCloseButton);
    connect("BUTTON_PREV", this, &DialogHighScore::onToggle);
    connect("BUTTON_NEXT", this, &DialogHighScore::onToggle);
}

// Static so that it can serve as a button callback; the dialog comes back as the first argument,
// and anything that is not a DialogHighScore is ignored.
void DialogHighScore::onToggle(Vantor::ToStringable* dialog, Vantor::ToStringable*)
{
    if (auto* self = dynamic_cast<DialogHighScore*>(dialog))
        self->toggleTable();
}

void DialogHighScore::onShow()
{
    DialogNookery6::onShow();
    showOnlinePlace();
    if (showingGlobal)
        showGlobal();
    else
        showLocal();
    fadeIn();
}

void DialogHighScore::toggleTable()
{
    showingGlobal = !showingGlobal;
    if (showingGlobal)
        showGlobal();
    else
        showLocal();
}

// The placeholder is written first and stays if no request is made; otherwise update replaces it
// when the answer is in.
void DialogHighScore::showOnlinePlace()
{
    if (m_placeLabel)
        m_placeLabel->setText(Vantor::UTF8String(Vantor::gameText("CTEXT_HIGHSCORE_PLACE_ONLINE") + " " + m_noValueText));
    Vantor::HighScoreManager* manager = scores();
    const auto& players = Vantor::gApplication ? Vantor::gApplication->playerManager() : nullptr;
    const auto player = players ? players->currentPlayer() : nullptr;
    // The place names the player: asked only with the player's agreement.
    if (!manager || !player || !sharing())
        return;
    m_placeRequest =
        manager->requestOnlineInfo(Vantor::gameText("HIGHSCORE_REQUEST_URL"), 0, player->name().str(), manager->uid());
    m_placeRequest->start();
}

void DialogHighScore::setMessage(const std::string& key, bool dots)
{
    if (!m_messageLabel)
        return;
    // An earlier dots animation could otherwise go on working on the label over the new text.
    if (const auto& tree = Vantor::gApplication ? Vantor::gApplication->animTree() : nullptr)
        tree->cancelFor(m_messageLabel.get());
    m_messageLabel->setText(labelText(key));
    if (!dots)
        return;
    if (const auto& tree = Vantor::gApplication ? Vantor::gApplication->animTree() : nullptr) {
        auto cycle = std::make_shared<Vantor::ModifierTextDots>(labelText(key));
        cycle->setTarget(m_messageLabel.get());
        tree->addChild(cycle);
    }
}

// Clears the rows before asking, so that entries of the other table or an earlier page are not
// left standing while the request runs. The answer is taken in update; assigning m_pendingRequest
// also lets go of a request still held from before.
void DialogHighScore::showGlobal()
{
    for (Row& row : m_rows) {
        showText(row.place.get(), "");
        showText(row.name.get(), m_noValueText);
        showText(row.score.get(), m_noValueText);
    }
    // The dialog asks for its page itself rather than waiting behind the
    // request queue's pause after a submission.
    Vantor::HighScoreManager* manager = scores();
    m_pendingRequest = manager ? manager->requestOnlineRange(Vantor::gameText("HIGHSCORE_REQUEST_URL"), 0, rangeStart,
                                                             kPageTimeoutMs, Nookery6ScoreEntry::_Factory::makeShared())
                               : nullptr;
    if (m_pendingRequest)
        m_pendingRequest->start();
    setMessage("CTEXT_HIGHSCORES_UPDATING", true);
}

// Polls both requests without waiting. The place comes first because the page check returns early,
// which would otherwise hold back a place that has already arrived.
void DialogHighScore::update(int elapsedMs)
{
    DialogNookery6::update(elapsedMs);
    if (m_placeRequest && m_placeRequest->isFinished()) {
        // Places count from 0 and are shown from 1, so 0 reads "1"; a failed request becomes -1
        // and reads as the placeholder. The sum is done in 64 bits so that the largest 32-bit
        // place does not overflow.
        const int32_t place = m_placeRequest->hasFailed() ? -1 : m_placeRequest->place();
        if (m_placeLabel)
            m_placeLabel->setText(Vantor::UTF8String(Vantor::gameText("CTEXT_HIGHSCORE_PLACE_ONLINE") + " "
                                                     + (place < 0 ? m_noValueText : std::to_string(int64_t(place) + 1))));
        m_placeRequest.reset();
    }
    if (!m_pendingRequest || !m_pendingRequest->isFinished())
        return;
    if (m_pendingRequest->hasFailed())
        setMessage("CTEXT_HIGHSCORES_ERROR", false);
    else
        fillGlobal();
    // Released after fillGlobal, which reads the results from it; a null request also stops the
    // next update from filling the rows again.
    m_pendingRequest.reset();
}

// row picks the labels and place is the number shown, and they differ when a page starts further
// down: row 0 of a page from place 100 shows 101. The row must lie within 0 to 15, as it is not
// checked here.
void DialogHighScore::fillRow(int row, int64_t place, const Vantor::HighScoreEntry& entry)
{
    const Row& labels = m_rows[static_cast<std::size_t>(row)];
    showText(labels.place.get(), std::to_string(place + 1));
    const Vantor::UTF8String& name = entry.name();
    const int cut = nookery_shared::kBestTimesNameLength;
    nookery_shared::setPlayerNameText(labels.name.get(), name.length() > cut ? name.substr(0, cut) : name);
    showText(labels.score.get(), std::to_string(entry.score()));
}

void DialogHighScore::fillGlobal()
{
    setMessage("CTEXT_HIGHSCORES_GLOBAL", false);
    const std::map<int32_t, Vantor::HighScoreEntryPtr> results = m_pendingRequest->results();
    Vantor::HighScoreManager* manager = scores();
    const Vantor::PlayerManager* players =
        Vantor::gApplication ? Vantor::gApplication->playerManager().get() : nullptr;
    // Places absent from the answer keep the placeholders of showGlobal. A page from place 32 puts
    // place 35 in row 3, shown as 36; the 64-bit sum and the INT32_MAX test keep a start near the
    // top of the range from wrapping round.
    for (int i = 0; i < kRows; ++i) {
        const int64_t place = static_cast<int64_t>(m_pendingRequest->startPlace()) + i;
        auto found = place <= INT32_MAX ? results.find(static_cast<int32_t>(place)) : results.end();
        if (found == results.end() || !found->second)
            continue;
        fillRow(i, place, *found->second);
        if (manager && manager->isCurrentPlayers(*found->second, players))
            highlightRow(i);
    }
}

void DialogHighScore::showLocal()
{
    // A page still on its way is never shown in the local table.
    m_pendingRequest.reset();
    setMessage("CTEXT_HIGHSCORES_LOCAL", false);
    Vantor::HighScoreTable* table = localTable("default");
    const int size = table ? static_cast<int>(table->size()) : 0;
    // Rows past the table's size are written with the placeholder, place column included, so that
    // nothing of an online page remains. Without a table the size is 0 and all sixteen rows read
    // so.
    for (int i = 0; i < kRows; ++i) {
        const Row& row = m_rows[static_cast<std::size_t>(i)];
        const Vantor::HighScoreEntryPtr entry = i < size ? (*table)[static_cast<std::size_t>(i)] : nullptr;
        if (entry) {
            fillRow(i, i, *entry);
        } else {
            for (Vantor::Label* label : {row.place.get(), row.name.get(), row.score.get()})
                showText(label, m_noValueText);
        }
    }
}

Vantor::HighScoreTable* DialogHighScore::localTable(const std::string& name)
{
    Vantor::HighScoreManager* manager = scores();
    if (!manager)
        return nullptr;
    // getTable gives a reference to the manager's own pointer, so a table made here is stored with
    // the manager and not just returned.
    Vantor::HighScoreTablePtr& table = manager->getTable(name);
    if (!table) {
        table = std::make_shared<Vantor::HighScoreTable>();
        table->maxEntries = kRows;
        table->lastScore = -1;
        table->uid = manager->uid();
    }
    // Only a short table is topped up: a stored table that already holds more
    // (a scores file with a larger or no entry limit) would otherwise gain
    // sixteen more invented scores, saved, at every opening.
    if (table->size() < kRows)
        prefill(*table);
    return table.get();
}

void DialogHighScore::prefill(Vantor::HighScoreTable& table)
{
    const auto& texts = Vantor::gApplication ? Vantor::gApplication->basicProperties() : nullptr;
    const Vantor::PropertyVectorPtr names = texts ? texts->vectorEntry("CTEXT_HIGHSCORE_NAMES") : nullptr;
    const int count = names ? static_cast<int>(names->size()) : 0;
    if (count == 0) {
        Vantor::log("DialogHighScore: no names in \"CTEXT_HIGHSCORE_NAMES\"; the table is not topped up");
        return;
    }
    Vantor::HighScoreManager* manager = scores();
    const int32_t uid = manager ? manager->uid() : table.uid;
    std::set<int> used;
    for (int k = 1; k <= kRows; ++k) {
        int m = randomInt(0, count);
        // Draws again while a name is taken, at most ten times. The limit matters when the list
        // has fewer than sixteen names: with three of them, the fourth score can only get a used
        // one.
        for (int repeat = 0; repeat < kNameRepeats && used.count(m); ++repeat)
            m = randomInt(0, count);
        used.insert(m);
        const Vantor::UTF8String name(Vantor::propertyToString(names->get(m).get()));
        table.addEntry(std::make_shared<Nookery6ScoreEntry>(uid, name, kPrefillStep * k, true));
    }
}

// One blink at a time: the former is cancelled before m_highlight is replaced. Without a current
// scene or its animation group the new one is made but not added anywhere.
void DialogHighScore::highlightRow(int row)
{
    if (m_highlight)
        m_highlight->setCancelled(true);
    // 1.0 -> 0.5 over 300 ms, 0 ms at 0.5, back over 300 ms, 200 ms at 1.0.
    m_highlight = std::make_shared<Vantor::ModifierBlink>(1.0f, 0.5f, 300, 300, 0, 200);
    const Row& labels = m_rows[static_cast<std::size_t>(row)];
    for (Vantor::Label* label : {labels.place.get(), labels.name.get(), labels.score.get()})
        if (label)
            m_highlight->setTarget(label);
    Vantor::Scene* scene = nookery_shared::currentScene();
    if (scene && scene->animationGroup())
        scene->animationGroup()->addChild(m_highlight);
}

} // namespace nookery6
