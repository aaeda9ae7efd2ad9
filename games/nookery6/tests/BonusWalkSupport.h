#pragma once
// Playing a trip's bonus round under the play driver as a player does:
// the drawer dragged by its rim and nudged, then junk clicked where no other
// junk covers it, chosen so that each set (or subset) in the tray comes out
// right, whatever the trip's variant; and, where asked, one mistake of the
// variant's family first.
#include "engine/gui/Button.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/bonus/BonusRules.h"
#include "games/nookery6/bonus/SceneGameBonus.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/tests/RoundWalkSupport.h"
#include "testing/PlayDriver.h"
#include "testing/PlayWalk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nookery6_test {

inline nookery6::SceneGameBonus* bonusRoundOnScreen()
{
    Vantor::SceneManager& scenes = *Vantor::gApplication->sceneManager();
    auto* bonus = dynamic_cast<nookery6::SceneGameBonus*>(scenes.currentScene());
    return bonus && !scenes.transition() ? bonus : nullptr;
}

// The bonus round takes a pick: nothing flies, is queued or is being
// undone, no nudge, dialog or stamp is under way.
inline bool bonusAwaitsPick()
{
    nookery6::SceneGameBonus* bonus = bonusRoundOnScreen();
    return bonus && bonus->playActive && !bonus->inputPaused && !bonus->roundOver && !bonus->travellingItem
        && !bonus->bonusBusy && bonus->itemMovesUnderWay == 0 && bonus->itemsUnderClick.empty()
        && bonus->dialogs().empty() && bonus->m_GoalItem && bonus->goodJobNode && !bonus->goodJobNode->isVisible()
        && !(bonus->stamper && bonus->stamper->isVisible()) && !bonus->m_Nudging;
}

// A point of the item in sight where the driver's click lands on it. The
// driver clicks whole pixels: a point found at the item's edge can round
// onto the junk below it, so the pixels around it are tried in its place.
inline bool clickablePoint(const nookery6::SceneGameBonus& bonus, const nookery6::FindableItem& item,
                           Vantor::Point_t<float>& point)
{
    constexpr int kTries = 8;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        Vantor::Point_t<float> found{0.0f, 0.0f};
        if (!bonus.findVisiblePoint(item, found))
            return false;
        for (float dx : {0.0f, 1.0f})
            for (float dy : {0.0f, 1.0f}) {
                const Vantor::Point_t<float> pixel{std::floor(found.x) + dx, std::floor(found.y) + dy};
                if (bonus.isVisibleAt(item, pixel)) {
                    point = pixel;
                    return true;
                }
            }
    }
    return false;
}

// Junk the player can click: in the drawer, shown, not taken.
inline std::vector<nookery6::FindableItem*> looseJunk(const nookery6::SceneGameBonus& bonus)
{
    std::vector<nookery6::FindableItem*> junk;
    for (const auto& item : bonus.drawerItems)
        if (item->isVisible() && !item->found && !item->isObsolete())
            junk.push_back(item.get());
    return junk;
}

// Chooses the next junk to click so that the tray, filled up to where the
// round judges it (the subset, or the whole set), is judged as wanted. Junk
// of one picture, value and tags is one choice: the search runs over kinds.
class PickPlanner {
public:
    enum class Verdict { Right, Wrong };

    PickPlanner(const nookery6::SceneGameBonus& bonus, Verdict want) : m_facts(bonus.facts()), m_want(want)
    {
        const nookery6::BonusRules rules(m_facts);
        m_judgedAt = rules.isMultiSubsetSet() ? rules.subsetSize() : m_facts.numToFindOrNone;
        std::map<std::string, std::size_t> kinds;
        for (nookery6::FindableItem* item : looseJunk(bonus)) {
            std::string key = item->getImageName().str() + "|" + std::to_string(item->value());
            for (int i = 0; i < item->tagCount(); ++i)
                key += "|" + item->tagAt(i);
            auto [at, added] = kinds.emplace(key, m_kinds.size());
            if (added)
                m_kinds.push_back({item, 0, nullptr, {}});
            Kind& kind = m_kinds[at->second];
            ++kind.left;
            Vantor::Point_t<float> point{0.0f, 0.0f};
            if (!kind.inSight && clickablePoint(bonus, *item, point)) {
                kind.inSight = item;
                kind.point = point;
            }
        }
    }

