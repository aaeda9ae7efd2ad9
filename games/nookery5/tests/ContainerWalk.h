#pragma once
// One container of the story played from the attic as a player plays it:
// the key carried to it, its four keepsakes' rounds started from the
// console and served from their locations' tables, each keepsake flown
// once, the container completed, its bonus game won, and the attic again
// with the next container current. The steps read the container's
// keepsake ids from the game's texts, so that any container 1-15 plays and
// the containers' walks follow one another; they are made once the game
// runs.
#include "games/nookery5/attic/AtticProgress.h"
#include "games/nookery5/tests/BonusWalk.h"
#include "games/nookery5/tests/PlayWalkSupport.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace nookery5_walk {

// How a round ends: by the number of customers served before the clock
// runs out.
enum class Finish { Gold, Silver, Bronze, Lost };

// What a finish takes and shows: the customers served (fewer than the
// round's fifteen leave the clock to run out), the result dialog's header
// and the button that leads back to the attic, and the console's star
// frame for the keepsake (-1: none earned).
struct FinishRule {
    int served;
    const char* header;
    const char* toTheAttic;
    int star;
};

inline const FinishRule& ruleOf(Finish finish)
{
    static const std::array<FinishRule, 4> rules{{
        {15, "ROUND_WIN_GOLD_HEADER", "BUTTON_CENTER", 2},
        {13, "ROUND_WIN_SILVER_HEADER", "BUTTON_RIGHT", 1},
        {10, "ROUND_WIN_BRONZE_HEADER", "BUTTON_RIGHT", 0},
        {0, "ROUND_LOSE_HEADER", "BUTTON_RIGHT", -1},
    }};
    return rules[static_cast<std::size_t>(finish)];
}

// How a container is played: the finish of each of its four rounds in the
// order of its slots, and the slot (1-4) whose round is lost once before
// it is played for its finish (0: none).
struct ContainerPlay {
    std::array<Finish, 4> finishes{Finish::Gold, Finish::Gold, Finish::Gold, Finish::Gold};
    int lostFirst = 0;
};

// The keepsake id of entry `entry` (1-5) of container `container`, read as
// the attic reads it.
inline nookery5::KeepsakeRef entryOf(int container, int entry)
{
    const auto id = nookery5::readKeepsakeId(Vantor::gameText(std::to_string(container) + "_" + std::to_string(entry)));
    EXPECT_TRUE(id.has_value()) << container << "_" << entry;
    return id.value_or(nookery5::KeepsakeRef{});
}

// The dialogs a round opens before its play: the first round's tutorial
// and the tools' tutorials shown at a location's first round.
inline Vantor::Dialog* roundTutorialOnScreen()
{
    if (Vantor::Dialog* first = tutorialOnScreen())
        return first;
    for (const char* name :
         {"DIALOG_MEDIUM_HINTS", "DIALOG_MEDIUM_THERM", "DIALOG_MEDIUM_CAMERA", "DIALOG_MEDIUM_CANSPHOTOS"})
        if (Vantor::Dialog* tool = dialogOnScreen(name))
            return tool;
    return nullptr;
}

// A player's progress made in the running game: containers 1 to `done`
// played to gold with their bonus games won; the next one current, still
// closed.
inline void containersDone(nookery5::Nookery5Player& player, int done)
{
    bonusDue(player, done);
    player.setBonusRoundCompleted(done, true);
    player.currentContainer = done + 1;
}

// The fifteenth container is the story's last: the closing game follows.
constexpr int kLastStoryContainer = 15;

// The walk of one container (1-15). rounds() ends once the console offers
// the container's bonus game; bonus() starts there and ends in the attic
// with the next container current, or for the last container once its win
// dialog is answered. Every step also counts the keepsakes' flights, and
// each round back in the attic checks that its keepsake flew once (none
// for a lost round).
class ContainerWalk {
public:
    explicit ContainerWalk(int container, ContainerPlay play = {}) : m_container(container), m_play(play)
    {
        for (int entry = 1; entry <= 4; ++entry) {
            m_entries[static_cast<std::size_t>(entry - 1)] = entryOf(container, entry);
            const nookery5::KeepsakeRef& ref = m_entries[static_cast<std::size_t>(entry - 1)];
            m_cribs[static_cast<std::size_t>(entry - 1)] = std::make_shared<RoundCrib>(ref.location, ref.code);
        }
    }

    std::vector<WalkStep> rounds() const
    {
        std::vector<WalkStep> steps;
        for (int slot = 1; slot <= 4; ++slot) {
            if (m_play.lostFirst == slot)
                append(steps, round(slot, Finish::Lost));
            append(steps, round(slot, m_play.finishes[static_cast<std::size_t>(slot - 1)]));
        }
        return observed(std::move(steps));
    }

