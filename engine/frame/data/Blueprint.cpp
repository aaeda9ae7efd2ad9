#include "engine/frame/data/Blueprint.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/DataManager.h"

namespace Vantor {

SmartPtr<RefCountable> Blueprint::_Factory::createFromLua(const LuaVar&) { return {}; }

SmartPtr<RefCountable> Blueprint::_Factory::createFromProperty(const PropertyPtr& property)
{
    if (!property || !gApplication || !gApplication->dataManager())
        return {};
    const DataManager& data = *gApplication->dataManager();
    return data.createFrom(data.blueprints(), property->name());
}

} // namespace Vantor
