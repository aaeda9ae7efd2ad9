// The round's click road, its named messages, its end and its result.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/Label.h"
#include "engine/gui/Switch.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/Sprite.h"
#include "engine/sound/SoundNode.h"
#include "games/nookery5/app/Nookery5GameSettings.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/app/Nookery5ScoreEntry.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/dialogs/DialogSettings.h"
#include "games/nookery5/engine/SettingsManager.h"
#include "games/nookery5/rounds/BlitzTable.h"
#include "games/nookery5/rounds/FindableItem.h"
#include "games/nookery5/rounds/SceneGame.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/MedalBands.h"
#include "games/nookery_shared/RequestBubble.h"

#include <algorithm>

namespace nookery5 {

namespace {

constexpr int kEndDelayMs = 1201;
// The count follows this prefix. awaitStar builds the same text when the script fails to run, so
// the script and handleMessage must agree on it.
constexpr const char* kStarDone = "animateStarDone_";
constexpr const char* kTutorialContinue = "TUTORIAL_CONTINUE_";

// The number after the prefix, by the engine's text-to-number rule (0 for
// no number).
int numberAfter(const std::string& text, const std::string& prefix)
{
    std::string rest = text;
    const std::size_t at = rest.find(prefix);
    // The prefix is cut out wherever it stands, once, and the rest is read as a number:
    // "animateStarDone_12" leaves "12" and gives 12.
    if (at != std::string::npos)
        rest.erase(at, prefix.size());
    return Vantor::stringToInt(rest);
}

// Erases at most one entry, so further copies of the value stay, and a value that is not in the
// list changes nothing.
void removeFirst(std::vector<int>& list, int value)
{
    auto at = std::find(list.begin(), list.end(), value);
    if (at != list.end())
        list.erase(at);
}

// Fades the node out in a named group and marks it obsolete at the end.
void fadeAndRemove(Vantor::ModifierGroup* sceneGroup, Vantor::Sprite& node, const char* groupName, int ms)
{
    // With no group to run the fade in, the node is marked obsolete at once, so it still goes
    // away.
    if (!sceneGroup) {
        node.setObsolete(true);
        return;
    }
    auto group = std::make_shared<Vantor::ModifierGroup>(groupName, true);
    auto fade = Vantor::ModifierAlpha::create(&node, 1.0f, 0.0f, ms);
    fade->setTarget(&node);
    // The flag is added to the options the fade already has, so that none of them are lost.
    fade->setOptions(fade->options() | Vantor::Modifier::kRemoveTargetWhenDone);
    group->addChild(fade);
    sceneGroup->addChild(group);
}

} // namespace

void SceneGame::update(int elapsedMs)
{
    SceneGameBase::update(elapsedMs);
    // The flash is updated during a pause too and is told of it through the flag, so holding still
    // is left to the flash itself.
    flash.update(elapsedMs, roundPaused);
}

// Routes a click by the type of the front item alone; whatever lies beneath it is not looked at,
// except under a flash copy. An empty list or a finished round ignores the click without a
// penalty.
void SceneGame::onItemsClicked(const Vantor::MouseMessageData&)
{
    if (roundOver || clickedItems.empty())
        return;
    if (clickedItems.front()->itemType == 0 || clickedItems.front()->itemType == 1) {
        onWrongClick();
        return;
    }
    // During a camera flash a copy of a findable item can lie in front. It is hidden and dropped
    // from the list so that the click goes on to the item behind it. If nothing else was hit, the
    // click ends here and does not count as wrong.
    if (flash.isActive() && clickedItems.front()->isCopy && clickedItems.front()->itemType == 2) {
        clickedItems.front()->setVisible(false);
        clickedItems.erase(clickedItems.begin());
        if (clickedItems.empty())
            return;
    }
    FindableItem& item = *clickedItems.front();
    // The special items clear the wrong-click count here. Type 2 does not, because
    // deliverFoundItem must first see whether a customer wants the item.
    switch (item.itemType) {
    case 2: deliverFoundItem(item); break;
    case 3: penalty.wrongClicks = 0, takeHint(item); break;
    case 4: penalty.wrongClicks = 0, takeThermometer(item); break;
    case 6: penalty.wrongClicks = 0, takeCamera(item); break;
    case 7: penalty.wrongClicks = 0, takeExplodable(item); break;
    case 8: penalty.wrongClicks = 0, takeCollectable(item); break;
    default: break;
    }
}

// Gives the lowest place whose bubble asks for the item, or -1 when none does. A click asks with
// force false, an arriving item with force true, since by then the item has already been delivered
// to its bubble.
int SceneGame::placeRequesting(const FindableItem& item, bool force) const
{
    for (int place = 0; place < kPlaces; ++place)
        if (bubbles[static_cast<std::size_t>(place)]
            && bubbles[static_cast<std::size_t>(place)]->isRequesting(item, force))
            return place;
    return -1;
}

// The first half of a delivery: it books the item with its bubble, settles whether the round is
// won and starts the flight. foundItemArrived does the second half when the flight reports back.
void SceneGame::deliverFoundItem(FindableItem& item)
{
    const int place = placeRequesting(item, false);
    if (place < 0) {
        onWrongClick();
        return;
    }
    // A counted pointer, because the fallback at the end can run foundItemArrived inside this
    // call, and that may empty the bubble's place.
    Vantor::SmartPtr<nookery_shared::RequestBubble> bubble = bubbles[static_cast<std::size_t>(place)];
    penalty.wrongClicks = 0;
    item.found = true;
    // These tests stand before deliverItem because they need the bubble as it was. At most one
    // pending delivery means this item is the customer's last, so the thermometer streak counts
    // customers while the hint streak counts items. Comparing with exactly 5 plays the sound once
    // per streak, not again at 6 or 7.
    if (isStory()) {
        if (bubble->pictureMode() && ++hintStreak == 5 && !trophyFound(7))
            playTrophySound();
        if (bubble->thermometerMode() && bubble->pendingDeliveries() <= 1 && ++thermometerStreak == 5
            && !trophyFound(8))
            playTrophySound();
    }
    bubble->deliverItem(item);
    if (bubble->pendingDeliveries() == 0) {
        // The customers before this one: those served and those whose last
        // items still fly, so that of two customers completed at once the
        // second is known as the last.
        const int before = nookery_shared::customersFilled(doneCount, bubbles) - 1;
        // The round is decided at the click, not at the landing: clicks and the low-time warning
        // stop while the last item is still flying.
        if (before == goalCount - 1) {
            playRoundSound("SFX_item_15");
            stopLowTimeWarning();
            clicksAccepted = false;
            roundOver = true;
        } else if (before < goalCount - 6) {
            playRoundSound("SFX_item_1_9");
        } else {
            // With a goal of 15, customers with 0 to 8 before them take the branch above. Those
            // with 9 to 13 come here, and the factor climbs from 1.00 at 9 to 1.08 at 13.
            playRoundSound("SFX_item_10_14", 1.0f + 0.02f * static_cast<float>(before - goalCount + 6));
        }
    }
    playRoundSound("SFX_item_glide");
    // The script flies the item to the bubble and answers with "animateFoundItemDone". If it did
    // not run, no answer would come, so the arrival is carried out directly.
    if (!callLuaWith(
            "animateFoundItem",
            {nodeArgument(&item), nodeArgument(bubble.get()), Vantor::LuaArgument::boolean(mode == kBlitzMode)})) {
        Vantor::log("%s: \"animateFoundItem\" did not run; the item arrives at once", name().c_str());
        foundItemArrived(item);
    }
    hideHintSparkle();
}

// The second half of a delivery: it takes the item out of its bubble and group, and when the
// customer has nothing left to ask for, counts the customer and frees the place.
void SceneGame::foundItemArrived(FindableItem& item)
{
    const int place = placeRequesting(item, true);
    // An item that no bubble waits for is left alone, so a stray message cannot count a customer
    // twice.
    if (place < 0)
        return;
    // Keeps the item alive after its group lets go of it, since the fade below still needs it.
    Vantor::SmartPtr<FindableItem> hold(&item);
    Vantor::SmartPtr<nookery_shared::RequestBubble> bubble = bubbles[static_cast<std::size_t>(place)];
    bubble->removeRequestedItem(item);
    std::shared_ptr<Nookery5Player> player = isStory() ? storyPlayer() : nullptr;
    if (ItemGroup* group = groupOf(item.groupId)) {
        // Blitz rounds and a missing player leave this null, and then no progress is recorded. The
        // location counts from 1, the array from 0.
        std::vector<int>* unique = player ? &player->uniqueFound[static_cast<std::size_t>(location - 1)] : nullptr;
        if (unique && !group->isSingle())
            unique->push_back(item.itemId);
        group->removeItem(item);
        // The list keeps found ids only while their group still has items. With ids 4, 5 and 6 in
        // a group, two arrivals leave two ids in the list; the third adds its own and then all
        // three are taken out.
        if (group->items.empty()) {
            if (unique && !group->isSingle())
                for (int id : group->itemIds)
                    removeFirst(*unique, id);
            // Holds the group while both containers drop it, because its id is still read for the
            // first erase. The group must be in `groups`, since erase needs a real position.
            Vantor::SmartPtr<ItemGroup> gone(group);
            groupById.erase(group->id);
            groups.erase(std::find(groups.begin(), groups.end(), gone));
        }
    }
    fadeAndRemove(animationGroup().get(), item, "Fade and remove FoundItem", isStory() ? 500 : 250);
    // The customer wants more items, so the bubble stays in its place and nothing is counted yet.
    if (bubble->remainingRequests() > 0) {
        playRoundSound("SFX_item_accepted");
        bubble->startJiggle();
        return;
    }
    playRoundSound("SFX_item_cash");
    ++doneCount;
    if (player && round >= 1 && round <= Nookery5Player::kRounds) {
        int& score = player->roundScores[static_cast<std::size_t>(location - 1)][static_cast<std::size_t>(round - 1)];
        // The stored score is the best reached in this round, so replaying it with fewer customers
        // does not lower it.
        score = std::max(score, doneCount);
    }
    fadeAndRemove(animationGroup().get(), *bubble, "Fade and remove RequestBubble", isStory() ? 250 : 100);
    // The place is emptied before customerServed can call addRequestBubble. The local pointer
    // keeps the bubble for the fade and for awaitStar.
    bubbles[static_cast<std::size_t>(place)] = nullptr;
    // From the tenth story customer on, the star animation comes first and customerServed waits
    // for its message. Earlier customers and all blitz customers are settled at once.
    if (isStory() && doneCount >= 10)
        awaitStar(doneCount, *bubble);
    else
        customerServed(doneCount);
}

void SceneGame::awaitStar(int count, nookery_shared::RequestBubble& bubble)
{
    // The flag must be set before the script is called: handleMessage refuses a star message whose
    // flag is not set, and the fallback below sends that message within this same call.
    if (count >= 1 && count < static_cast<int>(starAwaited.size()))
        starAwaited[static_cast<std::size_t>(count)] = true;
    if (!callLuaWith("animateStar", {nodeArgument(&bubble), Vantor::LuaArgument::number(count)})) {
        Vantor::log("%s: \"animateStar\" did not run; the star comes at once", name().c_str());
        handleMessage(kStarDone + std::to_string(count), nullptr);
    }
}

// Shows the new count and then goes on with the round. In story mode, star number count changes
// its frame: 2 for customers 1 to 9, 3 for 10 to 12, 4 for 13 and 14, and 5 from 15 on. Customer
// 13, for example, sets the sprite at index 12 to frame 4 with the silver burst.
void SceneGame::customerServed(int count)
{
    if (isStory()) {
        if (count >= 1 && count <= kStars && starSprites[static_cast<std::size_t>(count - 1)]) {
            Vantor::Sprite& star = *starSprites[static_cast<std::size_t>(count - 1)];
            if (count <= 9) {
                star.setFrame(2);
            } else if (count <= 12) {
                star.setFrame(3);
                playRoundSound("SFX_plain_burst");
            } else if (count <= 14) {
                star.setFrame(4);
                playRoundSound("SFX_silver_burst");
            } else {
                star.setFrame(5);
                playRoundSound("SFX_gold_burst");
            }
        }
    } else if (foundCountLabel) {
        foundCountLabel->setText(Vantor::UTF8String(std::to_string(count)));
    }
    // Below the goal the next customer comes in; at the goal the round ends by the same road as
    // when the time runs out.
    if (count < goalCount)
        addRequestBubble();
    else
        onTimeUp();
}

// Takes the answers of dialogs and scripts by name. Plain names must match exactly, while the two
// that end in a number are found by their prefix. A name not known here goes on to the base class,
// so a new branch must stand before the last else.
void SceneGame::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "END_ROUND_REPLAY") {
        replayRound();
    } else if (command == "END_ROUND_ATTIC") {
        exitToScene(kToAttic);
    } else if (command == "END_ROUND_BLITZ") {
        askToShareBlitzTime();
    } else if (command == "SHARE_BLITZ_ONLINE_CONTINUE") {
        auto* toggle = sender ? dynamic_cast<Vantor::Switch*>(sender->child("SWITCH_SHARE_BEST_TIMES", true)) : nullptr;
        Nookery5GameSettings* settings = gameSettings();
        // Without the switch or the settings the stored choice stays as it is. The submit below
        // reads the settings after this step, so it follows the choice just made.
        if (toggle && settings) {
            settings->setShareOnline(toggle->isChecked());
            if (auto* store = dynamic_cast<Vantor::SettingsManager*>(Vantor::gApplication->gameSettings().get()))
                store->save();
        }
        submitBlitzTime(settings && settings->isShareOnline());
    } else if (command == "DoHint") {
        doHint();
    } else if (command == "animateFoundHintDone") {
        // The hint is added to the count only when its flight has ended; collectHint sends this
        // same message itself if the script did not run.
        changeHints(1);
        updateMoreHintsButton();
    } else if (command == "animatePictureFrameDone") {
        // Gives back the clicks that showCollectablePhoto blocked for the length of its animation.
        clicksAccepted = true;
    } else if (command == "DoMoreHints") {
        showTutorial(1, false);
    } else if (command == "animateFoundItemDone") {
        if (auto* item = dynamic_cast<FindableItem*>(sender))
            foundItemArrived(*item);
    } else if (command.find(kStarDone) != std::string::npos) {
        const int count = numberAfter(command, kStarDone);
        // Only a served customer waiting for its star counts, once.
        if (count < 1 || count > kStars || !starAwaited[static_cast<std::size_t>(count)]) {
            Vantor::log("%s: \"%s\" answers no star; ignored", name().c_str(), command.c_str());
            return;
        }
        starAwaited[static_cast<std::size_t>(count)] = false;
        customerServed(count);
    } else if (command == "TUTORIAL_PLAY") {
        startPlay();
    } else if (command == "NEW_TROPHY_CLOSE") {
        checkRoundTrophies();
    } else if (command.find(kTutorialContinue) != std::string::npos) {
        // The pause ends before the tool runs. "TUTORIAL_CONTINUE_2", for example, carries out the
        // thermometer that takeSpecial held back for its tutorial; other numbers only end the
        // pause.
        roundPaused = false;
        const int kind = numberAfter(command, kTutorialContinue);
        if (kind >= 1 && kind <= 4)
            runPendingTool(kind);
    } else {
        SceneGameBase::handleMessage(command, sender);
    }
}

