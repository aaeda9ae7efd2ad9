#pragma once
// Walking the game's rounds under the play driver on the demo data, as a
// player does: reading each customer's bubble and clicking the items it
// asks for through the window, closing trophies, and a blitz round played
// from its window on the blitz menu to its end dialog.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/gui/Button.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/rounds/SceneGame.h"
#include "games/nookery6/rounds/SceneGameBase.h"
#include "games/nookery6/rounds/iCustomerPlaces.h"
#include "games/nookery6/screens/SceneBlitzMenu.h"
#include "games/nookery6/screens/SceneMap.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/RequestBubble.h"
#include "testing/PlayDriver.h"
#include "testing/PlayWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nookery6_test {

using testing_support::PlayDriver;
using testing_support::play_walk::clickNode;
using testing_support::play_walk::settled;
using testing_support::play_walk::WalkStep;

using nookery6::currentNookery6Player;

// The scene of that name on screen, its transition over.
inline bool sceneOnScreen(const std::string& name)
{
    Vantor::SceneManager& scenes = *Vantor::gApplication->sceneManager();
    return scenes.currentScene() && scenes.currentScene()->name() == name && !scenes.transition();
}

inline Vantor::Dialog* dialogOnScreen(const std::string& name)
{
    Vantor::Scene* current = Vantor::gApplication->sceneManager()->currentScene();
    return current ? current->getDialog(name) : nullptr;
}

// The open dialog of the current scene that has a child of that name: one
// the scene opened, or one made a child of the scene.
inline Vantor::Dialog* dialogWith(const std::string& child)
{
    Vantor::Scene* scene = Vantor::gApplication->sceneManager()->currentScene();
    if (!scene)
        return nullptr;
    for (const auto& dialog : scene->dialogs())
        if (dialog->isOpen() && dialog->child(child, true))
            return dialog.get();
    for (Vantor::GameNode* node = scene->firstChild(); node; node = node->nextSibling())
        if (auto* dialog = dynamic_cast<Vantor::Dialog*>(node);
            dialog && dialog->isOpen() && dialog->child(child, true))
            return dialog;
    return nullptr;
}

inline nookery6::SceneMap* mapOnScreen()
{
    auto* map = dynamic_cast<nookery6::SceneMap*>(Vantor::gApplication->sceneManager()->currentScene());
    return map && !Vantor::gApplication->sceneManager()->transition() ? map : nullptr;
}

// The map on screen with its entry over: the play button can be used.
inline bool mapReady()
{
    nookery6::SceneMap* map = mapOnScreen();
    auto* play = map ? dynamic_cast<Vantor::Button*>(map->child("Button_PlayGame", true)) : nullptr;
    return play && play->isVisible() && play->isEnabled() && !map->waitCursorShown();
}

// The hidden-object round on screen, active.
inline nookery6::SceneGame* playingRound()
{
    Vantor::SceneManager& scenes = *Vantor::gApplication->sceneManager();
    auto* round = dynamic_cast<nookery6::SceneGame*>(scenes.currentScene());
    return round && !scenes.transition() && round->state() == Vantor::Scene::kActive ? round : nullptr;
}

inline int customersWaiting()
{
    int count = 0;
    for (int place = 0; place < nookery6::iCustomerPlaces::kPlaces; ++place)
        count += playingRound() && playingRound()->customerBubble(place) != nullptr;
    return count;
}

// An item that a customer still waits for: not found, still shown.
inline nookery6::FindableItem* wantedItem(const nookery6::SceneGame& round)
{
    for (int place = 0; place < nookery6::iCustomerPlaces::kPlaces; ++place) {
        nookery_shared::RequestBubble* bubble = round.customerBubble(place);
        if (!bubble || bubble->pendingDeliveries() < 1)
            continue;
        for (const auto& entry : bubble->requestedItems())
            if (auto* item = dynamic_cast<nookery6::FindableItem*>(entry.get());
                item && !item->found && item->isVisible() && !item->isObsolete())
                return item;
    }
    return nullptr;
}

// Clicks, a few frames apart, the centre of an item a customer still waits
// for, as a player reading the bubbles would; ready once `done` holds.
inline std::function<bool(PlayDriver&)> findingUntil(std::function<bool(nookery6::SceneGame&)> done)
{
    auto last = std::make_shared<int>(-100);
    return [last, done](PlayDriver& play) {
        nookery6::SceneGame* round = playingRound();
        if (!round)
            return false;
        if (done(*round))
            return true;
        if (round->roundOver || round->inputPaused || !round->dialogs().empty() || play.frames() - *last < 8)
            return false;
        if (nookery6::FindableItem* item = wantedItem(*round)) {
            clickNode(play, item);
            *last = play.frames();
        }
        return false;
    };
}

