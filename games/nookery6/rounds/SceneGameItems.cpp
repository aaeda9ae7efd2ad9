// The round's item groups: which groups customers ask for and in which
// order, what earlier visits found, and a group's bookkeeping when a found
// item leaves it.
#include "engine/frame/core/Log.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/rounds/ItemGroup.h"
#include "games/nookery6/rounds/SceneGame.h"
#include "games/nookery6/rounds/ToolSupport.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/GroupSelection.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace nookery6 {

namespace {

// Tools whose node names the round keeps: hint to stamp, and the
// proximity sensor.
bool isTool(int type)
{
    // The range test relies on the enumerators from kHint to kStamp being consecutive, so a type
    // inserted between them counts as a tool too. The proximity sensor is tested apart from that
    // range.
    return (type >= FindableItem::kHint && type <= FindableItem::kStamp) || type == FindableItem::kProximitySensor;
}

} // namespace

// Gives null for an unknown name. A name can lose its group during the round, because
// removeFromGroup erases a group once its last item is gone.
std::shared_ptr<ItemGroup> SceneGame::findGroup(const Vantor::UTF8String& name) const
{
    const auto found = groupByName.find(name.str());
    return found == groupByName.end() ? nullptr : found->second;
}

// A group whose items were all found on earlier visits still exists, with a count above 0 and an
// empty item list, so finding the group is not enough.
bool SceneGame::hasItemsLeft(const Vantor::UTF8String& name) const
{
    std::shared_ptr<ItemGroup> group = findGroup(name);
    return group && !group->items.empty();
}

// Sorts the holder's direct children into wanted groups, tool names and the phone, then settles
// the request queue by mode. In a mode other than blitz and standard the queue keeps the scene's
// order.
void SceneGame::setUpItems()
{
    specialItemNames.clear();
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    // With n at 0, or without a player, nothing is read from or written to the profile, and every
    // item counts as not yet found.
    const int n = location();
    Vantor::GameNode* holder = content() ? content() : this;
    for (Vantor::GameNode* node = holder->firstChild(); node; node = node->nextSibling()) {
        auto* item = dynamic_cast<FindableItem*>(node);
        if (!item)
            continue;
        if (FindableItem::isWanted(item->itemType)) {
            // Profiles keep found items of a group by image name.
            const bool found =
                mode == kStandardMode && player && n && player->isUniqueItemFound(n, item->getImageName());
            if (found)
                item->setObsolete(true);
            const Vantor::UTF8String name = item->nameText();
            std::shared_ptr<ItemGroup> group = findGroup(name);
            if (!group) {
                group = std::make_shared<ItemGroup>();
                group->name = name;
                itemGroups.push_back(group);
                groupByName.emplace(name.str(), group);
                // A name is queued only when its group is made, so five items of one name still
                // bring a single request.
                requestQueue.push_back(name);
            }
            // The count and the image names take in items found earlier, while the item list holds
            // only those still to find. A group of three with one already found has a count of 3
            // and two items. removeFromGroup needs the full figures.
            ++group->count;
            group->imageNames.push_back(item->getImageName());
            if (!found)
                group->items.emplace_back(item);
        } else if (isTool(item->itemType)) {
            specialItemNames.push_back(item->name());
        } else if (item->itemType == FindableItem::kCellphone) {
            tools.hints.phoneItem = item;
        }
    }
    if (mode == kBlitzMode) {
        // Blitz has no selection: every group gets one customer, and only the order is left to
        // chance.
        nookery_shared::shuffleEntries(requestQueue);
        customerTarget = static_cast<int>(itemGroups.size());
    } else if (mode == kStandardMode) {
        const auto customers = static_cast<std::size_t>(nookery_shared::kNookery6Selection.roundSize);
        std::vector<Vantor::UTF8String> stored;
        // A choice stored for this round on an earlier visit is read back from positions that
        // start at 1, as selectItems wrote them.
        if (player && n && player->hasRoundGroupItems(n, round)) {
            for (int position = 1; position <= Nookery6Player::kPositions; ++position)
                stored.push_back(player->getRoundGroupItem(n, round, position));
            // A damaged list (a name twice, one the scene lacks, or "empty"
            // where it was cut short) cannot bring fifteen customers: the
            // round would never end, so it chooses and stores afresh.
            stored = nookery_shared::usableStoredGroups<Vantor::UTF8String>(
                stored, [this](const Vantor::UTF8String& name) { return hasItemsLeft(name); });
            if (stored.size() < customers)
                Vantor::log("%s: %zu stored groups left; the round chooses afresh", name().c_str(), stored.size());
        }
        // A usable stored choice keeps its groups but gets a new order. One name short, such as
        // fourteen of fifteen, and the round chooses again from all the scene's groups.
        if (stored.size() >= customers) {
            requestQueue = std::move(stored);
            nookery_shared::shuffleEntries(requestQueue);
        } else {
            // selectItems takes its candidates from the queue and then overwrites it, so the
            // shuffle has to come first.
            nookery_shared::shuffleEntries(requestQueue);
            selectItems();
        }
        // This compares against specialItemNames, so it must run after the loop above has filled
        // that list.
        hideFoundSpecialItems();
        customerTarget = nookery_shared::kNookery6Selection.roundSize;
    }
    tools.hints.updateMoreHintsButton();
}

