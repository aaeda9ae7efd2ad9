// Feeds arbitrary bytes to the readers of the saved-data files: the player
// list with the current player's profile, and the high-score tables, as they
// come out of the descrambled file.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/players/AbstractPlayer.h"
#include "engine/frame/players/HighScoreEntry.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/PlayerManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace Vantor;

class FuzzPlayer : public AbstractPlayer {};

// Makes a T from a saved item, as a game's own factories do.
template <class T>
class ItemFactory : public SharedFactory {
public:
    std::shared_ptr<BaseObject> createFromLua(const LuaVar&) override { return nullptr; }
    std::shared_ptr<BaseObject> createFromProperty(const PropertyPtr& property) override
    {
        auto object = std::make_shared<T>();
        object->readProperties(asPropertyNode(property));
        return object;
    }
};

void setUp()
{
    gApplication = std::make_shared<ApplicationCore>();
    gApplication->createObjectFactory();
    ObjectFactory& factory = *gApplication->objectFactory();
    factory.registerSharedFactory("FuzzPlayer", std::make_shared<ItemFactory<FuzzPlayer>>());
    factory.registerSharedFactory(HighScoreEntry::kTypeName, std::make_shared<ItemFactory<HighScoreEntry>>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (setUp(), true);
    (void)ready;
    PropertyStore store;
    if (!store.parseBuffer(std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    if (PropertyNodePtr players = store.getNode("players")) {
        PlayerManager manager("1.0", "/nonexistent");
        manager.acceptPlayerType("FuzzPlayer");
        manager.readProperties(*players);
        if (manager.currentPlayer())
            if (PropertyNodePtr profile = store.getNode("player"))
                manager.currentPlayer()->readFileData(*profile);
    }
    if (PropertyNodePtr tables = store.getNode("highscoretables")) {
        HighScoreManager manager("fuzz", "1.0", "/nonexistent");
        manager.acceptEntryType(HighScoreEntry::kTypeName);
        manager.readProperties(*tables);
    }
    return 0;
}
