#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/core/UTF8String.h"

namespace nookery5 {

class FindableItem;

// Two items of a bonus game that complete each other: the first half, whose
// display name ends in " a", and the second, ending in " b". While a half is
// selected, held or moving the game shows a copy of it over the item (drawn
// above every item); the pair is done once, for good.
class BonusItemPair : public Vantor::iRefCountImpl {
public:
    // The display name without its last two characters (" a" or " b").
    static Vantor::UTF8String keyOf(FindableItem& item);

    // The item becomes the half its name says; a name of neither half
    // changes nothing (false).
    bool assign(FindableItem& item);
    // Whether either half's display name holds the key; a missing half is
    // skipped.
    bool matches(const Vantor::UTF8String& key) const;
    // On: a copy of the half over it, last of the half's siblings, opaque;
    // an earlier copy goes first. Off: the copy is marked for the purge and
    // forgotten. Nothing without the half.
    void showFirstCopy(bool on);
    void showSecondCopy(bool on);

    Vantor::SmartPtr<FindableItem> firstHalf;
    Vantor::SmartPtr<FindableItem> secondHalf;
    Vantor::SmartPtr<FindableItem> firstCopy;
    Vantor::SmartPtr<FindableItem> secondCopy;
    bool done = false;

private:
    static void showCopy(const Vantor::SmartPtr<FindableItem>& half, Vantor::SmartPtr<FindableItem>& copy, bool on);
};

} // namespace nookery5