void SceneGame::onTimeUp()
{
    // Both the clock and the last customer can lead here; the flag lets the first call through, so
    // the end is scheduled once.
    if (clockStopped)
        return;
    clockStopped = true;
    clicksAccepted = false;
    scheduleStep(kEndDelayMs, "CheckRoundTrophies");
}

// Picks the result by goal, mode and clock. Below the goal, a story round needs its time used up
// and is rated by its medal; a blitz round shows nothing. At the goal, story is gold and blitz
// compares its time with the best one.
void SceneGame::endRound()
{
    if (Vantor::gApplication && Vantor::gApplication->playerManager())
        Vantor::gApplication->playerManager()->save();
    if (doneCount < goalCount) {
        if (!isStory() || clockMs > 0)
            return;
        // A score that earns no medal comes back empty and is treated as None, which leads to the
        // lose dialog.
        const nookery_shared::Medal medal =
            nookery_shared::medalForScore(doneCount).value_or(nookery_shared::Medal::None);
        switch (medal) {
        case nookery_shared::Medal::None:
            showResult("SFX_level_fail", "ROUND_LOSE_HEADER", "ROUND_LOSE_BODY", true, "", -1);
            // A lost round returns here, so the attic page below stays where it was.
            return;
        case nookery_shared::Medal::Bronze:
            showResult("SFX_level_complete_10", "ROUND_WIN_BRONZE_HEADER", "ROUND_WIN_BRONZE_BODY", true, "", 0);
            break;
        default:
            showResult("SFX_level_complete_10", "ROUND_WIN_SILVER_HEADER", "ROUND_WIN_SILVER_BODY", true, "", 1);
            break;
        }
    } else if (isStory()) {
        showResult("SFX_level_complete_15", "ROUND_WIN_GOLD_HEADER", "ROUND_WIN_GOLD_BODY", false, "END_ROUND_ATTIC",
                   2);
    } else {
        std::shared_ptr<Nookery5Player> player = storyPlayer();
        const int best = player ? player->blitzTimes[static_cast<std::size_t>(location - 1)] : Nookery5Player::kNoTime;
        // Lower is better, and kNoTime means that no time is stored yet. Without a player the time
        // is also shown as a best, but it is stored nowhere.
        if (best == Nookery5Player::kNoTime || clockMs < best) {
            if (player)
                player->blitzTimes[static_cast<std::size_t>(location - 1)] = clockMs;
            showResult("SFX_level_complete_15", "ROUND_WIN_BLITZ_BEST_HEADER", "ROUND_WIN_BLITZ_BEST_BODY", false,
                       "END_ROUND_BLITZ", -1);
        } else {
            showResult("SFX_level_complete_10", "ROUND_WIN_BLITZ_HEADER", "ROUND_WIN_BLITZ_BODY", false,
                       "END_ROUND_BLITZ", -1);
        }
        return;
    }
    // Bronze, silver and gold: the attic opens at this location next.
    scrapbookPreviousPage = scrapbookPage;
    scrapbookPage = location;
}

