#include "games/larder_shared/LarderCanvas.h"

#include "games/larder_shared/SharedGame.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/User.h"

#include <cstdio>

namespace larder_shared {

LarderCanvas::LarderCanvas(Drive drive) : GameCanvas3(drive) {}

bool LarderCanvas::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "LarderCanvas") || GameCanvas3::isInstanceOf(className);
}

void LarderCanvas::setup(const lang::String& dataFolder, sprite::User* store, const lang::String& manifest,
                         int32_t unused)
{
    lang::String name = manifest;
    if (name.isEmpty())
        name = lang::getResourceString("REGISTRYNAME") + ".dat";
    GameCanvas3::setup(dataFolder, store, name, unused);
}

int32_t LarderCanvas::musicVolume()
{
    return user ? user->getInt("VOLUMEMUSIC", kDefaultMusicVolume) : kDefaultMusicVolume;
}

int32_t LarderCanvas::effectsVolume()
{
    return user ? user->getInt("VOLUMEFX", kDefaultEffectsVolume) : kDefaultEffectsVolume;
}

sprite::SpriteBase* LarderCanvas::named(const char* spriteName)
{
    sprite::SpriteBase* found = sprite(spriteName);
    if (!found)
        std::fprintf(stderr, "%s: no sprite %s in the data; step skipped\n", SharedGame::table().gameName, spriteName);
    return found;
}

sprite::SpriteBase* LarderCanvas::child(sprite::DialogSprite* dialog, const char* childName)
{
    sprite::SpriteBase* found = dialog ? dialog->sprite(childName) : nullptr;
    if (!found)
        std::fprintf(stderr, "%s: no child %s in %s; step skipped\n", SharedGame::table().gameName, childName,
                     dialog ? dialog->name.c_str() : "a missing dialog");
    return found;
}

void LarderCanvas::setShown(const char* spriteName, bool shown)
{
    if (sprite::SpriteBase* s = named(spriteName))
        s->setVisible(shown);
}

void LarderCanvas::setChildShown(sprite::DialogSprite* dialog, const char* childName, bool shown)
{
    if (sprite::SpriteBase* s = child(dialog, childName))
        s->setVisible(shown);
}

void LarderCanvas::logMissingDialog(const char* dialogName)
{
    std::fprintf(stderr, "%s: no dialog %s in the data\n", SharedGame::table().gameName, dialogName);
}

} // namespace larder_shared