// Narrows the queue to this round's groups. It describes each candidate to selectGroups through
// factsOf, then stores the result so that setUpItems can bring back the same groups on a later
// visit.
void SceneGame::selectItems()
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    const int n = location();
    auto factsOf = [&](const Vantor::UTF8String& name) {
        nookery_shared::GroupFacts facts;
        facts.lastRound = player && n ? player->findRoundOfGroupItem(n, name) : -1;
        if (std::shared_ptr<ItemGroup> group = findGroup(name)) {
            // Goes by the full count, so a group of three with only one item left is not single.
            facts.single = group->count == 1;
            // 0 stands for "no item left"; an item without a difficulty has
            // no quota.
            const int difficulty = group->items.empty() ? 0 : group->items.front()->difficulty;
            // The first remaining item speaks for its whole group. A difficulty of 2 is passed on
            // as 2, a difficulty of 0 becomes -1, and an empty group gives 0.
            facts.difficulty = !group->items.empty() && difficulty == 0 ? -1 : difficulty;
        }
        return facts;
    };
    requestQueue =
        nookery_shared::selectGroups(requestQueue, factsOf, itemQuota, round, nookery_shared::kNookery6Selection);
    if (!player || !n)
        return;
    for (std::size_t i = 0; i < requestQueue.size(); ++i)
        player->setRoundGroupItem(n, round, static_cast<int>(i) + 1, requestQueue[i]);
}

void SceneGame::hideFoundSpecialItems()
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    const int n = location();
    if (mode == kBlitzMode || !player || !n)
        return;
    // Locations count from 1 and the list from 0, so location 1 reads entry 0. A stored name that
    // is not among this scene's tools matches nothing and is passed over.
    for (const Vantor::UTF8String& found : player->specialItemsFound[static_cast<std::size_t>(n - 1)])
        for (const std::string& name : specialItemNames) {
            if (name != found.str())
                continue;
            auto* item = dynamic_cast<FindableItem*>(child(name, true));
            if (!item)
                continue;
            item->setVisible(false);
            sendHome(*item);
        }
}

// Takes the next name off the queue and returns a copy of its group's remaining items, so a later
// removeFromGroup does not change the caller's list. The customer is counted even when the group
// has gone and the result is empty.
std::vector<Vantor::SmartPtr<FindableItem>> SceneGame::nextRequestGroup()
{
    if (requestQueue.empty())
        return {};
    // The name is copied because the erase below destroys the queue's front entry.
    const Vantor::UTF8String name = requestQueue.front();
    ++customersArrived;
    requestQueue.erase(requestQueue.begin());
    std::shared_ptr<ItemGroup> group = findGroup(name);
    return group ? group->items : std::vector<Vantor::SmartPtr<FindableItem>>{};
}

// Takes a found item out of its group, keeps the profile's marks in step and drops the group once
// it is empty. An item whose group is already gone changes nothing.
void SceneGame::removeFromGroup(FindableItem& item)
{
    std::shared_ptr<ItemGroup> group = findGroup(item.nameText());
    if (!group)
        return;
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    const int n = location();
    // A group of one is not remembered: taking its only item empties the group, and the mark would
    // be cleared again at once.
    const bool remembers = mode == kStandardMode && group->count > 1 && player && n;
    if (remembers)
        player->setUniqueItemFound(n, item.getImageName(), true);
    auto entry = std::find(group->items.begin(), group->items.end(), Vantor::SmartPtr<FindableItem>(&item));
    if (entry != group->items.end())
        group->items.erase(entry);
    // While items remain, the marks stay for the next visit. With three items, the first two finds
    // each leave a mark, and the third clears all three, including marks set on earlier visits.
    if (!group->items.empty())
        return;
    // The group is whole again on the next visit.
    if (remembers)
        for (const Vantor::UTF8String& image : group->imageNames)
            player->setUniqueItemFound(n, image, false);
    // setUpItems adds a group to the map and the list together, and the two must lose it together,
    // since the erase from the list counts on finding it. The local pointer keeps the group alive
    // throughout.
    groupByName.erase(group->name.str());
    itemGroups.erase(std::find(itemGroups.begin(), itemGroups.end(), group));
}

} // namespace nookery6