// Shows the end dialog in one of two shapes. With two buttons it offers replay and attic and does
// not use `command`; with one button, `command` is what that button sends. A negative starFrame
// means no star overlay.
void SceneGame::showResult(const std::string& sound, const std::string& header, const std::string& message,
                           bool twoButtons, const std::string& command, int starFrame)
{
    playRoundSound(sound);
    std::string text = Vantor::gameText(message);
    // Only the lose, bronze and silver messages carry the count.
    if (twoButtons)
        Vantor::replaceAll("%", text, std::to_string(doneCount));
    Vantor::SmartPtr<DialogMedium> dialog = twoButtons
        ? DialogMedium::open("DIALOG_MEDIUM", Vantor::UTF8String(Vantor::gameText(header)), Vantor::UTF8String(text),
                             false, "", "END_ROUND_REPLAY", "END_ROUND_ATTIC")
        : DialogMedium::open("DIALOG_MEDIUM", Vantor::UTF8String(Vantor::gameText(header)), Vantor::UTF8String(text),
                             true, command, "", "");
    // The pause is set only at the end, so a dialog that could not be opened does not leave the
    // round paused.
    if (!dialog)
        return;
    std::shared_ptr<Vantor::ResourceManager> manager = resources();
    auto pictureOf = [&](const char* name) {
        // The image is looked up before it is fetched. A missing one gives null, and the button
        // then keeps the picture it has.
        return manager && manager->findResource("default", name) ? manager->getImage("default", name) : nullptr;
    };
    if (twoButtons) {
        if (dialog->leftButton())
            if (auto picture = pictureOf("BUTTON_REPLAY"))
                dialog->leftButton()->setImage(picture);
        if (dialog->rightButton())
            if (auto picture = pictureOf("BUTTON_ATTIC"))
                dialog->rightButton()->setImage(picture);
    } else if (command == "END_ROUND_ATTIC" && dialog->centerButton()) {
        if (auto picture = pictureOf("BUTTON_ATTIC"))
            dialog->centerButton()->setImage(picture);
    }
    if (starFrame >= 0) {
        if (auto overlay = pictureOf("COMPLETED_STAR_OVERLAY"))
            DialogMedium::showKeepsakes(*dialog, overlay, starFrame);
        else
            Vantor::log("Round: no image \"COMPLETED_STAR_OVERLAY\" in section \"default\"");
    }
    dialog->becomeChildOf(this);
    dialog->show();
    roundPaused = true;
}

