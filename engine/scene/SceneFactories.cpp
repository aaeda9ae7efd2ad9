#include "engine/scene/SceneFactories.h"

#include "engine/frame/data/ObjectFactory.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/ModifierFrame.h"
#include "engine/scene/Sprite.h"

namespace Vantor {

void registerSceneFactories(ObjectFactory& factory)
{
    factory.registerFactory("GameNode", std::make_shared<GameNode::_Factory>());
    factory.registerFactory("Sprite", std::make_shared<Sprite::_Factory>());
    factory.registerSharedFactory("ModifierFrame", std::make_shared<ModifierFrame::_Factory>());
}

} // namespace Vantor
