// The console of the bonus puzzle: the goal item and text, the legend, the
// equation's blanks, the running total and the "n of m" counter.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/media/font/ResourceFont.h"
#include "engine/scene/Sprite.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundLookup.h"
#include "games/nookery6/bonus/BonusConsoleText.h"
#include "games/nookery6/bonus/BonusPuzzle.h"
#include "games/nookery6/bonus/BonusTripData.h"
#include "games/nookery6/bonus/SceneGameBonus.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/rounds/RoundScript.h"
#include "games/nookery6/screens/ScreenServices.h"

namespace nookery6 {

namespace {

constexpr float kAnswerY = 566.0f;
constexpr int kConsoleSparkles = 3;

// A named node of the scene's whole tree of that kind; logged when missing.
template <class T>
T* sceneNode(SceneGameBonus& scene, const std::string& name)
{
    // The cast gives null for a missing child and for one of another type alike, so the one log
    // line covers both and callers have to test the result.
    T* node = dynamic_cast<T*>(scene.child(name, true));
    if (!node)
        Vantor::log("Bonus round: no node \"%s\" of the kind the console needs", name.c_str());
    return node;
}

// Joining the same parent again is how the console moves a node to the end of the drawing order. A
// node without a parent is left alone.
void bringToFront(Vantor::GameNode& node)
{
    if (Vantor::GameNode* parent = node.parent())
        node.becomeChildOf(parent);
}

// A missing field or one that is not a number counts as 0, so a layout without "x3" puts place 3
// at the legend's own x.
double numberField(const Vantor::LuaVar& table, const std::string& key)
{
    Vantor::LuaVar value = table.field(key).get();
    return value.isNumber() ? value.toNumber() : 0.0;
}

} // namespace

// Places count from 1, while tray items and blanks count from 0; callers pass the index plus one.
Vantor::Point_t<float> BonusPuzzle::placeOffset(const Vantor::LuaVar& layout, int place)
{
    return {static_cast<float>(numberField(layout, "x" + std::to_string(place))),
            static_cast<float>(numberField(layout, "y" + std::to_string(place)))};
}

// The entry's "mode" holds variant and set together: CALCULATING_1 in set 2 needs
// "CALCULATING_1_2".
bool BonusPuzzle::isCurrentLayout(const Vantor::LuaVar& layout) const
{
    if (!layout.isTable())
        return false;
    Vantor::LuaVar mode = layout.field("mode").get();
    std::string variant;
    getBonusModeType(variant);
    return mode.isString() && mode.toStdString() == variant + "_" + std::to_string(m_CurrentSet);
}

// Without a legend the layout offsets count from 0, 0.
Vantor::Point_t<float> BonusPuzzle::legendPosition() const
{
    return m_Legend ? m_Legend->position() : Vantor::Point_t<float>{0.0f, 0.0f};
}

// The goal item is built hidden and off screen, as the carrier of the set's tags. facts() reads
// the goal tags back from it but takes the set number from m_CurrentSet, so after a change of set
// this must run before the rules are asked, or they judge the new set by the old tags.
void BonusPuzzle::createGoalItem()
{
    if (m_GoalItem)
        m_GoalItem->setObsolete(true);
    Vantor::SmartPtr<FindableItem> goal(
        new FindableItem(kOffScreen, kOffScreen, gameImage("section_bonus", "GOAL_FI")));
    for (const std::string& tag : currentSetItemNames())
        goal->addTag(tag);
    goal->itemType = FindableItem::kJunk;
    goal->setVisible(false);
    goal->setPosition(kOffScreen, kOffScreen);
    m_GoalItem = goal;
}

void BonusPuzzle::updateLegend()
{
    std::string variant;
    getBonusModeType(variant);
    const std::string image = BonusConsoleText::legendImage(variant, m_CurrentSet);
    // A set without a picture, or a picture that cannot be had, leaves the legend's present one in
    // place.
    if (m_Legend && !image.empty())
        if (std::shared_ptr<Vantor::Image> picture = gameImage("section_bonus", image))
            m_Legend->setImage(picture);
    const BonusConsoleText::LegendView view = BonusConsoleText::legendView(variant, m_CurrentSet);
    if (m_Legend && view != BonusConsoleText::LegendView::kHide && view != BonusConsoleText::LegendView::kKeep)
        m_Legend->setVisible(true);
    // Done before the blanks are laid out: blanks shown by layOutValueBlanks join the scene later
    // and so come in front of the legend.
    if (m_Legend && view == BonusConsoleText::LegendView::kShowOnTop)
        m_Legend->becomeChildOf(&bonusScene());
    layOutValueBlanks();
    if (m_Legend && view == BonusConsoleText::LegendView::kHide)
        m_Legend->setVisible(false);
}

// An entry counts only with both the current mode and a "totalBlanks" field. A "totalBlanks" of 0
// is enough, since nil alone is refused.
bool BonusPuzzle::hasBlankLayout() const
{
    for (int i = 1; i <= kValueBlanks; ++i) {
        const Vantor::LuaVar layout = blankValues(i);
        if (isCurrentLayout(layout) && !layout.field("totalBlanks").get().isNil())
            return true;
    }
    return false;
}

void BonusPuzzle::layOutValueBlanks()
{
    // Without a layout the blanks are both hidden and moved away, and the tray's items stay where
    // they are.
    if (!hasBlankLayout()) {
        for (Vantor::SmartPtr<Vantor::Sprite>& blank : m_ValueBlanks) {
            blank->setVisible(false);
            blank->setPosition(kOffScreen, kOffScreen);
        }
        return;
    }
    SceneGameBonus& scene = bonusScene();
    const Vantor::Point_t<float> legend = legendPosition();
    const int blanks = static_cast<int>(m_ValueBlanks.size());
    for (int i = 1; i <= kValueBlanks; ++i) {
        const Vantor::LuaVar layout = blankValues(i);
        // The search goes on after a match, so if several entries fit the current set, the last
        // one decides the positions.
        if (!isCurrentLayout(layout))
            continue;
        const int trayCount = static_cast<int>(scene.trayItems.size());
        // The tray fills the places from the first on. With the legend at 100, 500 and "x2" 40,
        // "y2" 10, the second item goes to 140, 510.
        for (int k = 0; k < trayCount; ++k) {
            const Vantor::Point_t<float> offset = placeOffset(layout, k + 1);
            scene.trayItems[static_cast<std::size_t>(k)]->setPosition(legend.x + offset.x, legend.y + offset.y);
            // A blank that is already hidden is not faded again, and items past the last blank
            // have none to fade.
            if (k < blanks && m_ValueBlanks[k]->isVisible())
                callRoundScript("fadeBlank", m_ValueBlanks[k].get());
        }
        // The places still empty show their blanks; places past the ten
        // blanks have none.
        const int total = std::clamp(Vantor::saturatedInt(numberField(layout, "totalBlanks")), 0, blanks);
        // With "totalBlanks" 4 and two items in the tray, blanks 3 and 4 are shown here and blanks
        // 5 to 10 are hidden below.
        for (int k = trayCount; k < total; ++k) {
            Vantor::Sprite& blank = *m_ValueBlanks[k];
            const Vantor::Point_t<float> offset = placeOffset(layout, k + 1);
            blank.setObsolete(false);
            blank.becomeChildOf(&scene);
            blank.setObsolete(false);
            blank.setPosition(legend.x + offset.x, legend.y + offset.y);
            blank.setVisible(true);
        }
        for (int k = total; k < blanks; ++k)
            m_ValueBlanks[k]->setVisible(false);
    }
}

// The label belongs to CALCULATING alone and is hidden in the other modes. An empty tray shows "0"
// without asking the rules.
void BonusPuzzle::updateRunningTotal()
{
    if (!m_RunningTotalLabel)
        return;
    const BonusFacts now = facts();
    if (now.mode() != "CALCULATING") {
        m_RunningTotalLabel->setVisible(false);
        return;
    }
    if (now.tray.empty()) {
        m_RunningTotalLabel->setText("0");
    } else {
        int total = BonusRules(now).runningTotal();
        // The rules give 0 for a set without a running total as well as for values that add up to
        // 0; the correct answer is then shown, or 0 if the script has none.
        if (total == 0)
            total = now.correctAnswer.value_or(0);
        const std::string text = std::to_string(total);
        // An unchanged total ends the work here, before the label is placed and brought to the
        // front again.
        if (m_RunningTotalLabel->text().str() == text)
            return;
        m_RunningTotalLabel->setText(text);
    }
    placeAnswerField(*m_RunningTotalLabel);
    m_RunningTotalLabel->becomeChildOf(&bonusScene());
    m_RunningTotalLabel->setVisible(true);
}

// Each call starts one "sendToContainer" and takes one off itemMovesUnderWay. With a count of 3,
// the third call reaches 0 and also starts the closing script. The test is for exactly 0, so the
// count must be at least 1 on entry.
void BonusPuzzle::startReturningWrongItems()
{
    SceneGameBonus& scene = bonusScene();
    scene.awaitScript("delaySendToContainer", "sendToContainer", 0, static_cast<Vantor::GameNode*>(&scene));
    --scene.itemMovesUnderWay;
    updateRunningTotal();
    if (scene.itemMovesUnderWay == 0)
        scene.awaitScript("delayTurningOffWrongAnswerBoolean", "delayTurningOffWrongAnswerBoolean", 0,
                          static_cast<Vantor::GameNode*>(&scene));
}

void BonusPuzzle::updateConsoleCounter()
{
    // Asked once at the top because it may lock the tray; the facts below are for counting and
    // choosing the wording.
    const bool complete = isSetComplete();
    const BonusFacts now = facts();
    const BonusRules rules(now);
    if (complete && !now.tray.empty())
        if (std::shared_ptr<Vantor::Sound> sound = Vantor::getSound("section_bonus", "SOUND_BONUS_TOTAL_INCREMENTOR"))
            sound->play(1.0f, 0.0f, 1.0f, false);
    const std::string smallOf = Vantor::gameText("SMALL_OF");
    std::string text;
    bool bling = false;
    int found = 0;
    if (rules.isSingleSubsetSet()) {
        if (complete) {
            // Each update of a complete set raises the mark again. That does not disturb the
            // counter, because countFilledSlots counts marks above 0 and does not add them up.
            markSubsetDone();
            // Complete is not enough for the bling: a sorting tray of one item is already
            // complete, but the number to find must be reached as well.
            bling = now.trayCount() == now.numToFindOrNone;
        }
        found = now.trayCount();
        text = std::to_string(found) + smallOf + std::to_string(now.numToFindOrNone);
    } else if (rules.isMultiSubsetSet()) {
        if (complete) {
            markSubsetDone();
            bling = now.trayCount() == now.numToFindPerSubset;
        }
        // These sets count finished subsets instead of tray items, so the mark has to be made
        // before this line for the subset just done to be included.
        found = countFilledSlots();
        text = std::to_string(found) + smallOf + std::to_string(getTotalSubsets());
    } else if (now.mode() == "MATCHING" && !(now.variant == "MATCHING_1" && m_CurrentSet >= 1 && m_CurrentSet <= 3)) {
        const int total = getTotalSubsets();
        found = countFilledSlots();
        const std::string of = Vantor::gameText("OF");
        text = total - found >= 2
            ? std::to_string(found) + of + std::to_string(total)
            : std::to_string(total - found) + of + std::to_string(total) + Vantor::gameText("PAIR");
    }
    // A set that fits none of the branches has no text, and the label is shown with the one it
    // had.
    if (m_CounterLabel && !text.empty())
        m_CounterLabel->setText(text);
    if (bling)
        callRoundScript("bonusTotalCountBling");
    if (m_CounterLabel) {
        m_CounterLabel->becomeChildOf(&bonusScene());
        m_CounterLabel->setVisible(true);
    }
    // What counts as found depends on the branch taken above: tray items for a single-subset set,
    // done subsets otherwise, and 0 when no branch applied.
    updateConsoleText(found);
}

void BonusPuzzle::updateConsoleText(int done)
{
    const BonusTripData data(currentTrip());
    // Past the trip's last set, or without data for the trip, the console keeps its present text.
    if (!data.found() || m_CurrentSet > getNumSets() || !m_ConsoleLabel)
        return;
    // The key uses the index of the data entry, not the trip number: entry 2 in set 1 reads
    // "BONUS_2_1_FIND_LIST_START" and its two companions.
    const std::string key = "BONUS_" + std::to_string(data.index()) + "_" + std::to_string(m_CurrentSet);
    const BonusFacts now = facts();
    const bool byTray = BonusRules(now).isSingleSubsetSet();
    const int needed = byTray ? now.numToFindOrNone : data.totalSubsets(m_CurrentSet);
    // Reaching the number says nothing about being right. A full tray that the rules do not accept
    // gets the text about returning an item.
    const bool reached = byTray ? now.trayCount() == needed : countFilledSlots() == needed;
    std::string text;
    if (reached)
        text = Vantor::gameText(isSetComplete() ? "YOUFOUNDTHEMALL" : "YOUMUSTRETURNANITEM");
    else
        text = BonusConsoleText::findListText(Vantor::gameText(key + "_FIND_LIST_START"),
                                              Vantor::gameText(key + "_FIND_LIST_SINGULAR"),
                                              Vantor::gameText(key + "_FIND_LIST_PLURAL"), needed, done);
    m_ConsoleLabel->setText(text);
    m_ConsoleLabel->setVisible(true);
}

// Marks of 2, 1, 0, 0, 0 give 2, as a subset marked twice still counts once.
int BonusPuzzle::countFilledSlots() const
{
    if (m_CurrentSet < 1 || m_CurrentSet > kMarkedSets)
        return 0;
    int filled = 0;
    for (int mark : m_SubsetsDone[static_cast<std::size_t>(m_CurrentSet - 1)])
        filled += mark > 0 ? 1 : 0;
    return filled;
}

// Empties the marks of all sets, not just those of the current one.
void BonusPuzzle::clearSlotCounts()
{
    for (auto& set : m_SubsetsDone)
        set.fill(0);
}

void BonusPuzzle::markSubsetDone()
{
    // Both numbers start at 1 and become array indexes below, so anything outside 1-5 would write
    // outside the marks.
    if (m_CurrentSet < 1 || m_CurrentSet > kMarkedSets || m_CurrentSubset < 1 || m_CurrentSubset > kMarkedSets) {
        Vantor::log("Bonus round: set %d, subset %d has no mark", m_CurrentSet, m_CurrentSubset);
        return;
    }
    ++m_SubsetsDone[static_cast<std::size_t>(m_CurrentSet - 1)][static_cast<std::size_t>(m_CurrentSubset - 1)];
}

// Reads the entry whose index is the set number, unlike the blank layouts, which are found by
// their "mode". Without a numeric "answerx1" the node stays where it is.
void BonusPuzzle::placeAnswerField(Vantor::GameNode& node) const
{
    const Vantor::LuaVar set = blankValues(m_CurrentSet);
    const Vantor::LuaVar x = set.isTable() ? set.field("answerx1").get() : Vantor::LuaVar();
    if (x.isNumber())
        node.setPosition(x.toFloat(), kAnswerY);
}

void BonusPuzzle::setUpPuzzleNodes()
{
    SceneGameBonus& scene = bonusScene();
    const auto& resources = Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    m_ConsoleLabel = sceneNode<Vantor::Label>(scene, "LABEL_CONSOLE");
    if (m_ConsoleLabel) {
        bringToFront(*m_ConsoleLabel);
        m_ConsoleLabel->setText("");
        m_ConsoleLabel->setVisible(true);
    }
    m_SetCheckmarks.clear();
    for (int n = 1; n <= kSets; ++n) {
        Vantor::SmartPtr<Vantor::GameNode> mark(
            sceneNode<Vantor::GameNode>(scene, "CONSOLE_BONUS_CHECKMARK_" + std::to_string(n)));
        if (mark)
            mark->setVisible(false);
        // A missing checkmark is stored as an empty pointer, which keeps entry n - 1 the mark of
        // set n. Users of the list have to test for null.
        m_SetCheckmarks.push_back(mark);
    }
    m_Legend = sceneNode<Vantor::Sprite>(scene, "1_1_CALCULATING_LEGEND");
    if (m_Legend)
        m_Legend->setVisible(false);
    m_PutBackButton = sceneNode<Vantor::Button>(scene, "BUTTON_PUT_BACK");
    if (m_PutBackButton) {
        m_PutBackButton->setAnchorPoint(Vantor::AnchorPoint::kCenter);
        m_PutBackButton->setVisible(false);
    }
    // Emptied first, so that a repeated set-up ends with ten blanks and not twenty.
    m_ValueBlanks.clear();
    for (int i = 0; i < kValueBlanks; ++i) {
        Vantor::SmartPtr<Vantor::Sprite> blank(
            new Vantor::Sprite(0.0f, 0.0f, gameImage("section_bonus", "VALUEBLANK")));
        blank->setVisible(false);
        blank->becomeChildOf(&scene);
        blank->setAnchorPoint(Vantor::AnchorPoint::kCenter);
        m_ValueBlanks.push_back(blank);
    }
    // Without a resource manager the label is still made, with a null font, so the other methods
    // find it.
    m_RunningTotalLabel =
        new Vantor::Label(kOffScreen, kOffScreen, 0.0f, 0.0f, Vantor::Label::kAutoWidth,
                          resources ? Vantor::getFont(*resources, "default", "bonusfound20") : nullptr);
    m_RunningTotalLabel->setAnchorPoint(Vantor::AnchorPoint::kCenter);
    m_RunningTotalLabel->setVisible(false);
    m_RunningTotalLabel->becomeChildOf(&scene);
    m_CounterLabel = sceneNode<Vantor::Label>(scene, "LABEL_TOTALCOUNT");
    if (m_CounterLabel) {
        bringToFront(*m_CounterLabel);
        m_CounterLabel->setVisible(false);
    }
    m_ConsoleSparkles.clear();
    for (int i = 0; i < kConsoleSparkles; ++i) {
        Vantor::SmartPtr<Vantor::Sprite> sparkle(new Vantor::Sprite(0.0f, 0.0f, gameImage("default", "HINT_SPARKLE")));
        sparkle->setAnchorPoint(Vantor::AnchorPoint::kCenter);
        sparkle->setPivotPoint(Vantor::AnchorPoint::kCenter);
        // The sparkles wait fully transparent instead of being hidden, so showing one takes a
        // change of alpha.
        sparkle->setAlpha(0.0f);
        sparkle->becomeChildOf(&scene);
        m_ConsoleSparkles.push_back(sparkle);
    }
    m_NextConsoleSparkle = 0;
    // The marks of done subsets are not touched here; clearSlotCounts empties those.
    m_CurrentSet = 1;
    m_CurrentSubset = 1;
}

} // namespace nookery6