// Finds to the end of the round; the last item's flight ends before its
// customer counts.
inline std::function<bool(PlayDriver&)> servedToTheEnd()
{
    return findingUntil(
        [](nookery6::SceneGame& round) { return round.roundOver && round.customersServed >= round.customerTarget; });
}

// Closes each trophy dialog as it comes; ready once the end dialog with
// that header shows.
inline std::function<bool(PlayDriver&)> trophiesUntil(const std::string& headerKey)
{
    auto last = std::make_shared<int>(0);
    return [=](PlayDriver& play) {
        if (dialogOnScreen(Vantor::gameText(headerKey)))
            return true;
        Vantor::Dialog* trophy = dialogWith("TROPHY_NAME");
        if (trophy && play.frames() - *last > 40) {
            clickNode(play, trophy->child("BUTTON_CENTER", true));
            *last = play.frames();
        }
        return false;
    };
}

// Clicks the centre button of the open message dialog (a tutorial or a
// trophy).
inline WalkStep answerMessage(const std::string& what, const std::string& child)
{
    return {what, settled([=] { return dialogWith(child) != nullptr; }),
            [=](PlayDriver& play) { clickNode(play, dialogWith(child)->child("BUTTON_CENTER", true)); }};
}

// A blitz round of a location and what it came to.
struct BlitzRun {
    int location = 0;
    // Whether its time is to be the location's best.
    bool record = true;
    // Frames the player looks on before the first find.
    int idleFrames = 0;
    int groups = 0;
    int timeMs = 0;
};

// From the blitz menu on screen, its tutorial answered: the location's
// window clicked, every group of the round served through the window, the
// trophies closed and the end dialog's button clicked. The round's time is
// then in `run`.
inline std::vector<WalkStep> blitzRoundSteps(const std::shared_ptr<BlitzRun>& run)
{
    const std::string where = "location " + std::to_string(run->location) + "'s blitz: ";
    const std::string endHeader = run->record ? "ROUND_WIN_BLITZ_BEST_HEADER" : "ROUND_WIN_BLITZ_HEADER";
    return {
        {where + "its window",
         settled(
             [] {
                 return sceneOnScreen("SCENE_BLITZ")
                     && dynamic_cast<nookery6::SceneBlitzMenu*>(Vantor::gApplication->sceneManager()->currentScene())
                     && !dialogWith("BUTTON_CENTER");
             },
             10),
         [run](PlayDriver& play) {
             auto* menu = dynamic_cast<nookery6::SceneBlitzMenu*>(Vantor::gApplication->sceneManager()->currentScene());
             const auto* window =
                 std::find(nookery6::blitzGridOrder.begin(), nookery6::blitzGridOrder.end(), run->location);
             ASSERT_NE(window, nookery6::blitzGridOrder.end());
             Vantor::Button* button =
                 menu->buttons()[static_cast<std::size_t>(window - nookery6::blitzGridOrder.begin())].get();
             EXPECT_TRUE(button->isEnabled());
             clickNode(play, button);
         }},
        {where + "the clock counts up; every group is a customer",
         settled([] { return playingRound() && !playingRound()->inputPaused && playingRound()->dialogs().empty(); },
                 5 + run->idleFrames),
         [run, where](PlayDriver&) {
             nookery6::SceneGame* round = playingRound();
             EXPECT_EQ(round->mode, nookery6::SceneGameBase::kBlitzMode) << where;
             EXPECT_EQ(round->roundLocation(), run->location) << where;
             run->groups = static_cast<int>(round->itemGroups.size());
             EXPECT_EQ(round->customerTarget, run->groups) << where;
             EXPECT_GE(run->groups, 15) << where;
         }},
        {where + "every group served", servedToTheEnd(),
         [run, where](PlayDriver&) {
             EXPECT_EQ(playingRound()->customersServed, run->groups) << where;
             EXPECT_TRUE(playingRound()->itemGroups.empty()) << where;
             run->timeMs = playingRound()->clock;
             EXPECT_GT(run->timeMs, 0) << where;
         }},
        {where + (run->record ? "a record" : "no record"), trophiesUntil(endHeader),
         [run, where, endHeader](PlayDriver& play) {
             const int best = currentNookery6Player()->blitzBestTime[static_cast<std::size_t>(run->location - 1)];
             if (run->record)
                 EXPECT_EQ(best, run->timeMs) << where;
             else
                 EXPECT_LT(best, run->timeMs) << where;
             clickNode(play, dialogOnScreen(Vantor::gameText(endHeader))->child("BUTTON_CENTER", true));
         }},
    };
}

} // namespace nookery6_test
