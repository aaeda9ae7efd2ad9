#pragma once
#include "games/larder_shared/rules/RequestChooser.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace larder_shared {

// The customers of a shop day and what their requests draw on: the goal
// and the total, those come and served, the day's found budget and
// category quotas, a replayed day's recorded requests and a blitz day's
// order of texts. The shops of both sprite layers keep their day in it.
struct ShopDay {
    // Customers of a normal day; its replay list holds as many requests.
    static constexpr int32_t kDayCustomers = 15;
    // Customers a normal day must serve to pass.
    static constexpr int32_t kPassMark = 10;

    // A new normal day: ten of fifteen customers to serve, none come yet,
    // nothing replayed.
    void resetCustomers();
    // The found budget (budgets by day) and the category quotas of a day
    // 0-6; another day keeps the values in place.
    void setDayMix(int32_t day, const std::array<int32_t, 7>& budgets);
    // The stored requests of a day played before (kDayCustomers entries),
    // without entries that name none of the scene's names texts.
    void loadReplayRow(const int16_t* row, int32_t names);
    // A blitz day asks once for each of the scene's names texts.
    void startBlitz(int32_t names);
    // The next customer's request on day 0-6 (0 blitz) of a scene with
    // names texts; blitz texts that can never be asked for leave the day's
    // goal and total for good.
    RequestChoice chooseNext(RequestScene& scene, const RequestRules& rules, const RequestChooser::Draw& draw,
                             int32_t day, bool ownShop, int32_t names);
    bool allServed() const { return customersServed >= customersTotal; }
    // The record's best of the day (null: none kept) takes the customers
    // served when they are more.
    void keepBestServed(int16_t* best) const;

    int32_t customersGoal = 0;
    int32_t customersTotal = 0;
    int32_t customersServed = 0;
    int32_t customersSpawned = 0;
    int32_t customersAtOnce = 0;
    int32_t foundBudget = 0;
    std::array<int32_t, 4> categoryQuota{};
    bool replayActive = false;
    int32_t replayListCount = 0;
    std::vector<int32_t> replayList;
    std::vector<int32_t> blitzOrder;
};

// A day the record keeps for an item slot; none (null), or a value outside
// 0..lastDay, counts as 0 (never).
int32_t recordedDay(const int16_t* value, int32_t lastDay);

// A normal day 1.. was played before when one of the item slots
// 0..slots-1 was last asked for on it (askedDay: the slot's recorded day).
bool dayPlayedBefore(int32_t day, int32_t slots, const std::function<int32_t(int32_t)>& askedDay);

// Files a request's name index in the day's stored requests (kDayCustomers
// entries, -1 free) unless it is there already or the list is full; a
// null list keeps nothing.
void rememberRequest(int16_t* list, int32_t nameIndex);

} // namespace larder_shared
