// The round's set-up, tutorials and customers.
#include "games/nookery5/rounds/SceneGame.h"

#include "engine/app/Application.h"
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/media/ImageFrame.h"
#include "engine/media/Renderer.h"
#include "engine/media/font/ResourceFont.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierLocation.h"
#include "engine/scene/Sprite.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/rounds/FindableItem.h"
#include "games/nookery5/rounds/LocationCodes.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/GroupSelection.h"
#include "games/nookery_shared/NumberedNodes.h"
#include "games/nookery_shared/RequestBubble.h"
#include "games/nookery_shared/ShuffleOrder.h"
#include "games/nookery_shared/StreamMode.h"

#include <algorithm>

namespace nookery5 {

namespace {

constexpr int kStarX = 196;
constexpr int kStarStep = 18;
// Just below a scene 600 high, so a new bubble starts out of sight and rises to kBubbleY.
constexpr int kBubbleStartY = 601;
constexpr int kBubbleY = 528;
constexpr int kBubbleStep = 160;
constexpr int kBubbleX = 3;
constexpr int kBubbleMoveMs = 800;
constexpr int kMusicLoopDelayMs = 8000;
using nookery_shared::kLoopedStream;
using nookery_shared::kPlayedOnceStream;

struct Tutorial {
    const char* dialog;
    const char* header;
    const char* message;
};
// The index is the tutorial's kind, and the same number indexes the player's seenTutorial: 0 to 4
// belong to the story, 5 to blitz. Reordering the rows would mix up what stored players have seen.
constexpr std::array<Tutorial, 6> kTutorials{{
    {"DIALOG_MEDIUM", "HOW_TO_PLAY_HEADER", "HOW_TO_PLAY_TUTORIAL_BODY"},
    {"DIALOG_MEDIUM_HINTS", nullptr, nullptr},
    {"DIALOG_MEDIUM_THERM", nullptr, nullptr},
    {"DIALOG_MEDIUM_CAMERA", nullptr, nullptr},
    {"DIALOG_MEDIUM_CANSPHOTOS", nullptr, nullptr},
    {"DIALOG_MEDIUM", "HOW_TO_PLAY_HEADER", "HOW_TO_PLAY_BLITZ_TUTORIAL_BODY"},
}};

Vantor::UTF8String textOf(const char* key) { return Vantor::UTF8String(key ? Vantor::gameText(key) : ""); }

// A sprite placed as the next sibling after the node (drawn right after it).
void placeAfter(Vantor::GameNode& sprite, Vantor::GameNode* previous, Vantor::GameNode& fallbackParent)
{
    // The sprite must share the previous node's parent before it can be ordered against it.
    // Without such a parent it simply joins the fallback.
    sprite.becomeChildOf(previous && previous->parent() ? previous->parent() : &fallbackParent);
    if (previous && previous->parent())
        sprite.moveInFrontOf(previous);
}

} // namespace

SceneGame::SceneGame() = default;

SceneGame::~SceneGame()
{
    flash.finish();
    for (auto& bubble : bubbles)
        bubble = nullptr;
    // The lookup goes before groups, which holds the references that keep its entries alive.
    groupById.clear();
    groups.clear();
}

std::shared_ptr<Nookery5Player> SceneGame::storyPlayer() const
{
    // Callers index the player's tables with location - 1, so a non-null result also vouches for
    // that index.
    if (location < 1 || location > Nookery5Player::kLocations) {
        Vantor::log("%s: location %d has no progress; nothing is read or written", name().c_str(), location);
        return nullptr;
    }
    return currentPlayer();
}

FindableItem* SceneGame::specialItem(const std::string& nodeName) const
{
    // Null both when no such node exists and when the node is of another type.
    return dynamic_cast<FindableItem*>(child(nodeName, true));
}

ItemGroup* SceneGame::groupOf(int groupId) const
{
    const auto found = groupById.find(groupId);
    return found == groupById.end() ? nullptr : found->second;
}

bool SceneGame::hasItemsLeft(int groupId) const
{
    const ItemGroup* group = groupOf(groupId);
    return group && !group->items.empty();
}

void SceneGame::setMode(int newMode, int newRound)
{
    // The base comes first, because the mode and round tested below are its members.
    SceneGameBase::setMode(newMode, newRound);
    if (mode == kStoryMode) {
        clockMs = kStoryClockMs;
        clockCountsDown = true;
        // A round without a quota row keeps the quota it had and only logs.
        if (std::optional<nookery_shared::ItemQuota> row =
                nookery_shared::quotaForRound(nookery_shared::kNookery5Selection, round))
            quota = *row;
        else
            Vantor::log("%s: round %d has no quota", name().c_str(), round);
    } else {
        clockMs = 0;
        clockCountsDown = false;
    }
}

void SceneGame::onInitialize()
{
    SceneGameBase::onInitialize();
    hintCountLabel = dynamic_cast<Vantor::Label*>(requiredChild(*this, "LABEL_NUM_HINTS"));
    hintButton = dynamic_cast<Vantor::Button*>(requiredChild(*this, "BUTTON_HINT"));
    makeFlashSprites();
    if (isStory()) {
        placeStars();
        // Every story round opens with at least one hint: a count of 0 becomes 1, while 3 stays 3.
        if (std::shared_ptr<Nookery5Player> player = storyPlayer())
            player->numHints = std::max(player->numHints, 1);
    } else {
        placeBlitzCounter();
    }
    if (lowTimeBar) {
        // Falls back to 800 while the scene has no width; a bar 100 wide then lands at x 699, one
        // pixel from the right edge.
        const float screenWidth = width() > 0.0f ? width() : 800.0f;
        lowTimeBar->setPosition(screenWidth - lowTimeBar->width() - 1.0f, 1.0f);
    }
    changeHints(0);
    // The global must be set before animateAmbient is called, so the script can already reach this
    // scene.
    if (Vantor::gApplication && Vantor::gApplication->luaState())
        Vantor::gApplication->luaState()->getGlobal("scene").set(luaTable());
    callLuaWith("animateAmbient", {Vantor::LuaArgument::string(locationCode())});
}

void SceneGame::makeFlashSprites()
{
    Vantor::GameNode* uibar = requiredChild(*this, "UIBAR");
    std::shared_ptr<Vantor::Renderer> renderer = Vantor::gApplication ? Vantor::gApplication->renderer() : nullptr;
    // One white pixel is enough, as the sprite is stretched over the whole scene. Without a
    // renderer the image stays null.
    std::shared_ptr<Vantor::Image> white = renderer ? renderer->createImage("white", 1, 1, true) : nullptr;
    if (white && white->frame(0))
        Vantor::ImageFrame::fillPixels(*white->frame(0), 0, 0, 1, 1, 0xFFFFFFFFu);
    whiteOverlay = new Vantor::Sprite(0.0f, 0.0f, white);
    whiteOverlay->setSize(width() > 0.0f ? width() : 800.0f, height() > 0.0f ? height() : 600.0f);
    whiteOverlay->becomeChildOf(uibar && uibar->parent() ? uibar->parent() : this);
    // Together with the flash sprite's placing below, this gives the drawing order flash, white
    // overlay, bar, so the bar stays visible over both.
    if (uibar && uibar->parent())
        whiteOverlay->moveBehind(uibar);
    whiteOverlay->setVisible(false);
    flashSprite = new Vantor::Sprite(0.0f, 0.0f, roundImage("scenegame", "iCameraFlash"));
    flashSprite->becomeChildOf(whiteOverlay->parent());
    // Relies on the overlay having its parent already, since both must be siblings.
    flashSprite->moveBehind(whiteOverlay.get());
    flashSprite->setAnchorPoint(Vantor::AnchorPoint::kCenter);
    flashSprite->setPivotPoint(Vantor::AnchorPoint::kCenter);
    flashSprite->setVisible(false);
}

void SceneGame::placeStars()
{
    Vantor::GameNode* uibar = child("UIBAR", true);
    std::shared_ptr<Vantor::Image> image = roundImage("scenegame", "UIBAR_Stars");
    // Inserted after the bar in reverse, so star 1 comes first.
    for (int i = kStars - 1; i >= 0; --i) {
        // Stars stand 18 apart: star 1 at x 196, star 2 at 214, star 10 at 358.
        Vantor::SmartPtr<Vantor::Sprite> star(
            new Vantor::Sprite(static_cast<float>(kStarX + kStarStep * i), 2.0f, image));
        star->setName("UIBAR_Star_" + std::to_string(i + 1));
        // The index counts from 0, so frame 1 begins with star 10.
        star->setFrame(i > 8 ? 1 : 0);
        placeAfter(*star, uibar, *this);
        starSprites[static_cast<std::size_t>(i)] = star;
    }
}

void SceneGame::placeBlitzCounter()
{
    Vantor::GameNode* uibar = child("UIBAR", true);
    itemCountBox = new Vantor::Sprite(198.0f, 1.0f, roundImage("scenegame", "UIBAR_Blitz_itemcount_box"));
    placeAfter(*itemCountBox, uibar, *this);
    std::shared_ptr<Vantor::ResourceManager> manager = resources();
    std::shared_ptr<Vantor::Font> font =
        manager ? Vantor::getFont(*manager, "scenegame", "FONT_TiepoloBlackNumeric") : nullptr;
    if (!font)
        Vantor::log("Round: no font \"FONT_TiepoloBlackNumeric\"");
    foundCountLabel = new Vantor::Label(230.0f, 1.0f, 0.0f, 0.0f, Vantor::Label::kAutoWidth, font);
    foundCountLabel->setAnchorPoint(Vantor::AnchorPoint::kTopRight);
    foundCountLabel->setAlignH(Vantor::Label::kRight);
    totalCountLabel = new Vantor::Label(277.0f, 1.0f, 0.0f, 0.0f, Vantor::Label::kAutoWidth, font);
    totalCountLabel->setAlignH(Vantor::Label::kCenter);
    // Both labels go directly after the box, so the one placed second, the found count, ends up
    // between the box and the total.
    placeAfter(*totalCountLabel, itemCountBox.get(), *this);
    placeAfter(*foundCountLabel, itemCountBox.get(), *this);
    foundCountLabel->setText(Vantor::UTF8String("0"));
    totalCountLabel->setText(Vantor::UTF8String(std::to_string(goalCount)));
}

void SceneGame::setUpItems()
{
    // Blitz rounds get no player here, so nothing counts as found before and every item is in
    // play.
    std::shared_ptr<Nookery5Player> player = isStory() ? storyPlayer() : nullptr;
    const std::vector<int>* uniqueFound =
        player ? &player->uniqueFound[static_cast<std::size_t>(location - 1)] : nullptr;
    const nookery_shared::NumberedNodes numbered(*this, "item_");
    // Numbers must run without a gap from item_0: the scan ends at the first one missing or of
    // another type, and later items join no group.
    for (int n = 0;; ++n) {
        auto* item = dynamic_cast<FindableItem*>(numbered.find(n));
        if (!item)
            break;
        const bool foundBefore =
            uniqueFound && std::find(uniqueFound->begin(), uniqueFound->end(), item->itemId) != uniqueFound->end();
        // An item found in an earlier round leaves the scene but still counts in its group, so a
        // group of three with two found is not taken for a single.
        if (foundBefore) {
            item->found = true;
            item->setObsolete(true);
        }
        ItemGroup* group = groupOf(item->groupId);
        if (!group) {
            // groups keeps the object alive while groupById only finds it. The id is queued once,
            // when its first item turns up.
            groups.emplace_back(new ItemGroup(item->groupId));
            group = groups.back().get();
            groupById.emplace(group->id, group);
            customerQueue.push_back(static_cast<unsigned int>(item->groupId));
        }
        group->addItem(*item, foundBefore);
    }
    hintItemsLeft = kSpecialHints;
    if (!isStory()) {
        // In blitz every group becomes a customer, in random order, and the goal is their number.
        nookery_shared::shuffleEntries(customerQueue);
        goalCount = static_cast<int>(groups.size());
        if (Vantor::GameNode* collectable = child("collectable", true))
            collectable->setVisible(false);
    } else {
        // A first entry of -1 means no choice was stored for this round yet. The clamp keeps the
        // index inside the table even for a round outside 1-5.
        if (player && player->requestGroups[location - 1][std::clamp(round, 1, 5) - 1][0] == -1) {
            nookery_shared::shuffleEntries(customerQueue);
            selectItems();
        } else if (player && round >= 1 && round <= Nookery5Player::kRounds) {
            // A round missing from the profile reads as fifteen 0s.
            const std::vector<int> stored = nookery_shared::usableStoredGroups<int>(
                player->requestGroups[location - 1][round - 1], [this](int id) { return hasItemsLeft(id); });
            // One unusable group is enough to drop the stored choice. The queue still holds all
            // the scene's groups here, so the new selection has the full range.
            if (stored.size() < static_cast<std::size_t>(Nookery5Player::kRequests)) {
                Vantor::log("%s: %zu stored groups left; the round chooses afresh", name().c_str(), stored.size());
                nookery_shared::shuffleEntries(customerQueue);
                selectItems();
            } else {
                // A complete stored choice is reused, so a replayed round asks for the same
                // groups, though in a new order.
                customerQueue.assign(stored.begin(), stored.end());
                nookery_shared::shuffleEntries(customerQueue);
            }
        } else {
            Vantor::log("%s: round %d outside 1-5; no progress read or written", name().c_str(), round);
            nookery_shared::shuffleEntries(customerQueue);
        }
        // A group whose every item was found before (only a damaged profile
        // says so) brings no customer: counted, it would leave the round
        // waiting for a customer who never comes.
        std::erase_if(customerQueue, [this](unsigned int id) { return !hasItemsLeft(static_cast<int>(id)); });
        // Cut only after the empty groups are gone; the other way round, 16 groups with one empty
        // could leave 14 customers instead of 15.
        if (customerQueue.size() > static_cast<std::size_t>(Nookery5Player::kRequests))
            customerQueue.resize(Nookery5Player::kRequests);
        hideFoundSpecials();
        // The goal follows the customers really queued, so a short queue can still be finished.
        goalCount = std::min<int>(Nookery5Player::kRequests, static_cast<int>(customerQueue.size()));
        if (goalCount < Nookery5Player::kRequests)
            Vantor::log("%s: %d groups to ask for, fewer than 15", name().c_str(), goalCount);
    }
    updateMoreHintsButton();
}

// Gathers the facts of each queued group, lets the shared rules pick by quota and round, and
// replaces the queue with the result. The choice is written to the player, where setUpItems()
// finds it when the round is entered again.
void SceneGame::selectItems()
{
    std::shared_ptr<Nookery5Player> player = storyPlayer();
    auto factsOf = [&](unsigned int id) {
        nookery_shared::GroupFacts facts;
        ItemGroup* group = groupOf(static_cast<int>(id));
        facts.single = group && group->isSingle();
        facts.lastRound = player ? player->roundOfGroup(location, static_cast<int>(id)) : -1;
        FindableItem* first = group && !group->items.empty() ? group->items.front().get() : nullptr;
        // Difficulty stays -1 until the item's text has been read, so it is resolved here before
        // being judged.
        if (first && first->difficulty == -1)
            first->resolveName();
        // A difficulty outside 1-4 (a missing text gives 0) has no quota.
        facts.difficulty = first ? (first->difficulty >= 1 && first->difficulty <= 4 ? first->difficulty : 5) : 0;
        return facts;
    };
    std::vector<unsigned int> queue(customerQueue.begin(), customerQueue.end());
    std::vector<unsigned int> chosen =
        nookery_shared::selectGroups(queue, factsOf, quota, round, nookery_shared::kNookery5Selection);
    customerQueue.assign(chosen.begin(), chosen.end());
    if (!player || round < 1 || round > Nookery5Player::kRounds)
        return;
    auto& stored = player->requestGroups[location - 1][round - 1];
    // Cleared first, so a choice of fewer groups leaves -1 in the rest instead of ids from an
    // earlier one.
    stored.fill(-1);
    for (std::size_t i = 0; i < chosen.size() && i < stored.size(); ++i)
        stored[i] = static_cast<int>(chosen[i]);
}

void SceneGame::onActivated()
{
    SceneGameBase::onActivated();
    // Activation may come again, but the tutorial check, music and first customers belong to the
    // first time only.
    if (m_playStarted)
        return;
    m_playStarted = true;
    const int kind = pendingTutorial();
    // If the dialog cannot be opened, play starts at once, so a missing dialog does not block the
    // round.
    if (kind == -1 || !showTutorial(kind, true))
        startPlay();
}

int SceneGame::pendingTutorial() const
{
    std::shared_ptr<Nookery5Player> player = currentPlayer();
    if (!player)
        return -1;
    if (isStory() && round == 1) {
        // Returns the lowest kind not yet seen: with 0 and 1 seen it gives 2. Only one is shown
        // per call.
        for (int kind = 0; kind <= 4; ++kind)
            if (!player->seenTutorial[static_cast<std::size_t>(kind)])
                return kind;
        return -1;
    }
    if (mode == kBlitzMode && !player->seenTutorial[5])
        return 5;
    return -1;
}

bool SceneGame::showTutorial(int kind, bool atStart)
{
    if (kind < 0 || kind >= static_cast<int>(kTutorials.size()))
        return false;
    const Tutorial& tutorial = kTutorials[static_cast<std::size_t>(kind)];
    // The two commands tell a tutorial that precedes play from one that interrupts it; the second
    // carries the kind, as in "TUTORIAL_CONTINUE_2".
    const std::string command = atStart ? "TUTORIAL_PLAY" : "TUTORIAL_CONTINUE_" + std::to_string(kind);
    Vantor::SmartPtr<DialogMedium> dialog =
        DialogMedium::open(tutorial.dialog, textOf(tutorial.header), textOf(tutorial.message), true, command, "", "");
    if (!dialog)
        return false;
    if (Vantor::Button* center = dialog->centerButton())
        if (std::shared_ptr<Vantor::Image> play = roundImage("default", "button_play"))
            center->setImage(play);
    // Marked only once the dialog exists, so a tutorial that failed to open stays pending.
    if (std::shared_ptr<Nookery5Player> player = currentPlayer())
        player->seenTutorial[static_cast<std::size_t>(kind)] = true;
    dialog->becomeChildOf(this);
    dialog->show();
    roundPaused = true;
    // Only a tutorial during play can meet a running warning; it is stopped and its flag cleared
    // together, so the two agree.
    if (!atStart && lowTimeWarningOn) {
        stopLowTimeWarning();
        lowTimeWarningOn = false;
    }
    return true;
}

void SceneGame::startPlay()
{
    roundPaused = false;
    clicksAccepted = true;
    clockStopped = false;
    // The stinger plays once, and the loop follows 8 seconds later through the step name that
    // onPenaltyExpired() compares, so both strings must match.
    crossfadeMusic("Sound_Stinger_" + std::to_string(location), 100, 100, 300, kPlayedOnceStream, 1.0f);
    scheduleStep(kMusicLoopDelayMs, "StartMusicLoop");
    // One call per place fills the row; calls beyond the goal or the queue do nothing.
    for (int i = 0; i < kPlaces; ++i)
        addRequestBubble();
}

void SceneGame::startMusicLoop()
{
    crossfadeMusic(isStory() ? "Music_Game_Loop" : "Music_Blitz_Loop", 500, 500, 0, kLoopedStream, 1.0f);
}

// Handles this class's own steps by name and must pass on all others, or the base's delayed steps
// would be lost.
void SceneGame::onPenaltyExpired(const std::string& step)
{
    if (step == "StartMusicLoop")
        startMusicLoop();
    else if (step == "CheckRoundTrophies")
        checkRoundTrophies();
    else
        SceneGameBase::onPenaltyExpired(step);
}

// Brings the next customer: takes the first free place and the first queued group, builds a bubble
// from the items still to find and slides it up.
void SceneGame::addRequestBubble()
{
    if (customersCreated >= goalCount)
        return;
    // Checked before the queue is touched, so with all places taken the waiting group is not lost.
    auto free = std::find_if(bubbles.begin(), bubbles.end(), [](const auto& bubble) { return !bubble; });
    if (free == bubbles.end() || customerQueue.empty())
        return;
    const int place = static_cast<int>(free - bubbles.begin());
    const int id = static_cast<int>(customerQueue.front());
    customerQueue.erase(customerQueue.begin());
    // Counts customers taken from the queue, not those on screen, which is what the goal test
    // above relies on.
    ++customersCreated;
    ItemGroup* group = groupOf(id);
    if (!group || group->items.empty()) {
        Vantor::log("%s: group %d has no item left; its customer does not come", name().c_str(), id);
        return;
    }
    // How many items the customer wants depends on the mode and on what is left in the group, not
    // on its full size.
    const int count =
        nookery_shared::requestCount(nookery_shared::kNookery5Selection, mode, static_cast<int>(group->items.size()));
    nookery_shared::RequestBubble::ItemList items;
    for (const auto& item : group->items)
        items.emplace_back(item.get());
    Vantor::SmartPtr<nookery_shared::RequestBubble> bubble(new nookery_shared::RequestBubble(count, items));
    // Place 0 stands at x 3, place 1 at 163, place 2 at 323.
    const float x = static_cast<float>(kBubbleStep * place + kBubbleX);
    bubble->setPosition(x, static_cast<float>(kBubbleStartY));
    addComponent(Vantor::SmartPtr<Vantor::GameNode>(bubble.get()), true);
    bubbles[static_cast<std::size_t>(place)] = bubble;
    // With an animation group the bubble rises from 601 to 528 in 800 ms; without one it is put
    // there directly, so it never stays below the scene.
    if (animationGroup()) {
        auto arrive = std::make_shared<Vantor::ModifierGroup>("AddNewRequestBubble", true);
        auto move = std::make_shared<Vantor::ModifierLocationLine>(x, static_cast<float>(kBubbleStartY), x,
                                                                   static_cast<float>(kBubbleY), kBubbleMoveMs,
                                                                   Vantor::Easing(Vantor::Easing::kEaseInOut));
        move->setTarget(bubble.get());
        arrive->addChild(move);
        animationGroup()->addChild(arrive);
    } else {
        bubble->setPosition(x, static_cast<float>(kBubbleY));
    }
    // The customers who fill the row at the start come silently; the sound is for those who
    // follow.
    if (customersCreated > kPlaces)
        playRoundSound("SFX_customer_appears");
}

} // namespace nookery5
