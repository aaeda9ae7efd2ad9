// Feeds arbitrary bonus trip data, as a trip script may define it, to the
// reader of a trip's bonus mode: each of the 16 entries missing, a number,
// a text or a table whose element 1 is any of those, with "tripOrder" and
// "modeType" of any type and size (NaN and infinities included).
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaVar.h"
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
    }
    const std::string kind = nookery6::bonusModeKindOf(trips, trip);
    (void)kind;
    return 0;
}
