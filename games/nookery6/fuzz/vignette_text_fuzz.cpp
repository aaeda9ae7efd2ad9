// Feeds arbitrary story tables, as a vignette script may define them, to
// the vignette's reader: "numberOfLines" and the unique item's "x", "y" and
// "showat" as numbers of any size (NaN and infinities included), texts or
// missing, and the item's entry at any index.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaVar.h"
#include "games/nookery6/screens/VignetteText.h"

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

    uint8_t byte()
    {
        const uint8_t value = size ? data[0] : 0;
        skip(size ? 1 : 0);
        return value;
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
    // A number, a short text, or nothing, as the next byte says.
    void setField(Vantor::LuaVar table, const char* field)
    {
        switch (byte() % 3) {
        case 0: table.getField(field).set(number()); break;
        case 1: table.getField(field).set(std::string(1, static_cast<char>(byte()))); break;
        default: break;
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
    lua->runString("vignetteTripText = { {} }");
    Input in{data, size};
    Vantor::LuaVar story = lua->getGlobal("vignetteTripText").get().getField(1).get();
    in.setField(story, "numberOfLines");
    const int itemAt = in.byte() % 8;
    story.getField(itemAt).createTable();
    Vantor::LuaVar item = story.getField(itemAt).get();
    for (const char* field : {"x", "y", "showat"})
        in.setField(item, field);
    nookery6::readVignetteText(1);
    nookery6::readVignetteText(2);
    return 0;
}
