#pragma once
// What Nookery5's play walks share: the screens and dialogs as a player
// sees them, the way from a new player to the attic, and the round played
// from its location's table as a player reading the bubbles would.
#include "engine/frame/data/BasicProperties.h"
#include "engine/gui/Label.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/rounds/FindableItem.h"
#include "games/nookery5/rounds/SceneGame.h"
#include "games/nookery5/screens/SceneBlitzMenu.h"
#include "games/nookery5/screens/SceneTransitionTitle.h"
#include "games/nookery5/screens/SceneVignette.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/RequestBubble.h"
#include "testing/PlayDriver.h"
#include "testing/PlayWalk.h"
#include "tools/larderart/RoundTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace nookery5_walk {

using testing_support::PlayDriver;
using namespace testing_support::play_walk;

inline std::string currentName()
{
    std::shared_ptr<nookery5::Nookery5Player> player = nookery5::currentPlayer();
    return player ? player->name().str() : std::string();
}

inline Vantor::Scene* current() { return Vantor::gApplication->sceneManager()->currentScene(); }

inline Vantor::Dialog* dialogOnScreen(const std::string& name)
{
    return current() ? current()->getDialog(name) : nullptr;
}

// A message dialog with a header is named after its header's text.
inline Vantor::Dialog* messageOnScreen(const std::string& headerKey)
{
    return dialogOnScreen(Vantor::gameText(headerKey));
}

inline Vantor::Dialog* tutorialOnScreen() { return messageOnScreen("HOW_TO_PLAY_HEADER"); }

// The open dialog of the current scene that has a child of that name.
inline Vantor::Dialog* dialogWith(const std::string& child)
{
    if (!current())
        return nullptr;
    for (const auto& dialog : current()->dialogs())
        if (dialog->isOpen() && dialog->child(child, true))
            return dialog.get();
    return nullptr;
}

inline void clickIn(PlayDriver& play, Vantor::Dialog* dialog, const char* child)
{
    ASSERT_NE(dialog, nullptr) << child;
    Vantor::GameNode* node = dialog->child(child, true);
    ASSERT_NE(node, nullptr) << child;
    clickNode(play, node);
}

// The round on screen: any round, and the hidden-object round.
inline nookery5::SceneGameBase* round() { return dynamic_cast<nookery5::SceneGameBase*>(current()); }
inline nookery5::SceneGame* itemRound() { return dynamic_cast<nookery5::SceneGame*>(current()); }

inline bool sceneReady(PlayDriver& play, const char* name)
{
    return play.currentScene() == name && !Vantor::gApplication->sceneManager()->transition();
}

inline nookery5::SceneTransitionTitle* titleCard()
{
    return dynamic_cast<nookery5::SceneTransitionTitle*>(Vantor::gApplication->sceneManager()->transition());
}

// The vignette on screen whose continue button leads on with that action.
inline std::function<bool(PlayDriver&)> vignetteContinuingAs(const std::string& action)
{
    return settled([=] {
        auto* vignette = dynamic_cast<nookery5::SceneVignette*>(current());
        return vignette && vignette->continueButton() && vignette->continueButton()->name() == action;
    });
}

inline void clickVignetteContinue(PlayDriver& play)
{
    clickNode(play, dynamic_cast<nookery5::SceneVignette*>(current())->continueButton());
}

// A new player named on the main menu of a fresh start.
inline std::vector<WalkStep> newPlayer(const std::string& name)
{
    return {
        {"the name dialog on the main menu",
         [](PlayDriver& play) { return sceneReady(play, "SCENE_SELECTION") && dialogOnScreen("DIALOG_NEWPLAYER"); },
         [](PlayDriver&) {}},
        {name + " typed", after(30), [=](PlayDriver& play) { typeName(play, name); }},
        {name + " made", settled([=] { return currentName() == name && !dialogOnScreen("DIALOG_NEWPLAYER"); }),
         [](PlayDriver&) {}},
    };
}

