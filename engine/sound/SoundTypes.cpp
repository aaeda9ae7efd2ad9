/*
 * Registers the factories for sound nodes and sound resources, and sets the hook that turns an
 * animation step's text into a sound modifier with its duration.
 */
#include "engine/sound/SoundTypes.h"

#include "engine/frame/resources/ResourceFileBytes.h"
#include "engine/scene/AnimationBuilder.h"
#include "engine/sound/ModifierSound.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundDecoder.h"
#include "engine/sound/SoundLookup.h"
#include "engine/sound/SoundNode.h"

namespace Vantor {

void registerSoundTypes(ObjectFactory& factory)
{
    factory.registerFactory("SoundNode", std::make_shared<SoundNode::_Factory>());
    // One decoder serves all the resources this factory makes; the lambda's copy of the pointer
    // keeps it alive.
    auto decoder = std::make_shared<SoundDecoder>();
    factory.registerSharedFactory("Sound", std::make_shared<ResourceFactory<ResourceSound>>([decoder] {
                                      return std::make_shared<ResourceSound>(decoder);
                                  }));
    setAnimationSoundHook([](const std::string& text, bool wait, bool loop) {
        std::string section;
        std::string name;
        splitSoundName(text, section, name);
        const int mode = wait ? (loop ? ModifierSound::kLoopedUntilCancelled : ModifierSound::kOnceAndWait)
                              : (loop ? ModifierSound::kLooped : ModifierSound::kOnce);
        auto modifier = ModifierSound::create(section, name, mode);
        // A waiting step lasts as long as its sound; an unknown sound, not at all.
        const int duration = modifier->sound() ? modifier->sound()->length() : 0;
        // For 'sfx:tone' with wait and no loop, this is a kOnceAndWait modifier with the tone's
        // length, 1000 ms, as duration.
        return AnimationSoundStep{modifier, duration};
    });
}

} // namespace Vantor
