#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace larder_shared {

// How a game chooses a customer's request where the shop games differ.
struct RequestRules {
    // A single copy sold before may be asked for on the found budget (from
    // the sixth customer on, or in the last pass); otherwise only a
    // replayed request takes it.
    bool soldSingleUsesBudget;
    // A replayed day draws a recorded request at the first try of every
    // pass; otherwise only at the customer's very first try.
    bool replayEveryPass;
    // The wish of 2-4 taken copies: fewBase + random(0..fewSpread); of 5 or
    // more: manyBase + random(0..manySpread). One copy is a wish of 1.
    int32_t fewBase;
    int32_t fewSpread;
    int32_t manyBase;
    int32_t manySpread;
    // The own shop (12) asks without quota, yesterday or sold tests.
    bool ownShopUnrestricted;
};

inline constexpr RequestRules kLarder4Requests{true, false, 2, 0, 2, 2, false};
inline constexpr RequestRules kLarder2Requests{false, true, 2, 0, 2, 2, false};
inline constexpr RequestRules kLarderRequests{true, true, 1, 1, 2, 1, true};

// What the chooser reads of a scene: its item texts by item-name index and
// their copies, and the record's days of each copy's item slot (0 = never).
class RequestScene {
public:
    // The copies of the text; -1 when the scene holds no item under it.
    virtual int32_t copyCount(int32_t name) = 0;
    virtual bool isRequested(int32_t name) = 0;
    // 1-4.
    virtual int32_t category(int32_t name) = 0;
    virtual bool copyShown(int32_t name, int32_t copy) = 0;
    virtual int32_t copySlot(int32_t name, int32_t copy) = 0;
    virtual int32_t askedDay(int32_t slot) = 0;
    virtual int32_t soldDay(int32_t slot) = 0;

protected:
    ~RequestScene() = default;
};

// The day's state the choice reads and spends.
struct RequestDay {
    // 1-6, 0 for blitz.
    int32_t day;
    bool ownShop;
    int32_t customersSpawned;
    bool replayActive;
    int32_t replayListCount;
    std::vector<int32_t>& replayList;
    std::vector<int32_t>& blitzOrder;
    int32_t& foundBudget;
    std::array<int32_t, 4>& categoryQuota;
};

// A chosen request: the item-name index, the copies taken (positions among
// the item's copies) and how many are wanted; name -1 when nothing could be
// chosen. droppedNames counts blitz texts found that can never be asked
// (every copy hidden).
struct RequestChoice {
    int32_t name = -1;
    std::vector<int32_t> copies;
    int32_t count = 0;
    int32_t droppedNames = 0;
};

// The choice of a new customer's request: from a random text on, three
// passes over the texts (the quotas hold in the first only, sold copies
// wait for the sixth customer and the budget until the last); in blitz
// every text once, in random order; a replayed day asks its recorded
// requests again for its last customers. On a normal day the category
// quota and the found budget are spent here; marking the item requested
// and recording the request are the caller's.
class RequestChooser {
public:
    // random(max): uniform in 0..max.
    using Draw = std::function<int32_t(int32_t max)>;

    RequestChooser(const RequestRules& rules, Draw draw);

    RequestChoice choose(RequestScene& scene, RequestDay& day, int32_t names);

private:
    int32_t wishCount(int32_t taken);

    const RequestRules& m_rules;
    Draw m_draw;
};

} // namespace larder_shared
