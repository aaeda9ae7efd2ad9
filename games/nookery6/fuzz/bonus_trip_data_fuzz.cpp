// Feeds arbitrary bonus data, as a trip script may define it, to the readers
// of a trip's bonus puzzle and drawer: each of the 16 entries of
// "bonusTripData" missing, a number, a text or a table whose element 1 is
// any of those, with "tripOrder" and "modeType" of any type and size (NaN
// and infinities included), and set elements whose sizes and goal tags are
// of any type; then "junkDrawerItems" kinds with any "imageres", counts,
// values and tags, read for a count of kinds of any size.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaVar.h"
#include "games/nookery6/bonus/BonusTripData.h"
#include "games/nookery6/bonus/JunkDrawerData.h"
#include "games/nookery6/rounds/BonusModeKind.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

class FuzzApplication : public Vantor::ApplicationCore {};

// Takes bytes off the front of the input.
struct Input {
    const uint8_t* data;
    size_t size;

    int byte()
    {
        if (!size)
            return 0;
        const int value = data[0];
        skip(1);
        return value;
    }
    std::string text()
    {
        const size_t take = std::min<size_t>(static_cast<size_t>(byte() % 12), size);
        std::string out(reinterpret_cast<const char*>(data), take);
        skip(take);
        return out;
    }
    double number()
    {
        double value = 0.0;
        if (size >= sizeof value)
            std::memcpy(&value, data, sizeof value);
        skip(std::min(size, sizeof value));
        return value;
    }
    void skip(size_t n)
    {
        data += n;
        size -= n;
    }
    // A value of the kind the next byte picks: nil, number, text or a table.
    void setValue(Vantor::LuaTableRef field)
    {
        switch (byte() % 4) {
        case 0: break;
        case 1: field.set(number()); break;
        case 2: field.set(text()); break;
        default: field.createTable(); break;
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::shared_ptr<FuzzApplication> app = [] {
        auto made = std::make_shared<FuzzApplication>();
        Vantor::gApplication = made;
        made->createLuaState();
        return made;
    }();
    const std::shared_ptr<Vantor::LuaState>& lua = app->luaState();
    lua->runString("bonusTripData = {}");
    Vantor::LuaVar trips = lua->getGlobal("bonusTripData").get();
    Input in{data, size};
    const int trip = in.byte() % 20 - 2;
    for (int i = 1; i <= 17 && in.size; ++i) {
        in.setValue(trips.getField(i));
        Vantor::LuaVar entry = trips.getField(i).get();
        if (!entry.isTable())
            continue;
        in.setValue(entry.getField(1));
        Vantor::LuaVar first = entry.getField(1).get();
        if (!first.isTable())
            continue;
        in.setValue(first.getField("tripOrder"));
        if (in.byte() % 2)
            first.getField("tripOrder").set(static_cast<double>(in.byte() % 18));
        in.setValue(first.getField("modeType"));
        for (int set = 2; set <= 4 && in.size; ++set) {
            in.setValue(entry.getField(set));
            Vantor::LuaVar element = entry.getField(set).get();
            if (!element.isTable())
                continue;
            for (const char* key : {"totalSubsets", "numToFindPerSubset", "a1", "a2", "a5", "a10"})
                in.setValue(element.getField(key));
        }
    }
    const std::string kind = nookery6::bonusModeKindOf(trips, trip);
    const nookery6::BonusTripData tripData(trips, trip);
    std::size_t seen = kind.size() + tripData.variant().size();
    for (int set = 0; set <= 4; ++set)
        seen += static_cast<std::size_t>(tripData.totalSubsets(set) + tripData.numToFindPerSubset(set))
            + tripData.goalTags(set).size();

    lua->runString("junkDrawerItems = {}");
    Vantor::LuaVar junk = lua->getGlobal("junkDrawerItems").get();
    const int kinds = in.byte() % 8;
    for (int i = 1; i <= kinds && in.size; ++i) {
        in.setValue(junk.getField(i));
        Vantor::LuaVar junkKind = junk.getField(i).get();
        if (!junkKind.isTable())
            continue;
        for (const char* key : {"imageres", "value", "a1", "a3", "a10"})
            in.setValue(junkKind.getField(key));
        in.setValue(junkKind.getField("trip" + std::to_string(trip)));
    }
    for (const nookery6::JunkKind& each : nookery6::JunkDrawerData::readKinds(junk, kinds + in.byte() - 128, trip))
        seen += each.tags.size() + static_cast<std::size_t>(each.copies);
    (void)seen;
    return 0;
}
