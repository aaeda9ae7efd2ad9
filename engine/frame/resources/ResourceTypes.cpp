/*
 * Binds type names used in resource data to factories that create an object and let it read its
 * own settings. Scripts are bound separately because their factory depends on a Lua state.
 */
#include "engine/frame/resources/ResourceTypes.h"

#include "engine/frame/resources/ResourceFileBytes.h"
#include "engine/frame/resources/ResourceScript.h"
#include "engine/frame/resources/ResourceSection.h"
#include "engine/frame/resources/ResourceStream.h"

namespace Vantor {

void registerResourceTypes(ObjectFactory& factory, std::weak_ptr<LuaState> lua)
{
    // A section isn't a ResourceObject, but the factory template only needs readLua and
    // readProperties.
    factory.registerSharedFactory("Section", std::make_shared<ResourceFactory<ResourceSection>>());
    // Scripts run in a Lua state: without one the name stays unknown until
    // the state is made.
    if (!lua.expired())
        registerScriptResourceType(factory, lua);
    factory.registerSharedFactory("Sound", std::make_shared<ResourceFactory<ResourceSound>>());
    factory.registerSharedFactory("Stream", std::make_shared<ResourceFactory<ResourceStream>>());
    factory.registerSharedFactory("Particle", std::make_shared<ResourceFactory<ResourceParticle>>());
}

void registerScriptResourceType(ObjectFactory& factory, std::weak_ptr<LuaState> lua)
{
    // The factory captures the state weakly and gives it to each script it makes, so a new state
    // needs a new registration.
    factory.registerSharedFactory("Script", std::make_shared<ResourceFactory<ResourceScript>>([lua] {
                                      return std::make_shared<ResourceScript>(lua);
                                  }));
}

} // namespace Vantor
