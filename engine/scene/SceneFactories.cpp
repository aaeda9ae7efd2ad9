/*
 * Fills an object factory with the makers of the scene's types, each under the name that asks for
 * it. ModifierFrame and Particle go in as shared factories, the other three as plain ones.
 */
#include "engine/scene/SceneFactories.h"

#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/resources/ResourceFileBytes.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/ModifierFrame.h"
#include "engine/scene/ParticleDecoder.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/Sprite.h"

namespace Vantor {

void registerSceneFactories(ObjectFactory& factory)
{
    factory.registerFactory("GameNode", std::make_shared<GameNode::_Factory>());
    factory.registerFactory("Sprite", std::make_shared<Sprite::_Factory>());
    factory.registerSharedFactory("ModifierFrame", std::make_shared<ModifierFrame::_Factory>());
    factory.registerFactory("ParticleEffect", std::make_shared<ParticleEffect::_Factory>());
    // The lambda holds the decoder, so each ResourceParticle it makes gets the same one.
    auto decoder = std::make_shared<ParticleDecoder>();
    factory.registerSharedFactory("Particle", std::make_shared<ResourceFactory<ResourceParticle>>([decoder] {
                                      return std::make_shared<ResourceParticle>(decoder);
                                  }));
}

} // namespace Vantor
