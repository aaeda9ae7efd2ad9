/*
 * Keeps the counts and request sources of one shop day and the small helpers for its stored
 * record. A day starts with resetCustomers, then a replay row or a blitz order may be laid over
 * it, and chooseNext draws each request from that state.
 */
#include "games/larder_shared/rules/ShopDay.h"

#include "games/larder_shared/rules/ShopDayRules.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace larder_shared {

void ShopDay::resetCustomers()
{
    // Must run before loadReplayRow or startBlitz, since it drops the replay and puts goal and
    // total back to 10 and 15. The budget, quotas and blitz order are left as they were.
    replayActive = false;
    replayListCount = 0;
    replayList.clear();
    customersGoal = kPassMark;
    customersTotal = kDayCustomers;
    customersServed = 0;
    customersSpawned = 0;
}

void ShopDay::setDayMix(int32_t day, const std::array<int32_t, 7>& budgets)
{
    if (day < 0 || day > 6)
        return;
    foundBudget = budgets[size_t(day)];
    std::copy(std::begin(kCategoryQuotas[day]), std::end(kCategoryQuotas[day]), categoryQuota.begin());
}

void ShopDay::loadReplayRow(const int16_t* row, int32_t names)
{
    replayActive = true;
    replayList.clear();
    // Free entries (-1) and indexes past the scene's texts are skipped: with 8 names, a row
    // starting 3, -1, 9, 5 yields 3, 5. The replay can thus be shorter than 15.
    for (int32_t i = 0; i < kDayCustomers; ++i)
        if (row[i] >= 0 && row[i] < names)
            replayList.push_back(row[i]);
    replayListCount = int32_t(replayList.size());
}

void ShopDay::startBlitz(int32_t names)
{
    customersGoal = customersTotal = names;
    // The clamp keeps a negative count from turning into a huge size_t.
    blitzOrder.resize(size_t(std::max(names, 0)));
    std::iota(blitzOrder.begin(), blitzOrder.end(), 0);
}

RequestChoice ShopDay::chooseNext(RequestScene& scene, const RequestRules& rules, const RequestChooser::Draw& draw,
                                  int32_t day, bool ownShop, int32_t names)
{
    RequestDay state{day,        ownShop,    customersSpawned, replayActive, replayListCount,
                     replayList, blitzOrder, foundBudget,      categoryQuota};
    RequestChooser chooser(rules, draw);
    const RequestChoice choice = chooser.choose(scene, state, names);
    // Goal and total shrink together: 20 texts with 2 dropped leave 18 for both, so allServed can
    // still become true.
    customersGoal -= choice.droppedNames;
    customersTotal -= choice.droppedNames;
    return choice;
}

void ShopDay::keepBestServed(int16_t* best) const
{
    if (best)
        *best = int16_t(std::max<int32_t>(*best, customersServed));
}

int32_t recordedDay(const int16_t* value, int32_t lastDay)
{
    return value && *value >= 0 && *value <= lastDay ? *value : 0;
}

bool dayPlayedBefore(int32_t day, int32_t slots, const std::function<int32_t(int32_t)>& askedDay)
{
    // Day 0 would match slots that were never asked for, as recordedDay reports those as 0, so
    // callers need a day from 1 up.
    for (int32_t k = 0; k < slots; ++k)
        if (askedDay(k) == day)
            return true;
    return false;
}

void rememberRequest(int16_t* list, int32_t nameIndex)
{
    if (!list || std::find(list, list + ShopDay::kDayCustomers, nameIndex) != list + ShopDay::kDayCustomers)
        return;
    // The first free entry is filled, which keeps the order of asking: 4, 7, -1 becomes 4, 7, 2
    // when 2 is filed.
    if (int16_t* empty = std::find(list, list + ShopDay::kDayCustomers, int16_t(-1));
        empty != list + ShopDay::kDayCustomers)
        *empty = int16_t(nameIndex);
}

} // namespace larder_shared
