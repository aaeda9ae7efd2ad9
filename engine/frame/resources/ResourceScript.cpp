/*
 * Describes a script entry that counts as loaded from construction, so a section's search for
 * unloaded resources passes over it; its data adds only a reloadable flag, which stays true unless
 * set otherwise.
 */
#include "engine/frame/resources/ResourceScript.h"

#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"

namespace Vantor {

ResourceScript::ResourceScript(std::weak_ptr<LuaState> lua) : m_lua(std::move(lua)) { markLoaded(); }

void ResourceScript::readProperties(const PropertyNode* node)
{
    ResourceObject::readProperties(node);
    if (node && node->hasProperty("reloadable"))
        m_reloadable = node->getBoolean("reloadable");
}

void ResourceScript::readLua(const LuaVar& table)
{
    ResourceObject::readLua(table);
    table.readField("reloadable", m_reloadable);
}

} // namespace Vantor
