#include "games/nookery6/screens/ChoreogaphyCoordinates.h"

#include "engine/frame/core/Log.h"
#include "engine/scene/GameNode.h"
#include "games/nookery6/screens/ScreenServices.h"

namespace nookery6 {
namespace {

// Each name is sought through the whole scene and flies by a call of the
// script: a list of many thousands would stall the scene's set-up for
// seconds. The games' lists name a few sprites each.
constexpr std::size_t kMaxChoreographyEntries = 1024;

} // namespace

std::vector<std::shared_ptr<ChoreogaphyCoordinates>> recordChoreography(const Vantor::GameNode& scene,
                                                                        const char* table, int element)
{
    std::vector<std::shared_ptr<ChoreogaphyCoordinates>> records;
    Vantor::LuaVar list = luaGlobal(table).get();
    Vantor::LuaVar entries = list.isTable() ? list.field(element).get() : Vantor::LuaVar();
    if (!entries.isTable()) {
        Vantor::log("%s: %s[%d] is no table; no sprite flies", scene.name().c_str(), table, element);
        return records;
    }
    for (const auto& entry : entries) {
        if (!entry.value().isTable())
            continue;
        // Read as Lua reads a name as text: a number names its sprite too,
        // any other kind names none.
        const std::string text = entry.value().field("name").get().toStdString();
        if (text.empty())
            continue;
        if (records.size() == kMaxChoreographyEntries) {
            Vantor::log("%s: %s[%d] names more than %zu sprites; only the first %zu fly", scene.name().c_str(), table,
                        element, kMaxChoreographyEntries, kMaxChoreographyEntries);
            break;
        }
        Vantor::GameNode* sprite = scene.child(text, true);
        if (!sprite) {
            Vantor::log("%s: the scene has no node \"%s\" of %s[%d]; skipped", scene.name().c_str(), text.c_str(),
                        table, element);
            continue;
        }
        records.push_back(std::make_shared<ChoreogaphyCoordinates>(
            ChoreogaphyCoordinates{sprite->x(), sprite->y(), Vantor::UTF8String(text)}));
    }
    return records;
}

} // namespace nookery6
