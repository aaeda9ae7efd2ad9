/*
 * Registers the factory that lets an object factory build GameNode objects under the name
 * "GameNode".
 */
#include "engine/scene/EngineFactories.h"

#include "engine/frame/ObjectFactory.h"
#include "engine/scene/GameNode.h"

namespace Vantor {

void registerEngineFactories(ObjectFactory& factory)
{
    factory.registerFactory("GameNode", std::make_shared<GameNode::_Factory>());
}

} // namespace Vantor
