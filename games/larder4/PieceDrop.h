#pragma once
#include "oldengine/lang/String.h"

namespace larder4 {

// Whether a carried bonus-level piece C may be placed on the item sprite T
// under the pointer. Labels are "item_" + n, "item_" + n + "_piece" and
// outlines ending "_m". A press compares the first six characters of T
// (so "item_10" also takes "item_1"'s pieces); a release compares seven
// unless the item number has one digit.
class PieceDrop {
public:
    static bool onPress(const lang::String& target, const lang::String& carried);
    static bool onRelease(const lang::String& target, const lang::String& carried);
};

} // namespace larder4