    // The junk to click and where; null when no choice in sight leads to
    // the verdict.
    nookery6::FindableItem* next(Vantor::Point_t<float>& point)
    {
        for (Kind& kind : m_kinds) {
            if (!kind.inSight || !nookery6::BonusRules(m_facts).isValidPick(*kind.one))
                continue;
            if (leadsThere(kind)) {
                point = kind.point;
                return kind.inSight;
            }
        }
        return nullptr;
    }

    // Size of the tray at which the round judges it.
    int judgedAt() const { return m_judgedAt; }

private:
    struct Kind {
        nookery6::FindableItem* one;
        int left;
        nookery6::FindableItem* inSight;
        Vantor::Point_t<float> point;
    };

    bool leadsThere(Kind& kind)
    {
        m_facts.tray.push_back(kind.one);
        --kind.left;
        const bool found = search();
        ++kind.left;
        m_facts.tray.pop_back();
        return found;
    }

    bool search()
    {
        const nookery6::BonusRules rules(m_facts);
        if (m_facts.trayCount() >= m_judgedAt)
            return rules.isSetComplete().complete == (m_want == Verdict::Right);
        for (Kind& kind : m_kinds)
            if (kind.left > 0 && rules.isValidPick(*kind.one) && leadsThere(kind))
                return true;
        return false;
    }

    nookery6::BonusFacts m_facts;
    Verdict m_want;
    int m_judgedAt = 0;
    std::vector<Kind> m_kinds;
};

// A trip's bonus round and what the walk saw of it.
struct BonusRun {
    int trip = 0;
    // Whether the first set begins with one mistake of the variant's
    // family: items judged wrong fly back ("CALCULATING", "MATCHING"), a
    // pick put back ("COMBINING"), a refused pick (the others).
    bool mistake = false;
    std::string variant;
    // "refused", "put back" or "flew back" once the mistake was undone.
    std::string mistakeSeen;
};

// A pick or a nudge comes well within this many frames.
constexpr int kPickPatienceFrames = 1500;

