// Feeds arbitrary puzzle facts, as a trip's script and its junk data may
// give them, to every question of the bonus round's rules: a variant (one
// of the fifteen, or any text), any set number and tray sizes, any number of
// goal tags and a tray of up to 12 items with any tags (values and hole
// numbers of any size, too few tags for the rules that read them by
// position), then a candidate item. The rules read goal and item tags by
// position and sum values; nothing may crash, overflow or read past a list.
#include "games/nookery6/bonus/BonusRules.h"
#include "games/nookery6/fuzz/FuzzInput.h"
#include "games/nookery6/rounds/FindableItem.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Input = nookery6_fuzz::FuzzInput;

// A text of up to 15 bytes: mostly the tags the rules ask about.
std::string text(Input& in)
{
    static const char* const kWords[] = {"#",          "coin",   "coupon", "card",    "button",     "key",
                                         "pokerchip",  "candy",  "heart",  "kiss",    "club",       "tooth",
                                         "pick",       "blue",   "red",    "silver",  "stamp",      "house",
                                         "boat",       "cork",   "screw",  "cherry",  "creditcard", "bottlecap",
                                         "foodpacket", "relish", "4hole",  "pushpin", "yellow",     "cotton"};
    const uint8_t kind = in.take<uint8_t>();
    if (kind < 128)
        return kWords[kind % (sizeof kWords / sizeof *kWords)];
    if (kind < 160)
        return "value_" + std::to_string(in.take<int32_t>());
    if (kind < 176)
        return std::to_string(in.take<uint8_t>() % 10) + "hole";
    return in.bytes(kind & 15u);
}

Vantor::SmartPtr<nookery6::FindableItem> makeItem(Input& in)
{
    static const char* const kImages[] = {"JUNK", "DICE", "B1", ""};
    Vantor::SmartPtr<nookery6::FindableItem> item(new nookery6::FindableItem(0.0f, 0.0f, nullptr));
    item->setImageName(kImages[in.take<uint8_t>() % 4]);
    const int tags = in.take<uint8_t>() % 6;
    for (int i = 0; i < tags; ++i)
        item->addTag(text(in));
    return item;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const kVariants[] = {
        "PICKING_1",     "PICKING_2",  "PICKING_3",  "CALCULATING_1", "CALCULATING_2", "SORTING_1",     "SORTING_2",
        "MATCHING_1",    "MATCHING_2", "MATCHING_3", "COMBINING_1",   "COMBINING_2",   "ELIMINATING_1", "ELIMINATING_2",
        "ELIMINATING_3", "",           "X",          "PICKING"};
    Input in{data, size};
    nookery6::BonusFacts facts;
    facts.variant = kVariants[in.take<uint8_t>() % (sizeof kVariants / sizeof *kVariants)];
    facts.set = in.take<int8_t>();
    facts.numToFindOrNone = in.take<int8_t>();
    facts.numToFindPerSubset = in.take<int8_t>();
    if (in.take<uint8_t>() & 1)
        facts.correctAnswer = in.take<int32_t>();
    const int goals = in.take<uint8_t>() % 5;
    for (int i = 0; i < goals; ++i)
        facts.goalTags.push_back(text(in));
    std::vector<Vantor::SmartPtr<nookery6::FindableItem>> items;
    const int trayCount = in.take<uint8_t>() % 13;
    for (int i = 0; i < trayCount; ++i) {
        items.push_back(makeItem(in));
        facts.tray.push_back(items.back().get());
    }
    const Vantor::SmartPtr<nookery6::FindableItem> candidate = makeItem(in);

    const nookery6::BonusRules rules(facts);
    rules.isValidPick(*candidate);
    rules.isPickingPick(*candidate);
    rules.isCalculatingPick(*candidate);
    rules.isSortingPick(*candidate);
    rules.isMatchingPick(*candidate);
    rules.isCombiningPick(*candidate);
    rules.isEliminatingTarget(*candidate);
    rules.isSetComplete();
    rules.isTrayAtTarget();
    rules.isSingleSubsetSet();
    rules.isSubsetReady();
    rules.sumTrayValues();
    rules.runningTotal();
    return 0;
}