// From the main menu through the opening pictures to the attic.
inline std::vector<WalkStep> toTheAttic()
{
    return {
        {"Play", [](PlayDriver& play) { return sceneReady(play, "SCENE_SELECTION"); },
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_ATTIC")); }},
        {"the first picture", vignetteContinuingAs("Show_Opening_Vignette_2"), clickVignetteContinue},
        {"the second picture", vignetteContinuingAs("Show_Opening_Vignette_3"), clickVignetteContinue},
        {"the third picture", vignetteContinuingAs("Show_Attic"), clickVignetteContinue},
        {"the attic", [](PlayDriver& play) { return sceneReady(play, "SCENE_ATTIC"); }, [](PlayDriver&) {}},
    };
}

// A round started by the button of the current screen, behind its title
// card: the card is clicked away, and the step is ready on the round.
inline std::vector<WalkStep> startRoundBy(const std::string& code, int roundNumber)
{
    const std::string what = code + " " + std::to_string(roundNumber);
    return {
        {"the attic starts " + what,
         settled([] { return !Vantor::gApplication->sceneManager()->transition() && nookery5::SceneAttic::current(); },
                 10),
         [=](PlayDriver&) {
             EXPECT_TRUE(nookery5::SceneAttic::startRound(code, roundNumber, nookery5::SceneAttic::kStoryMode)) << what;
         }},
        {"the title card of " + code, [](PlayDriver&) { return titleCard() != nullptr; },
         [](PlayDriver& play) { play.clickAt(400, 300); }},
        {"the round " + code, [=](PlayDriver& play) { return sceneReady(play, code.c_str()) && round() != nullptr; },
         [](PlayDriver&) {}},
    };
}

// A blitz round started from window `slot` of the blitz menu on screen,
// behind its title card; the menu's own tutorial, shown on a player's first
// visit, is closed first when `menuTutorial` is set.
inline std::vector<WalkStep> startBlitzFromWindow(std::size_t slot, const std::string& code, bool menuTutorial)
{
    std::vector<WalkStep> steps;
    if (menuTutorial)
        steps.push_back(
            {"the blitz menu's tutorial", settled([] {
                 return dynamic_cast<nookery5::SceneBlitzMenu*>(current())
                     && messageOnScreen("BLITZ_MENU_TUTORIAL_HEADER");
             }),
             [](PlayDriver& play) { clickIn(play, messageOnScreen("BLITZ_MENU_TUTORIAL_HEADER"), "BUTTON_CENTER"); }});
    steps.push_back({"the blitz window of " + code,
                     settled(
                         [] {
                             return dynamic_cast<nookery5::SceneBlitzMenu*>(current())
                                 && !messageOnScreen("BLITZ_MENU_TUTORIAL_HEADER");
                         },
                         10),
                     [slot](PlayDriver& play) {
                         auto* menu = dynamic_cast<nookery5::SceneBlitzMenu*>(current());
                         ASSERT_LT(slot, menu->levelButtons().size());
                         clickNode(play, menu->levelButtons()[slot].get());
                     }});
    steps.push_back({"the title card of " + code, [](PlayDriver&) { return titleCard() != nullptr; },
                     [](PlayDriver& play) { play.clickAt(400, 300); }});
    steps.push_back({"the round " + code,
                     [=](PlayDriver& play) { return sceneReady(play, code.c_str()) && round() != nullptr; },
                     [](PlayDriver&) {}});
    return steps;
}

// A location's round table (data/nookery5/rounds) as the player's crib:
// each group's name and plural as its bubble shows them, and where its
// nodes lie.
class RoundCrib {
public:
    RoundCrib(int location, const std::string& code)
    {
        const std::string path =
            std::string(NOOKERY5_ROUND_TABLES) + "/" + std::to_string(location) + "_" + code + ".tsv";
        std::ifstream in(path);
        m_table = larderart::RoundTable::read(in, location, path, larderart::TableForm::Grouped);
        for (const auto& [group, text] : m_table.groupTexts()) {
            const std::size_t bang = text.find('!');
            const std::size_t at = text.find('@');
            m_names.push_back({group, text.substr(0, std::min(bang, at)),
                               bang == std::string::npos ? std::string() : text.substr(bang + 1, at - bang - 1)});
        }
    }

    // The group a bubble's label asks for: its name for one item, the count
    // and the plural for more ("2 Glasses"); -1 for a label of no group.
    int groupOfLabel(const std::string& label) const
    {
        const std::size_t space = label.find(' ');
        const bool counted = space != std::string::npos && space > 0 && label.find_first_not_of("0123456789") == space;
        for (const Name& name : m_names)
            if (label == name.singular || (counted && label.substr(space + 1) == name.plural))
                return name.group;
        return -1;
    }

    const larderart::RoundItem* row(const std::string& node) const
    {
        for (const larderart::RoundItem& item : m_table.items())
            if (item.node == node)
                return &item;
        return nullptr;
    }

    std::vector<const larderart::RoundItem*> nodesOf(int group) const
    {
        std::vector<const larderart::RoundItem*> nodes;
        for (const larderart::RoundItem& item : m_table.items())
            if (item.group == group)
                nodes.push_back(&item);
        return nodes;
    }

    int groupCount() const { return static_cast<int>(m_names.size()); }

    // The centre of the group's first node that is still in the scene,
    // shown and not found; null when there is none.
    const larderart::RoundItem* unfoundNodeOf(PlayDriver& play, int group) const
    {
        for (const larderart::RoundItem* item : nodesOf(group)) {
            auto* node = dynamic_cast<nookery5::FindableItem*>(play.findNode(item->node));
            if (node && !node->found && node->isVisible() && !node->isObsolete())
                return item;
        }
        return nullptr;
    }

    void clickCentre(PlayDriver& play, const std::string& node) const
    {
        const larderart::RoundItem* item = row(node);
        ASSERT_NE(item, nullptr) << node;
        play.clickAt(static_cast<float>(item->x), static_cast<float>(item->y));
    }

private:
    struct Name {
        int group;
        std::string singular;
        std::string plural;
    };
    larderart::RoundTable m_table;
    std::vector<Name> m_names;
};

// Serves customers as a player would: every `pace` frames the first
// customer still waiting for clicks is read from its bubble's label, and the
// centre of an unfound node of that group (from the crib) is clicked through
// the window. Customers are served one after another, and no click is made
// once `customers` are served or complete and on their way; ready once
// that many are served. The groups read go to `groupsRead` when given.
inline std::function<bool(PlayDriver&)>
serveCustomers(const RoundCrib& crib, int customers, std::shared_ptr<std::set<int>> groupsRead = nullptr, int pace = 6)
{
    auto last = std::make_shared<int>(-1000);
    return [=, &crib](PlayDriver& play) {
        nookery5::SceneGame* game = itemRound();
        if (!game || Vantor::gApplication->sceneManager()->transition())
            return false;
        if (game->doneCount >= customers)
            return true;
        if (game->roundPaused || !game->clicksAccepted || game->penalty.penaltyLock || play.frames() - *last < pace)
            return false;
        int onTheirWay = 0;
        nookery_shared::RequestBubble* waiting = nullptr;
        for (const auto& bubble : game->bubbles) {
            if (!bubble)
                continue;
            if (bubble->pendingDeliveries() < 1 && bubble->remainingRequests() > 0)
                ++onTheirWay;
            else if (!waiting && bubble->pendingDeliveries() > 0)
                waiting = bubble.get();
        }
        if (!waiting || game->doneCount + onTheirWay >= customers)
            return false;
        const std::string label = waiting->label()->text().str();
        const int group = crib.groupOfLabel(label);
        EXPECT_GE(group, 0) << "a bubble reads \"" << label << "\"";
        if (groupsRead && group >= 0)
            groupsRead->insert(group);
        if (const larderart::RoundItem* item = crib.unfoundNodeOf(play, group)) {
            play.clickAt(static_cast<float>(item->x), static_cast<float>(item->y));
            *last = play.frames();
        }
        return false;
    };
}

// Closes each trophy dialog as it comes, noting its title; ready once the
// result dialog with that header shows.
inline std::function<bool(PlayDriver&)> trophiesUntil(const std::string& headerKey,
                                                      std::shared_ptr<std::vector<std::string>> titles)
{
    auto last = std::make_shared<int>(-1000);
    return [=](PlayDriver& play) {
        if (messageOnScreen(headerKey))
            return true;
        Vantor::Dialog* trophy = messageOnScreen("New_Trophy_Header");
        if (trophy && trophy->isOpen() && play.frames() - *last > 40) {
            if (auto* medium = dynamic_cast<nookery5::DialogMedium*>(trophy)) {
                const std::string message = medium->messageLabel()->text().str();
                titles->push_back(message.substr(0, message.find('\n')));
            }
            clickNode(play, trophy->child("BUTTON_CENTER", true));
            *last = play.frames();
        }
        return false;
    };
}

} // namespace nookery5_walk