// Picks until the win dialog shows; the mistake first, where asked.
inline std::function<bool(PlayDriver&)> bonusSetsWon(const std::shared_ptr<BonusRun>& run)
{
    // Undone: the refused pick or the put-back over, the tray as before.
    enum class Phase { Mistake, Judged, PutBack, Undone, Winning };
    struct State {
        Phase phase = Phase::Winning;
        int last = -1;
        int since = -1;
        std::size_t tray = 0;
        int subset = 0;
        int judgedAt = 0;
        bool started = false;
        bool busySeen = false;
        Vantor::SmartPtr<nookery6::FindableItem> refused;
    };
    auto state = std::make_shared<State>();
    state->phase = run->mistake ? Phase::Mistake : Phase::Winning;
    return [run, state](PlayDriver& play) {
        if (dialogOnScreen(Vantor::gameText("BONUS_WIN_HEADER")))
            return true;
        nookery6::SceneGameBonus* bonus = bonusRoundOnScreen();
        if (!bonus)
            return false;
        if (state->last < 0)
            state->last = play.frames();
        if (play.frames() - state->last > kPickPatienceFrames) {
            ADD_FAILURE() << "trip " << run->trip << " (" << run->variant << "): no pick for " << kPickPatienceFrames
                          << " frames in set " << bonus->m_CurrentSet;
            Vantor::gApplication->setRunning(false);
            return false;
        }
        state->busySeen = state->busySeen || bonus->bonusBusy || bonus->itemMovesUnderWay > 0;
        // Taken picks are judged a moment after they land: the round waits
        // a few frames still before the next.
        if (!bonusAwaitsPick()) {
            state->since = -1;
            return false;
        }
        if (state->since < 0)
            state->since = play.frames();
        if (play.frames() - state->since < 8 || play.frames() - state->last < 8)
            return false;
        const std::string where = "trip " + std::to_string(run->trip) + " (" + run->variant + ") set "
            + std::to_string(bonus->m_CurrentSet) + ": ";
        auto click = [&](Vantor::Point_t<float> point) {
            play.clickAt(point.x, point.y);
            state->last = play.frames();
            state->since = -1;
        };
        const std::string family = bonus->facts().mode();
        switch (state->phase) {
        case Phase::Mistake: {
            if (!state->started) {
                state->started = true;
                state->tray = bonus->trayItems.size();
                state->subset = bonus->m_CurrentSubset;
            }
            if (family == "CALCULATING" || family == "MATCHING") {
                PickPlanner wrong(*bonus, PickPlanner::Verdict::Wrong);
                Vantor::Point_t<float> point{0.0f, 0.0f};
                if (wrong.next(point)) {
                    click(point);
                    state->busySeen = false;
                    state->judgedAt = wrong.judgedAt();
                    if (static_cast<int>(bonus->trayItems.size()) + 1 >= wrong.judgedAt())
                        state->phase = Phase::Judged;
                } else {
                    ADD_FAILURE() << where << "no wrong answer in sight";
                    state->phase = Phase::Winning;
                }
            } else if (family == "COMBINING") {
                PickPlanner right(*bonus, PickPlanner::Verdict::Right);
                Vantor::Point_t<float> point{0.0f, 0.0f};
                if (right.next(point)) {
                    click(point);
                    state->phase = Phase::PutBack;
                }
            } else {
                for (nookery6::FindableItem* item : looseJunk(*bonus)) {
                    Vantor::Point_t<float> point{0.0f, 0.0f};
                    if (!bonus->isValidPick(*item) && clickablePoint(*bonus, *item, point)) {
                        state->refused = item;
                        click(point);
                        state->phase = Phase::Undone;
                        break;
                    }
                }
                if (state->phase == Phase::Mistake) {
                    ADD_FAILURE() << where << "no junk in sight that the set refuses";
                    state->phase = Phase::Winning;
                }
            }
            return false;
        }
        case Phase::Judged:
            // The wrong answer flew back (in "MATCHING" the item that does
            // not match): the subset is still to do.
            EXPECT_TRUE(state->busySeen) << where << "the wrong answer was marked";
            if (family == "MATCHING") {
                EXPECT_EQ(static_cast<int>(bonus->trayItems.size()), state->judgedAt - 1) << where;
            } else {
                EXPECT_EQ(bonus->trayItems.size(), state->tray) << where << "the items flew back";
            }
            EXPECT_EQ(bonus->m_CurrentSubset, state->subset) << where;
            run->mistakeSeen = "flew back";
            state->phase = Phase::Winning;
            return false;
        case Phase::PutBack:
            if (bonus->trayItems.size() == state->tray + 1) {
                EXPECT_TRUE(bonus->m_PutBackButton && bonus->m_PutBackButton->isVisible()) << where;
                clickNode(play, bonus->m_PutBackButton.get());
                state->last = play.frames();
                state->since = -1;
                state->phase = Phase::Undone;
                state->refused = nullptr;
                run->mistakeSeen = "put back";
            }
            return false;
        case Phase::Undone:
            EXPECT_EQ(bonus->trayItems.size(), state->tray) << where << "the tray as before";
            if (state->refused) {
                EXPECT_FALSE(state->refused->found) << where;
                EXPECT_TRUE(state->refused->isVisible()) << where << "the refused junk stays in the drawer";
                run->mistakeSeen = "refused";
            }
            state->phase = Phase::Winning;
            return false;
        case Phase::Winning: break;
        }
        PickPlanner right(*bonus, PickPlanner::Verdict::Right);
        Vantor::Point_t<float> point{0.0f, 0.0f};
        if (right.next(point)) {
            click(point);
            return false;
        }
        // Nothing right in sight: the drawer is nudged to jumble the junk.
        auto* nudge = dynamic_cast<Vantor::Button*>(bonus->child("BUTTON_NUDGE", true));
        if (nudge && nudge->isEnabled()) {
            clickNode(play, nudge);
            state->last = play.frames();
            state->since = -1;
        }
        return false;
    };
}

