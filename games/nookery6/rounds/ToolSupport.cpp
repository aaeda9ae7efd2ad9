/*
 * Plays the tools' sounds, passing over one that cannot be found, and puts an item back at rest in
 * its home place.
 */
#include "games/nookery6/rounds/ToolSupport.h"

#include "engine/sound/Sound.h"
#include "engine/sound/SoundLookup.h"
#include "games/nookery6/rounds/FindableItem.h"

namespace nookery6 {

void playToolSound(const char* name)
{
    // The first character is read straight away, so the name must not be null.
    if (*name == '\0')
        return;
    if (std::shared_ptr<Vantor::Sound> sound = Vantor::getSound("scenegame", name))
        sound->play(1.0f, 0.0f, 1.0f, false);
}

void sendHome(FindableItem& item)
{
    item.shaking = false;
    item.setPosition(item.homeX, item.homeY);
}

} // namespace nookery6