    std::vector<WalkStep> bonus() const
    {
        const nookery5::KeepsakeRef game = entryOf(m_container, 5);
        std::vector<WalkStep> steps = enterGame(game.round, game.code);
        append(steps, winGame(game.round));
        const int container = m_container;
        // The last story container's win leads to the closing pictures
        // (StoryEndWalk.h), not back to the attic.
        if (container == kLastStoryContainer)
            return observed(std::move(steps));
        auto tally = m_tally;
        steps.push_back({"container " + std::to_string(container + 1) + " current in the attic", settled([=] {
                             return attic() && attic()->consoleReady()
                                 && nookery5::currentPlayer()->currentContainer == container + 1;
                         }),
                         [=](PlayDriver&) {
                             EXPECT_TRUE(nookery5::currentPlayer()->isBonusRoundCompleted(container));
                             EXPECT_EQ(tally->flights, 4) << "no keepsake flies again";
                         }});
        return observed(std::move(steps));
    }

    std::vector<WalkStep> steps() const
    {
        std::vector<WalkStep> all = rounds();
        append(all, bonus());
        return all;
    }

private:
    // The keepsakes flown since the walk began.
    struct Tally {
        int flights = 0;
        bool flying = false;
        int won = 0;
    };

    // The steps with each frame's look at the flying keepsake before their
    // own condition.
    std::vector<WalkStep> observed(std::vector<WalkStep> steps) const
    {
        auto tally = m_tally;
        for (WalkStep& step : steps)
            step.ready = [tally, ready = std::move(step.ready)](PlayDriver& play) {
                nookery5::SceneAttic* shown = attic();
                const bool now = shown && shown->flyingKeepsake() && shown->flyingKeepsake()->isVisible();
                tally->flights += now && !tally->flying;
                tally->flying = now;
                return ready(play);
            };
        return steps;
    }

    // The round of the slot played from the console to that finish, and
    // the attic after it.
    std::vector<WalkStep> round(int slot, Finish finish) const
    {
        const nookery5::KeepsakeRef& ref = m_entries[static_cast<std::size_t>(slot - 1)];
        const std::shared_ptr<RoundCrib> crib = m_cribs[static_cast<std::size_t>(slot - 1)];
        const FinishRule rule = ruleOf(finish);
        const std::string what = ref.code + "_" + std::to_string(ref.round);
        const bool lastWin = slot == 4 && finish != Finish::Lost;
        auto tally = m_tally;
        auto trophies = std::make_shared<std::vector<std::string>>();
        auto served = serveCustomers(*crib, rule.served);
        // Fewer customers than all: the player waits for the clock to run out.
        const auto clockOutUnlessAllServed = [rule](PlayDriver&) {
            if (rule.served < 15)
                itemRound()->clockMs = 1500;
        };
        std::vector<WalkStep> steps = startRoundBy(ref.code, ref.round);
        steps.push_back({what + ": its tutorials read; playing", playingAfterTutorials(), [=](PlayDriver& play) {
                             EXPECT_EQ(itemRound()->round, ref.round);
                             if (rule.served == 0)
                                 clockOutUnlessAllServed(play);
                         }});
        if (rule.served > 0)
            steps.push_back({what + ": " + std::to_string(rule.served) + " served",
                             [crib, served](PlayDriver& play) { return served(play); }, clockOutUnlessAllServed});
        append(steps,
               {
                   {what + ": " + rule.header, trophiesUntil(rule.header, trophies),
                    [=](PlayDriver& play) {
                        EXPECT_EQ(itemRound()->doneCount, rule.served);
                        clickIn(play, messageOnScreen(rule.header), rule.toTheAttic);
                    }},
                   {what + ": the attic, the keepsake flown", consoleOffers(lastWin),
                    [=](PlayDriver&) {
                        tally->won += finish != Finish::Lost;
                        EXPECT_EQ(tally->flights, tally->won) << what << ": one flight for each keepsake won";
                        EXPECT_EQ(nookery5::keepsakeScore(*nookery5::currentPlayer(), what), rule.served);
                        if (rule.star >= 0) {
                            EXPECT_EQ(attic()->slotStar(slot - 1)->currentFrame(), rule.star) << what;
                        }
                    }},
               });
        return steps;
    }

    // Ready once the round takes clicks, its tutorials clicked away as a
    // player reads them.
    static std::function<bool(PlayDriver&)> playingAfterTutorials()
    {
        auto lastClick = std::make_shared<int>(-1000);
        return [=](PlayDriver& play) {
            if (Vantor::Dialog* tutorial = roundTutorialOnScreen(); tutorial && tutorial->isOpen()) {
                if (play.frames() - *lastClick > 40) {
                    clickIn(play, tutorial, "BUTTON_CENTER");
                    *lastClick = play.frames();
                }
                return false;
            }
            nookery5::SceneGame* game = itemRound();
            return game && game->clicksAccepted && !game->roundPaused && play.frames() - *lastClick > 40;
        };
    }

    int m_container;
    ContainerPlay m_play;
    std::array<nookery5::KeepsakeRef, 4> m_entries;
    std::array<std::shared_ptr<RoundCrib>, 4> m_cribs;
    std::shared_ptr<Tally> m_tally = std::make_shared<Tally>();
};

// The whole container's walk, from the attic with it current to the attic
// with the next one current.
inline std::vector<WalkStep> containerSteps(int container, ContainerPlay play = {})
{
    return ContainerWalk(container, play).steps();
}

} // namespace nookery5_walk
