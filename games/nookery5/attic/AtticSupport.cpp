/*
 * Gives the attic short calls for texts, numbers, pictures, sounds and Lua functions. When the
 * application's properties or a resource are missing, the helpers answer with false, zero or an
 * empty pointer, so a caller can skip one step and carry on. The bounded wait takes its condition
 * and its sleep from the caller and keeps no state.
 */
#include "games/nookery5/attic/AtticSupport.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/Image.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundLookup.h"
#include "engine/sound/SoundNode.h"
#include "games/nookery5/screens/ScreenServices.h"

namespace nookery5::attic_support {

namespace {

// Fetched afresh on each call and owned elsewhere, so the pointer should not be kept; null while
// no application exists.
Vantor::BasicProperties* properties()
{
    return Vantor::gApplication ? Vantor::gApplication->basicProperties().get() : nullptr;
}

} // namespace

std::string text(const std::string& key) { return Vantor::gameText(key); }

bool hasText(const std::string& key) { return properties() && properties()->hasString(key); }

// A 0 may be a stored value or stand for absent properties; the result does not tell them apart.
int integerOf(const std::string& key) { return properties() ? properties()->integerEntry(key) : 0; }

float floatOf(const std::string& key) { return properties() ? properties()->floatEntry(key) : 0.0f; }

std::shared_ptr<Vantor::Image> picture(const std::string& section, const std::string& name)
{
    std::shared_ptr<Vantor::ResourceManager> manager = resources();
    // The section is asked first, so getImage runs only for a name it holds.
    std::shared_ptr<Vantor::Image> image =
        manager && manager->findResource(section, name) ? manager->getImage(section, name) : nullptr;
    if (!image)
        Vantor::log("attic: no picture \"%s\" in section \"%s\"", name.c_str(), section.c_str());
    return image;
}

Vantor::SmartPtr<Vantor::SoundNode> soundNode(const std::string& section, const std::string& name)
{
    std::shared_ptr<Vantor::Sound> sound = Vantor::getSound(section, name);
    if (!sound) {
        Vantor::log("attic: no sound \"%s\" in section \"%s\"", name.c_str(), section.c_str());
        return nullptr;
    }
    // The new node is handed straight to a smart pointer, which the caller then holds.
    return Vantor::SmartPtr<Vantor::SoundNode>(new Vantor::SoundNode(sound));
}

void playSound(const std::string& section, const std::string& name)
{
    if (std::shared_ptr<Vantor::Sound> sound = Vantor::getSound(section, name))
        sound->play(1.0f, 0.0f, 1.0f, false);
    else
        Vantor::log("attic: no sound \"%s\" in section \"%s\"", name.c_str(), section.c_str());
}

Vantor::LuaArgument node(Vantor::GameNode* node) { return nodeArgument(node); }

Vantor::LuaArgument number(double value) { return Vantor::LuaArgument::number(value); }

void call(const std::string& function, std::initializer_list<Vantor::LuaArgument> arguments)
{
    callLuaWith(function, arguments);
}

// Polls before the first sleep, so a condition that already holds costs no time. With step 30 and
// limit 100 it sleeps four times, 120 ms in all, and polls once more before giving up. The step
// must be above zero, or the count never reaches a positive limit.
bool waitAtMost(const std::function<bool()>& done, int stepMs, int limitMs, const std::function<void(int)>& sleep)
{
    for (int waited = 0; !done(); waited += stepMs) {
        if (waited >= limitMs)
            return false;
        sleep(stepMs);
    }
    return true;
}

} // namespace nookery5::attic_support
