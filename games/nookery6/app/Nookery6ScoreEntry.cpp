/*
 * Lets score entries be written under the game's own type name and rebuilt from Lua tables or
 * property nodes, with the base class doing the actual reading and writing.
 */
#include "games/nookery6/app/Nookery6ScoreEntry.h"

namespace nookery6 {

void Nookery6ScoreEntry::writeProperties(Vantor::PropertyNode& node) const
{
    HighScoreEntry::writeProperties(node);
    // Follows the base class's writing so that this type name is the last one set.
    node.setTypeName(kTypeName);
}

std::shared_ptr<Vantor::BaseObject> Nookery6ScoreEntry::_Factory::createFromLua(const Vantor::LuaVar& table)
{
    auto entry = std::make_shared<Nookery6ScoreEntry>();
    entry->readLua(table);
    return entry;
}

std::shared_ptr<Vantor::BaseObject>
Nookery6ScoreEntry::_Factory::createFromProperty(const Vantor::PropertyPtr& property)
{
    auto entry = std::make_shared<Nookery6ScoreEntry>();
    entry->readProperties(Vantor::asPropertyNode(property));
    return entry;
}

std::shared_ptr<Vantor::SharedFactory> Nookery6ScoreEntry::_Factory::makeShared()
{
    return std::make_shared<_Factory>();
}

} // namespace nookery6
