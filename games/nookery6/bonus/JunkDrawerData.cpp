#include "games/nookery6/bonus/JunkDrawerData.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/frame/resources/ResourceManager.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/screens/ScreenServices.h"

#include <cmath>
#include <string>
#include <utility>

namespace nookery6 {

namespace {

// Far above any drawer; keeps a broken script from making a drawer that
// never ends loading (and the number inside int). The drawer's work grows
// with the square of its items (their layers), so the copies of all kinds
// together are held to the same bound as the kinds.
constexpr int kMaxKinds = 4096;
constexpr int kMaxCopies = 256;
constexpr int kMaxItems = 4096;
constexpr float kJunkThreshold = 0.9f;
constexpr int kJunkTags = 10;
// Image names and tags are short words. Every copy of a kind holds its own,
// so a text far longer than any is left out: a script's one long string
// would otherwise be copied into each of thousands of items.
constexpr std::size_t kMaxTextBytes = 1024;

// A script number truncated towards 0 and kept within [0, limit]; texts
// that read as numbers count, anything else is 0.
int countOf(const Vantor::LuaVar& value, int limit, const char* what)
{
    const double number = value.toNumber();
    if (!(number >= 1.0))
        return 0;
    if (number > limit) {
        Vantor::log("Junk drawer: %s %g cut to %d", what, number, limit);
        return limit;
    }
    return static_cast<int>(number);
}

bool textFits(const std::string& text, int kind, const char* what)
{
    if (text.size() <= kMaxTextBytes)
        return true;
    Vantor::log("Junk drawer: kind %d: %s of %zu bytes left out", kind, what, text.size());
    return false;
}

} // namespace

std::vector<JunkKind> JunkDrawerData::readKinds(Vantor::LuaVar junkDrawerItems, int count, int trip)
{
    std::vector<JunkKind> kinds;
    if (!junkDrawerItems.isTable())
        return kinds;
    const std::string tripKey = "trip" + std::to_string(trip);
    int items = 0;
    for (int i = 1; i <= std::min(count, kMaxKinds); ++i) {
        Vantor::LuaVar entry = junkDrawerItems.getField(i).get();
        if (!entry.isTable())
            continue;
        JunkKind kind;
        kind.copies = countOf(entry.getField(tripKey).get(), kMaxCopies, "copies");
        if (kind.copies == 0)
            continue;
        const int room = kMaxItems - items;
        const bool full = kind.copies > room;
        if (full) {
            Vantor::log("Junk drawer: more than %d items in all; kind %d cut to %d, later kinds left out", kMaxItems,
                        i, room);
            kind.copies = room;
            if (room == 0)
                break;
        }
        items += kind.copies;
        if (std::string imageres = entry.getField("imageres").toStdString(); textFits(imageres, i, "image name"))
            kind.imageres = std::move(imageres);
        if (Vantor::LuaVar value = entry.getField("value").get(); !value.isNil())
            if (std::string tag = "value_" + value.toStdString(); textFits(tag, i, "value"))
                kind.tags.push_back(std::move(tag));
        for (int n = 1; n <= kJunkTags; ++n)
            if (Vantor::LuaVar tag = entry.getField("a" + std::to_string(n)).get(); !tag.isNil())
                if (std::string text = tag.toStdString(); textFits(text, i, "tag"))
                    kind.tags.push_back(std::move(text));
        kinds.push_back(std::move(kind));
        if (full)
            break;
    }
    return kinds;
}

std::vector<JunkKind> JunkDrawerData::readKinds(int trip)
{
    const Vantor::LuaVar count = Vantor::callLuaGlobal(luaGlobal("getNumJunkItems"));
    return readKinds(luaGlobal("junkDrawerItems").get(), countOf(count, kMaxKinds, "kinds"), trip);
}

std::vector<Vantor::SmartPtr<FindableItem>> JunkDrawerData::createJunkCopies(int trip)
{
    std::vector<Vantor::SmartPtr<FindableItem>> items;
    const auto& resources = Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    for (const JunkKind& kind : readKinds(trip)) {
        for (int copy = 0; copy < kind.copies; ++copy) {
            Vantor::SmartPtr<FindableItem> item(new FindableItem(
                0.0f, 0.0f, resources ? resources->getImage("section_bonus", kind.imageres) : nullptr));
            item->setVisible(false);
            item->itemType = FindableItem::kJunk;
            item->setImageName(kind.imageres);
            item->setThreshold(kJunkThreshold);
            item->setAnchorPoint(Vantor::AnchorPoint::kTopLeft);
            for (const std::string& tag : kind.tags)
                item->addTag(tag);
            items.push_back(item);
        }
    }
    return items;
}

} // namespace nookery6
