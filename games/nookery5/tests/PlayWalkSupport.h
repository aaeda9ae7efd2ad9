#pragma once
// What Nookery5's play walks share: the screens and dialogs as a player
// sees them, the way from a new player to the attic, and the round played
// from its location's table as a player reading the bubbles would.
#include "engine/frame/data/BasicProperties.h"
#include "engine/gui/Label.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery5/app/Nookery5Main.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/AtticProgress.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/rounds/FindableItem.h"
#include "games/nookery5/rounds/SceneGame.h"
#include "games/nookery5/scrapbook/DialogScrapbook.h"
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

inline void append(std::vector<WalkStep>& steps, std::vector<WalkStep> more)
{
    for (WalkStep& step : more)
        steps.push_back(std::move(step));
}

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

// The progress a new start of the game finds, as saved.
inline std::shared_ptr<nookery5::Nookery5Player> playerOfANewStart(PlayDriver& driver)
{
    std::shared_ptr<nookery5::Nookery5Player> player;
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (frame == 30) {
            player = nookery5::currentPlayer();
            play.closeWindow();
        }
    });
    driver.run<nookery5::Nookery5Main>();
    return player;
}

// The attic on screen, settled.
inline nookery5::SceneAttic* attic()
{
    return Vantor::gApplication->sceneManager()->transition() ? nullptr : nookery5::SceneAttic::current();
}

inline bool offered(const Vantor::Button* button) { return button && button->isVisible() && button->isEnabled(); }

// The attic's key waiting to be carried to its container.
inline bool keyShown() { return attic() && attic()->bonusKey() && attic()->bonusKey()->isVisible(); }

// The player's progress as the walks want it: the keepsakes of containers
// 1 to `container` earned with `score`, those containers opened, the bonus
// games before it won; `container` is current and its bonus game is due.
inline void bonusDue(nookery5::Nookery5Player& player, int container, int score = 10)
{
    for (int c = 1; c <= container; ++c) {
        for (int k = 1; k <= 4; ++k) {
            const auto id = nookery5::readKeepsakeId(Vantor::gameText(std::to_string(c) + "_" + std::to_string(k)));
            ASSERT_TRUE(id && id->location >= 1 && id->location <= 12) << c << "_" << k;
            player.roundScores[static_cast<std::size_t>(id->location - 1)][static_cast<std::size_t>(id->round - 1)] =
                score;
        }
        player.openedContainer[static_cast<std::size_t>(c - 1)] = true;
        player.setBonusRoundCompleted(c, c < container);
    }
    player.currentContainer = container;
}

// The attic as a player meets it: each tutorial read and closed, the key
// carried to its container and clicked there; ready once nothing flies,
// no tutorial is up and the console has offered its play button (its
// bonus button when `bonus`) for half a second.
inline std::function<bool(PlayDriver&)> consoleOffers(bool bonus)
{
    auto lastClick = std::make_shared<int>(-1000);
    auto since = std::make_shared<int>(-1);
    return [=](PlayDriver& play) {
        nookery5::SceneAttic* shown = attic();
        if (!shown)
            return false;
        const bool paced = play.frames() - *lastClick > 40;
        if (Vantor::Dialog* tutorial = tutorialOnScreen(); tutorial && tutorial->isOpen()) {
            *since = -1;
            if (paced) {
                clickIn(play, tutorial, "BUTTON_CENTER");
                *lastClick = play.frames();
            }
            return false;
        }
        if (shown->bonusKey() && shown->bonusKey()->isVisible()) {
            *since = -1;
            nookery5::KeepsakeContainer* box = shown->container(nookery5::currentPlayer()->currentContainer - 1);
            if (paced && box) {
                const Vantor::BoundsRect at = box->worldBounds(false);
                play.moveMouse((at.left + at.right) / 2, (at.top + at.bottom) / 2);
                clickNode(play, box);
                *lastClick = play.frames();
            }
            return false;
        }
        const bool ready = shown->consoleReady() && !shown->flyingKeepsake()->isVisible()
            && offered(bonus ? shown->bonusButton() : shown->playButton());
        if (!ready) {
            *since = -1;
            return false;
        }
        if (*since < 0)
            *since = play.frames();
        return play.frames() - *since >= 30;
    };
}

// The book open over the attic, not closing.
inline nookery5::DialogScrapbook* book()
{
    nookery5::SceneAttic* shown = nookery5::SceneAttic::current();
    auto* open = shown ? dynamic_cast<nookery5::DialogScrapbook*>(shown->getDialog("DIALOG_SCRAPBOOK")) : nullptr;
    return open && open->isOpen() && !open->isClosing() ? open : nullptr;
}

