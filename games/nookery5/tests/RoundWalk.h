#pragma once
// Playing a Nookery5 round under the play driver as a player reading the
// customers' bubbles would: the centre of an item a customer still waits
// for is clicked, a few frames apart, through the window's event path.
#include "engine/scenes/SceneManager.h"
#include "games/nookery5/rounds/FindableItem.h"
#include "games/nookery5/rounds/SceneGame.h"
#include "games/nookery_shared/RequestBubble.h"
#include "testing/PlayWalk.h"

#include <functional>
#include <memory>

namespace nookery5_test {

// The round on screen, entered and active; null during a transition.
inline nookery5::SceneGame* playingRound()
{
    Vantor::SceneManager& scenes = *Vantor::gApplication->sceneManager();
    auto* round = dynamic_cast<nookery5::SceneGame*>(scenes.currentScene());
    return round && !scenes.transition() && round->state() == Vantor::Scene::kActive ? round : nullptr;
}

// An item that a customer still waits for: not found, still shown.
inline nookery5::FindableItem* wantedItem(const nookery5::SceneGame& round)
{
    for (const auto& bubble : round.bubbles) {
        if (!bubble || bubble->pendingDeliveries() < 1)
            continue;
        for (const auto& entry : bubble->requestedItems())
            if (auto* item = dynamic_cast<nookery5::FindableItem*>(entry.get());
                item && !item->found && item->isVisible() && !item->isObsolete())
                return item;
    }
    return nullptr;
}

// Serves every customer; ready once the last one is served.
inline std::function<bool(testing_support::PlayDriver&)> servedToTheEnd()
{
    auto last = std::make_shared<int>(-100);
    return [last](testing_support::PlayDriver& play) {
        nookery5::SceneGame* round = playingRound();
        if (!round)
            return false;
        if (round->roundOver || (round->goalCount > 0 && round->doneCount >= round->goalCount))
            return true;
        if (round->roundPaused || !round->clicksAccepted || play.frames() - *last < 8)
            return false;
        if (nookery5::FindableItem* item = wantedItem(*round)) {
            testing_support::play_walk::clickNode(play, item);
            *last = play.frames();
        }
        return false;
    };
}

} // namespace nookery5_test