// Decides whether the time goes online, asking the player at most once. The order matters:
// switched-off online scores win over the player's choice, and a choice to share makes the
// question needless.
void SceneGame::askToShareBlitzTime()
{
    std::shared_ptr<Nookery5Player> player = currentPlayer();
    Nookery5GameSettings* settings = gameSettings();
    // The old value is read before the flag is set; the other way round, the question would never
    // be asked.
    const bool asked = player && player->blitzOnline;
    if (player)
        player->blitzOnline = true;
    if (settings && !settings->onlineScores()) {
        submitBlitzTime(false);
    } else if (settings && settings->isShareOnline()) {
        submitBlitzTime(true);
    } else if (asked || !settings) {
        submitBlitzTime(false);
    } else {
        Vantor::SmartPtr<DialogMedium> question =
            DialogMedium::open("DIALOG_MEDIUM_BLITZTIMES", Vantor::UTF8String(""), Vantor::UTF8String(""), true,
                               "SHARE_BLITZ_ONLINE_CONTINUE", "", "");
        // If the question cannot be shown, its answer would never come, so the time is stored
        // locally and the scene goes on.
        if (!question) {
            submitBlitzTime(false);
            return;
        }
        question->becomeChildOf(this);
        question->show();
        roundPaused = true;
    }
}

// Records the time and leaves for the blitz table. `share` decides only about the online copy; the
// local table gets the entry either way. Without a player or a score manager nothing is recorded,
// but the scene still changes.
void SceneGame::submitBlitzTime(bool share)
{
    std::shared_ptr<Nookery5Player> player = currentPlayer();
    std::shared_ptr<Vantor::HighScoreManager> scores =
        Vantor::gApplication ? Vantor::gApplication->highScoreManager() : nullptr;
    if (player && scores) {
        auto entry = std::make_shared<Nookery5ScoreEntry>(player->name(), clockMs);
        if (share)
            scores->submitOnline("", location, *entry);
        if (Vantor::HighScoreTablePtr table = getBlitzTable(location)) {
            table->addEntry(entry);
            scores->save();
        }
    }
    exitToScene(kToBlitzTimes);
}

} // namespace nookery5