// The book shows the page with this title, its fades done.
inline std::function<bool(PlayDriver&)> pageShown(int page, const std::string& titleKey)
{
    return settled([=] {
        return book() && nookery5::scrapbookPage == page
            && book()->titleLabel()->text().str() == Vantor::gameText(titleKey) && book()->titleLabel()->isVisible();
    });
}

// The slot of the current container that holds the keepsake of that round;
// -1 when none does.
inline int slotOf(const std::string& code, int roundNumber)
{
    const int c = nookery5::currentPlayer()->currentContainer;
    for (int k = 1; k <= nookery5::SceneAttic::kSlots; ++k)
        if (attic()->keepsakeId(c, k) == code + "_" + std::to_string(roundNumber))
            return k;
    return -1;
}

// How a player starts the selected keepsake's round: the console's Play,
// or a second click on the selected slot.
enum class StartBy { Play, SecondClick };

// The round's keepsake chosen on the console (its slot clicked when
// another is selected), then started.
inline WalkStep playFromTheConsole(const std::string& code, int roundNumber, StartBy by = StartBy::Play)
{
    auto offers = consoleOffers(false);
    auto lastClick = std::make_shared<int>(-1000);
    const std::string what = code + " " + std::to_string(roundNumber);
    return {"the console plays " + what,
            [=](PlayDriver& play) {
                if (!offers(play))
                    return false;
                const int slot = slotOf(code, roundNumber);
                if (nookery5::selectedLocation == code && nookery5::selectedRound == roundNumber) {
                    // The slot grows to its selected look after a click.
                    Vantor::Button* big = slot > 0 ? attic()->bigButton(slot - 1) : nullptr;
                    return play.frames() - *lastClick > 20 && (by == StartBy::Play || (big && big->isVisible()));
                }
                EXPECT_GT(slot, 0) << what << " is not in the current container";
                if (slot > 0 && play.frames() - *lastClick > 40) {
                    Vantor::Button* button = attic()->smallButton(slot - 1);
                    clickNode(play, button && button->isVisible() ? button : attic()->bigButton(slot - 1));
                    *lastClick = play.frames();
                }
                return false;
            },
            [=](PlayDriver& play) {
                if (by == StartBy::Play) {
                    clickNode(play, attic()->playButton());
                    return;
                }
                Vantor::Button* selected = attic()->bigButton(slotOf(code, roundNumber) - 1);
                ASSERT_TRUE(selected && selected->isVisible()) << "the selected slot's big button";
                clickNode(play, selected);
            }};
}

// The title card clicked away and the round or game `code` on screen.
inline std::vector<WalkStep> behindTheCard(const std::string& code)
{
    return {
        {"the title card of " + code, [](PlayDriver&) { return titleCard() != nullptr; },
         [](PlayDriver& play) { play.clickAt(400, 300); }},
        {"the round " + code, [=](PlayDriver& play) { return sceneReady(play, code.c_str()) && round() != nullptr; },
         [](PlayDriver&) {}},
    };
}

// A story round started from the attic's console as a player starts it,
// behind its title card; the step after is ready on the round.
inline std::vector<WalkStep> startRoundBy(const std::string& code, int roundNumber, StartBy by = StartBy::Play)
{
    std::vector<WalkStep> steps{playFromTheConsole(code, roundNumber, by)};
    for (WalkStep& step : behindTheCard(code))
        steps.push_back(std::move(step));
    return steps;
}

// The current container's bonus game started by the console's bonus
// button, behind its title card.
inline std::vector<WalkStep> startBonusGame(const std::string& code)
{
    std::vector<WalkStep> steps{{"the console offers the bonus game", consoleOffers(true),
                                 [](PlayDriver& play) { clickNode(play, attic()->bonusButton()); }}};
    for (WalkStep& step : behindTheCard(code))
        steps.push_back(std::move(step));
    return steps;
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
// once `customers` (0: the round's goal) are served or complete and on their
// way; ready once that many are served or the round is over. The groups
// read go to `groupsRead` when given.
inline std::function<bool(PlayDriver&)>
serveCustomers(const RoundCrib& crib, int customers, std::shared_ptr<std::set<int>> groupsRead = nullptr, int pace = 6)
{
    auto last = std::make_shared<int>(-1000);
    return [=, &crib](PlayDriver& play) {
        nookery5::SceneGame* game = itemRound();
        if (!game || Vantor::gApplication->sceneManager()->transition())
            return false;
        const int goal = customers > 0 ? customers : game->goalCount;
        if (game->roundOver || (goal > 0 && game->doneCount >= goal))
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
        if (!waiting || game->doneCount + onTheirWay >= goal)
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
