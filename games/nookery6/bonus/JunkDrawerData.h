#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/lua/LuaVar.h"

#include <string>
#include <vector>

namespace nookery6 {

class FindableItem;

// One kind of junk of the scripts' "junkDrawerItems" as one trip's drawer
// holds it: its picture of "section_bonus" (also its image name: "DICE..."
// makes dice), how many copies and the tags of each copy ("value_" + its
// value first, then "a1" .. "a10" as present).
struct JunkKind {
    std::string imageres;
    int copies = 0;
    std::vector<std::string> tags;
};

// The drawer's contents for a trip: "getNumJunkItems"() kinds of
// "junkDrawerItems", each with the copies its "trip" + N field asks for.
class JunkDrawerData {
public:
    // Kinds 1 .. count (count read as a number and truncated; below 1 none)
    // in order, those without copies for the trip left out; at most 4096
    // copies in all (the kind that passes the bound is cut, later ones are
    // left out, and it is logged).
    static std::vector<JunkKind> readKinds(Vantor::LuaVar junkDrawerItems, int count, int trip);
    // The same from the running game's scripts.
    static std::vector<JunkKind> readKinds(int trip);
    // The copies of every kind, kind 1's first: hidden junk items at (0, 0)
    // with their tags, image name and the threshold of nearly opaque
    // pixels. The round appends each to its drawer and gives it its
    // drawer-physics record.
    static std::vector<Vantor::SmartPtr<FindableItem>> createJunkCopies(int trip);
};

} // namespace nookery6
