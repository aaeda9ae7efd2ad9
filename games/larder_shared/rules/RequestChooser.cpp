/*
 * Goes through item names until one passes the tests, then spends quota and budget and returns it.
 * A turn takes its name by stepping on from a random start, or by drawing from blitzOrder or
 * replayList; a failed test moves on to the next turn. Later passes drop the quota first and the
 * wait for sold copies last, and after the third the choice comes back with name -1. Drawn names
 * leave the caller's lists at once, even if they are then turned down.
 */
#include "games/larder_shared/rules/RequestChooser.h"

#include <utility>

namespace larder_shared {

namespace {

// Customers of a normal day; its replay list holds as many requests.
constexpr int32_t kDayCustomers = 15;
// Sold copies wait for this many customers before the last pass.
constexpr int32_t kEarlyCustomers = 5;

int32_t takeRandom(std::vector<int32_t>& list, const RequestChooser::Draw& draw)
{
    // The draw includes its maximum, hence size - 1; the list must not be empty.
    const int32_t k = draw(int32_t(list.size()) - 1);
    const int32_t taken = list[size_t(k)];
    list.erase(list.begin() + k);
    return taken;
}

} // namespace

RequestChooser::RequestChooser(const RequestRules& rules, Draw draw) : m_rules(rules), m_draw(std::move(draw)) {}

int32_t RequestChooser::wishCount(int32_t taken)
{
    if (taken <= 1)
        return 1;
    // A spread of 0 draws nothing, so a game's sequence of draws stays its own.
    const bool many = taken >= 5;
    // With kLarderRequests, 3 taken copies give 1 + 0..1, a wish of 1 or 2, and 6 give 2 + 0..1,
    // so 2 or 3.
    const int32_t base = many ? m_rules.manyBase : m_rules.fewBase;
    const int32_t spread = many ? m_rules.manySpread : m_rules.fewSpread;
    return spread > 0 ? base + m_draw(spread) : base;
}

RequestChoice RequestChooser::choose(RequestScene& scene, RequestDay& state, int32_t names)
{
    RequestChoice choice;
    if (names <= 0)
        return choice;
    const int32_t day = state.day;
    const bool blitz = day == 0;
    const bool free = state.ownShop && m_rules.ownShopUnrestricted;
    int32_t j = m_draw(names - 1);
    int32_t step = 0;
    int32_t pass = 0;
    bool forced = false;
    bool firstStep = true;
    while (true) {
        j = (j + 1) % names;
        ++step;
        if (blitz) {
            // Every name was asked for: nothing is left to choose.
            if (state.blitzOrder.empty())
                return choice;
            j = takeRandom(state.blitzOrder, m_draw);
        } else if (state.replayActive && firstStep) {
            // Saves the replay for the end of the day: with 4 recorded requests, 15 - 4 = 11 is
            // less than customersSpawned + 1 once 11 have spawned, leaving the last four
            // customers.
            forced = kDayCustomers - state.replayListCount < state.customersSpawned + 1 && !state.replayList.empty();
            if (forced)
                j = takeRandom(state.replayList, m_draw);
        }
        firstStep = false;
        // The name at hand is still tried, as the first of the new pass.
        if (step > names) {
            step = 0;
            if (++pass > 2)
                return choice;
            firstStep = m_rules.replayEveryPass;
        }
        const int32_t copies = scene.copyCount(j);
        if (copies <= 0)
            continue;
        const bool several = copies > 1;
        if (scene.isRequested(j) && !(blitz && several)) {
            forced = false;
            continue;
        }
        // Categories count from 1, the quota table from 0.
        const int32_t quotaIndex = scene.category(j) - 1;
        if (!blitz && !forced && !free && state.categoryQuota[size_t(quotaIndex)] <= 0 && pass == 0)
            continue;
        // Items sold before wait for the first five customers and the
        // budget, until the last pass.
        auto soldBefore = [&](int32_t slot, bool& budgetUsed) {
            // True means the copy must wait. A sold copy let through marks the budget as used, in
            // the last pass even when none is left.
            if (forced || blitz || free || !scene.soldDay(slot))
                return false;
            if ((state.customersSpawned < kEarlyCustomers || state.foundBudget <= 0) && pass < 2)
                return true;
            budgetUsed = true;
            return false;
        };
        // Day 1 is left out because day - 1 would be 0, the mark of a slot never asked for.
        auto askedYesterday = [&](int32_t slot) { return !free && day > 1 && scene.askedDay(slot) == day - 1; };
        std::vector<int32_t> taken;
        bool budgetUsed = false;
        if (!several) {
            // In blitz the name has already left blitzOrder, so a hidden one is counted as
            // dropped.
            if (!scene.copyShown(j, 0)) {
                choice.droppedNames += blitz ? 1 : 0;
                continue;
            }
            const int32_t slot = scene.copySlot(j, 0);
            if (!forced && askedYesterday(slot))
                continue;
            if (m_rules.soldSingleUsesBudget) {
                if (soldBefore(slot, budgetUsed))
                    continue;
            } else if (!forced && !blitz && scene.soldDay(slot)) {
                continue;
            }
            taken.push_back(0);
        } else {
            bool skip = false;
            for (int32_t c = 0; c < copies; ++c) {
                if (!scene.copyShown(j, c))
                    continue;
                const int32_t slot = scene.copySlot(j, c);
                // One shown copy asked for yesterday rules out the whole text, not just that copy.
                if (askedYesterday(slot))
                    skip = true;
                bool used = false;
                if (soldBefore(slot, used))
                    continue;
                budgetUsed = budgetUsed || used;
                taken.push_back(c);
            }
            if (skip)
                continue;
            if (taken.empty()) {
                choice.droppedNames += blitz ? 1 : 0;
                continue;
            }
        }
        // Spent only now, so a rejected text costs nothing, and a request costs one however many
        // sold copies it takes.
        if (budgetUsed)
            --state.foundBudget;
        // Can go below 0, since passes after the first do not test the quota.
        if (!blitz)
            --state.categoryQuota[size_t(quotaIndex)];
        choice.count = blitz ? int32_t(taken.size()) : wishCount(int32_t(taken.size()));
        choice.name = j;
        choice.copies = std::move(taken);
        return choice;
    }
}

} // namespace larder_shared
