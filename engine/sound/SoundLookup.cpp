/*
 * Finds sounds in the application's resource manager and splits the combined names that scripts
 * use for them.
 */
#include "engine/sound/SoundLookup.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/sound/Sound.h"

namespace Vantor {

std::shared_ptr<Sound> getSound(const std::string& section, const std::string& name)
{
    if (!gApplication || !gApplication->resourceManager())
        return nullptr;
    return gApplication->resourceManager()->getObjectAs<Sound>(section, name);
}

// Only the first colon counts: "a:b:c" gives "a" and "b:c". The section is written before the text
// is read again, so it must not be the same string as the text.
void splitSoundName(const std::string& text, std::string& section, std::string& name)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        section = name = text;
        return;
    }
    section = text.substr(0, colon);
    name = text.substr(colon + 1);
}

} // namespace Vantor
