// Feeds arbitrary bytes to the readers of the score server's replies, as the
// requests take them once the transfer is done: the table's size and place
// ("info") and a page of entries ("range").
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/players/HighScoreEntry.h"
#include "engine/frame/players/OnlineHighscoreInfo.h"
#include "engine/frame/players/OnlineHighscoreRange.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Makes score entries from the reply's items, as a game's factory does.
class EntryFactory : public Vantor::SharedFactory {
public:
    std::shared_ptr<Vantor::BaseObject> createFromLua(const Vantor::LuaVar&) override { return nullptr; }
    std::shared_ptr<Vantor::BaseObject> createFromProperty(const Vantor::PropertyPtr& property) override
    {
        auto entry = std::make_shared<Vantor::HighScoreEntry>();
        entry->readProperties(Vantor::asPropertyNode(property));
        return entry;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string reply(reinterpret_cast<const char*>(data), size);
    Vantor::OnlineHighscoreInfo info("fuzz", 1, "http://127.0.0.1/", "player", 1);
    info.readReply(reply);
    Vantor::OnlineHighscoreRange range("fuzz", 1, "http://127.0.0.1/", 0, 1000, std::make_shared<EntryFactory>());
    range.readReply(reply);
    return 0;
}
