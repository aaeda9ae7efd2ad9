#pragma once
// A bonus game played as a player plays it: entered from the attic's
// console, its pairs joined through the window's events, won, and the win
// dialog closed.
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/rounds/BonusItemPair.h"
#include "games/nookery5/rounds/SceneGameBonus.h"
#include "games/nookery5/tests/PlayWalkSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace nookery5_walk {

inline nookery5::SceneGameBonus* bonus() { return dynamic_cast<nookery5::SceneGameBonus*>(current()); }

// The message dialog with that header, as the round's dialogs are made.
inline nookery5::DialogMedium* mediumOnScreen(const std::string& headerKey)
{
    return dynamic_cast<nookery5::DialogMedium*>(messageOnScreen(headerKey));
}

inline Vantor::Point_t<float> centreOf(Vantor::GameNode& node)
{
    const Vantor::BoundsRect bounds = node.worldBounds(false);
    return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
}

// Plays the bonus game on screen as a player would, through the window's
// events: each open pair's halves clicked in turn (BUILD and MOVE carry
// the first half onto the second; the first such pair is dragged), a few
// frames apart and only while the game takes clicks. Done once the game is
// won.
class PairPlayer {
public:
    bool operator()(PlayDriver& play)
    {
        nookery5::SceneGameBonus* game = bonus();
        if (!game || game->roundOver)
            return game && game->roundOver;
        if (m_wait > 0 || !game->clicksAccepted || game->roundPaused) {
            m_wait = std::max(0, m_wait - 1);
            return false;
        }
        nookery5::BonusItemPair* pair = nullptr;
        for (const auto& each : game->pairs)
            if (!each->done) {
                pair = each.get();
                break;
            }
        if (!pair)
            return false;
        m_wait = 3;
        const bool carried = game->mode == 1 || game->mode == 4;
        if (carried && m_mayDrag && m_second == nullptr) {
            m_mayDrag = false;
            const Vantor::Point_t<float> from = centreOf(*pair->firstHalf);
            const Vantor::Point_t<float> to = centreOf(*pair->secondHalf);
            play.drag(from.x, from.y, to.x, to.y);
            ++dragged;
            return false;
        }
        if (m_second != pair) {
            const Vantor::Point_t<float> at = centreOf(*pair->firstHalf);
            play.clickAt(at.x, at.y);
            m_second = pair;
        } else {
            const Vantor::Point_t<float> at = centreOf(*pair->secondHalf);
            play.clickAt(at.x, at.y);
            m_second = nullptr;
        }
        return false;
    }

    int dragged = 0;

private:
    nookery5::BonusItemPair* m_second = nullptr;
    bool m_mayDrag = true;
    int m_wait = 0;
};

// The steps from the attic into game `mode` of the bonus location `code`:
// the console's bonus button, the title card, the instructions' Play.
inline std::vector<WalkStep> enterGame(int mode, const std::string& code = "COR")
{
    std::vector<WalkStep> steps = startBonusGame(code);
    steps.push_back({"the instructions of game " + std::to_string(mode),
                     settled([] { return bonus() && mediumOnScreen("BONUS_ROUND_HEADER"); }),
                     [=](PlayDriver& play) {
                         EXPECT_EQ(bonus()->mode, mode);
                         EXPECT_EQ(bonus()->clockMs, 180000);
                         EXPECT_FALSE(bonus()->clicksAccepted);
                         clickNode(play, mediumOnScreen("BONUS_ROUND_HEADER")->centerButton());
                     }});
    return steps;
}

// Plays the game to its win dialog and takes the way back to the attic,
// where the bonus game of container `nextDue` waits when it is given.
inline std::vector<WalkStep> winGame(int mode, int nextDue = 0)
{
    auto player = std::make_shared<PairPlayer>();
    return {
        {"game " + std::to_string(mode) + " played", [player](PlayDriver& play) { return (*player)(play); },
         [=](PlayDriver&) {
             EXPECT_EQ(player->dragged, mode == 1 || mode == 4 ? 1 : 0);
             EXPECT_TRUE(bonus()->allPairsDone());
         }},
        {"the win dialog of game " + std::to_string(mode),
         settled([] { return mediumOnScreen("BONUS_WIN_HEADER"); }),
         [=](PlayDriver& play) {
             EXPECT_EQ(bonus()->endCount, 1);
             EXPECT_EQ(bonus()->doneCount, bonus()->goalCount);
             EXPECT_EQ(mediumOnScreen("BONUS_LOSE_HEADER"), nullptr);
             EXPECT_NE(mediumOnScreen("BONUS_WIN_HEADER")->picture(), nullptr) << "the prize";
             if (nextDue > 0)
                 bonusDue(*nookery5::currentPlayer(), nextDue);
             clickNode(play, mediumOnScreen("BONUS_WIN_HEADER")->centerButton());
         }},
    };
}

} // namespace nookery5_walk