// From the bonus round's introduction to the map after its win: the
// introduction closed, the drawer dragged by its rim and nudged, every set
// won (after the mistake, where asked), the win dialog's way out taken.
inline std::vector<WalkStep> bonusRoundSteps(const std::shared_ptr<BonusRun>& run)
{
    const std::string where = "trip " + std::to_string(run->trip) + "'s bonus round: ";
    auto origin = std::make_shared<float>(0.0f);
    auto completedBefore = std::make_shared<int>(0);
    return {
        {where + "its introduction",
         settled([] { return bonusRoundOnScreen() && dialogOnScreen(Vantor::gameText("BONUSMODE_HEADER")); }, 10),
         [run, where, completedBefore](PlayDriver& play) {
             nookery6::SceneGameBonus* bonus = bonusRoundOnScreen();
             EXPECT_EQ(bonus->round, run->trip) << where;
             EXPECT_FALSE(bonus->playActive) << where;
             std::string variant;
             bonus->getBonusModeType(variant);
             run->variant = variant;
             *completedBefore =
                 currentNookery6Player()->blitzLocationCompleted[static_cast<std::size_t>(run->trip - 1)];
             clickNode(play, dialogOnScreen(Vantor::gameText("BONUSMODE_HEADER"))->child("BUTTON_CENTER", true));
         }},
        {where + "the drawer dragged by its rim", settled(bonusAwaitsPick, 2),
         [origin](PlayDriver& play) {
             Vantor::GameNode* drawer = bonusRoundOnScreen()->m_Container.get();
             ASSERT_NE(drawer, nullptr);
             *origin = drawer->x();
             play.drag(drawer->x() + 10, drawer->y() + 10, drawer->x() + 40, drawer->y() + 10);
         }},
        {where + "nudged once its button is back", settled([] {
             auto* nudge = bonusRoundOnScreen()
                 ? dynamic_cast<Vantor::Button*>(bonusRoundOnScreen()->child("BUTTON_NUDGE", true))
                 : nullptr;
             return bonusAwaitsPick() && nudge && nudge->isEnabled();
         }),
         [origin, where](PlayDriver& play) {
             EXPECT_EQ(bonusRoundOnScreen()->m_Container->x(), *origin + 30.0f) << where;
             EXPECT_FALSE(bonusRoundOnScreen()->m_DrawerHeld) << where;
             EXPECT_TRUE(play.click("BUTTON_NUDGE")) << where;
         }},
        {where + "the nudge under way",
         settled([] { return bonusRoundOnScreen() && bonusRoundOnScreen()->m_Nudging; }, 1), [](PlayDriver&) {}},
        {where + "every set won", bonusSetsWon(run),
         [run, where, completedBefore](PlayDriver& play) {
             std::shared_ptr<nookery6::Nookery6Player> player = currentNookery6Player();
             EXPECT_TRUE(player->isBonusRoundCompleted(run->trip)) << where;
             EXPECT_EQ(player->blitzLocationCompleted[static_cast<std::size_t>(run->trip - 1)], *completedBefore + 1)
                 << where;
             for (int n = 1; n <= 3; ++n)
                 EXPECT_TRUE(play.findNode("CONSOLE_BONUS_CHECKMARK_" + std::to_string(n))->isVisible()) << where;
             if (run->mistake) {
                 EXPECT_NE(run->mistakeSeen, "") << where;
             }
             clickNode(play, dialogOnScreen(Vantor::gameText("BONUS_WIN_HEADER"))->child("BUTTON_CENTER", true));
         }},
    };
}

} // namespace nookery6_test
