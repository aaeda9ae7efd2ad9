#include "engine/frame/data/Blueprint.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/DataManager.h"
#include "engine/frame/data/PropertyNode.h"

namespace Vantor {

SmartPtr<RefCountable> Blueprint::_Factory::createFromLua(const LuaVar&) { return {}; }

SmartPtr<RefCountable> Blueprint::_Factory::createFromProperty(const PropertyPtr& property)
{
    if (!property || !gApplication || !gApplication->dataManager())
        return {};
    // A blueprint that names itself, directly or through others, would
    // recurse for ever: past this depth it makes nothing.
    static thread_local int depth = 0;
    if (depth >= kMaxDepth) {
        log("Warning: blueprint %s nests deeper than %d blueprints; nothing made\n", property->name().c_str(),
            kMaxDepth);
        return {};
    }
    const DataManager& data = *gApplication->dataManager();
    // Nookery5 hands the factory an empty node in place of a missing
    // blueprint, so the data's author sees the factory's "Type not found"
    // warning; Nookery6 makes nothing without a word.
    if (engineVariant() == EngineVariant::Nookery5 && !data.blueprints().getNode(property->name())) {
        if (const std::shared_ptr<ObjectFactory>& factory = gApplication->objectFactory())
            factory->createObject(std::make_shared<PropertyNode>("", ""));
        return {};
    }
    ++depth;
    SmartPtr<RefCountable> made = data.createFrom(data.blueprints(), property->name());
    --depth;
    return made;
}

} // namespace Vantor
