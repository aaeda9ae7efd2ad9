/*
 * Moves a player's name in from property nodes or Lua tables and out to property nodes; the
 * remaining hooks are empty, so a derived class overrides just those it needs.
 */
#include "engine/frame/players/AbstractPlayer.h"

#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/lua/LuaVar.h"

namespace Vantor {

void AbstractPlayer::readProperties(const PropertyNode* node)
{
    // A null node or a missing key keeps the current name.
    if (node && node->hasProperty("name"))
        m_name = node->getText("name");
}

void AbstractPlayer::readLua(const LuaVar& table) { table.readField("name", m_name); }

void AbstractPlayer::writeProperties(PropertyNode& node) const
{
    node.addValue(std::make_unique<PropertyValue>("name", m_name.str(), true));
}

void AbstractPlayer::writeFileData(PropertyNode&) const {}

void AbstractPlayer::readFileData(const PropertyNode&) {}

void AbstractPlayer::onDeselected() {}

} // namespace Vantor
