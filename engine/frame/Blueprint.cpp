/*
 * Turns a blueprint element into a node through the running application's data manager; a missing
 * property, application or manager gives an empty pointer instead of a crash.
 */
#include "engine/frame/Blueprint.h"

#include "engine/frame/Application.h"
#include "engine/frame/DataManager.h"
// The counted pointer needs the complete node type.
#include "engine/scene/GameNode.h"

namespace Vantor {

SmartPtr<GameNode> Blueprint::_Factory::createFromLua(const LuaVar&) { return {}; }

SmartPtr<GameNode> Blueprint::_Factory::createFromProperty(const PropertyPtr& property)
{
    if (!property || !gApplication || !gApplication->dataManager())
        return {};
    return gApplication->dataManager()->createBlueprint(property->name());
}

} // namespace Vantor
