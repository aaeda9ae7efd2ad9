#pragma once
// The global view of a best-time screen walked as a player does, the same in
// both games: the loopback server stands in for the score server and
// answers a first page with the player's own place among others, while the
// page after it stalls.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/OnlineHighscoreRange.h"
#include "engine/gui/Button.h"
#include "engine/gui/Dialog.h"
#include "engine/gui/Label.h"
#include "games/nookery_shared/BestTimesList.h"
#include "testing/HttpTestServer.h"
#include "testing/PlayDriver.h"
#include "testing/PlayWalk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace best_times_walk {

using testing_support::PlayDriver;
using testing_support::play_walk::WalkStep;

// How long the loopback server keeps the second page back.
constexpr int kStalledPageMs = 4000;

inline std::string text(const Vantor::Label* label) { return label ? label->text().str() : "?"; }

inline void clickChild(PlayDriver& play, Vantor::GameNode* parent, const std::string& name)
{
    Vantor::GameNode* node = parent ? parent->child(name, true) : nullptr;
    ASSERT_NE(node, nullptr) << name;
    testing_support::play_walk::clickNode(play, node);
}

// What the walk needs of one game.
struct GlobalListGame {
    // The list of the best-time screen on screen; null elsewhere.
    std::function<nookery_shared::BestTimesList*()> list;
    // The open dialog of the current scene that holds a child of that name.
    std::function<Vantor::Dialog*(const std::string&)> dialogWith;
    // The game's setting "shareonline".
    std::function<bool()> sharing;
    // Whether the player's own row (place 2 of the first page, row 1)
    // stands out.
    std::function<bool()> ownRowStandsOut;
    // The local list's first name, which the late page leaves alone.
    std::string firstLocalName;
};

// From the player's first press of the global switch: the question left
// unchecked, the global list without sharing (no name, no uid asked), back
// to local and asked again, the question checked, the global list named,
// the second page stalled and the view switched back to local before it
// came. `then` is the game's next move.
inline std::vector<WalkStep> globalListSteps(testing_support::HttpTestServer& server, GlobalListGame game,
                                             std::function<void(PlayDriver&)> then)
{
    using testing_support::play_walk::after;
    using testing_support::play_walk::awaiting;
    using testing_support::play_walk::settled;
    auto stalledSince = std::make_shared<std::chrono::steady_clock::time_point>();
    // The second page's request, which the local view drops.
    auto latePage = std::make_shared<std::shared_ptr<Vantor::OnlineHighscoreTask>>();
    // The global page and the count taken, the question gone.
    auto pageShown = [game] {
        nookery_shared::BestTimesList* list = game.list();
        return list && list->global && !list->pageRequested() && !list->countRequested()
            && !list->messageLabel()->isVisible() && !game.dialogWith("SWITCH_SHARE_BEST_TIMES");
    };
    auto question = [game] { return game.dialogWith("SWITCH_SHARE_BEST_TIMES") != nullptr; };
    return {
        {"the question, left unchecked", settled(question),
         [game](PlayDriver& play) {
             EXPECT_FALSE(game.list()->global) << "the list stays local until the answer";
             clickChild(play, game.dialogWith("SWITCH_SHARE_BEST_TIMES"), "BUTTON_CENTER");
         }},
        {"the global list without sharing", awaiting(settled(pageShown)),
         [game, &server](PlayDriver& play) {
             nookery_shared::BestTimesList* list = game.list();
             EXPECT_FALSE(game.sharing());
             EXPECT_EQ(text(list->rankLabel(0)), "1.");
             EXPECT_EQ(text(list->nameLabel(1)), "Ann");
             EXPECT_EQ(text(list->timeLabel(1)), "1:01");
             for (const auto& request : server.requests()) {
                 EXPECT_FALSE(request.hasParameter("name")) << request.query;
                 EXPECT_FALSE(request.hasParameter("uid")) << request.query;
             }
             EXPECT_TRUE(play.click("BUTTON_LOCAL"));
         }},
        {"asked again", settled([game] { return game.list() && !game.list()->global; }, 10),
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_GLOBAL")); }},
        {"the question, checked", settled(question),
         [game](PlayDriver& play) {
             Vantor::Dialog* dialog = game.dialogWith("SWITCH_SHARE_BEST_TIMES");
             clickChild(play, dialog, "SWITCH_SHARE_BEST_TIMES");
             clickChild(play, dialog, "BUTTON_CENTER");
         }},
        {"the global list, shared", awaiting(settled(pageShown)),
         [game, &server, stalledSince](PlayDriver& play) {
             EXPECT_TRUE(game.sharing());
             bool named = false;
             for (const auto& request : server.requests())
                 named = named || (request.hasParameter("name") && request.parameters().at("name") == "Ann");
             EXPECT_TRUE(named) << "the count names the player once the player agreed";
             EXPECT_TRUE(game.ownRowStandsOut()) << "the own row";
             EXPECT_TRUE(game.list()->scrollDownButton()->isEnabled()) << "14 places: a second page";
             testing_support::play_walk::clickNode(play, game.list()->scrollDownButton());
             *stalledSince = std::chrono::steady_clock::now();
         }},
        {"a stalled page", after(20),
         [game, stalledSince, latePage](PlayDriver& play) {
             EXPECT_LT(std::chrono::steady_clock::now() - *stalledSince,
                       std::chrono::milliseconds(kStalledPageMs - 1000))
                 << "the frames go on while the page is on its way";
             nookery_shared::BestTimesList* list = game.list();
             EXPECT_TRUE(list->pageRequested());
             EXPECT_TRUE(list->messageLabel()->isVisible());
             EXPECT_EQ(text(list->messageLabel()), Vantor::gameText("ONLINE_UPDATING"));
             for (const auto& request : Vantor::gApplication->highScoreManager()->requests())
                 if (std::dynamic_pointer_cast<Vantor::OnlineHighscoreRange>(request) && !request->isFinished())
                     *latePage = request;
             EXPECT_NE(*latePage, nullptr) << "the second page on its way";
             EXPECT_TRUE(play.click("BUTTON_LOCAL"));
         }},
        // The server stalls in real time; a frame after the page came, the
        // local list is still there.
        {"the late page arrived",
         awaiting(settled([latePage] { return *latePage && (*latePage)->isFinished(); }, 2)),
         [game, then](PlayDriver& play) {
             nookery_shared::BestTimesList* list = game.list();
             EXPECT_FALSE(list->global);
             EXPECT_EQ(text(list->nameLabel(0)), game.firstLocalName) << "the late page changes nothing";
             EXPECT_FALSE(list->messageLabel()->isVisible());
             then(play);
         }},
    };
}

} // namespace best_times_walk
