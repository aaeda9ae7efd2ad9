/*
 * Fetches pictures, fonts, sounds and layout numbers by name for the scrapbook. Pictures and fonts
 * come from the shared resource manager, sounds from the engine's own lookup, and numbers from the
 * application's basic properties. Failed picture, font and sound lookups are logged here, so
 * callers only have to test for null. Nothing is kept between calls.
 */
#include "games/nookery5/scrapbook/ScrapbookSupport.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/Image.h"
#include "engine/media/font/ResourceFont.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundLookup.h"
#include "games/nookery5/screens/ScreenServices.h"

namespace nookery5 {

std::shared_ptr<Vantor::Image> scrapbookImage(const std::string& section, const std::string& name)
{
    std::shared_ptr<Vantor::ResourceManager> manager = resources();
    // findResource is asked first, so getImage runs only for a name the manager knows. Without a
    // manager the lookup ends in the same null and the same log line.
    std::shared_ptr<Vantor::Image> image =
        manager && manager->findResource(section, name) ? manager->getImage(section, name) : nullptr;
    if (!image)
        Vantor::log("Scrapbook: no image \"%s\" in section \"%s\"", name.c_str(), section.c_str());
    return image;
}

std::shared_ptr<Vantor::Font> scrapbookFont(const std::string& section, const std::string& name)
{
    std::shared_ptr<Vantor::ResourceManager> manager = resources();
    std::shared_ptr<Vantor::Font> font =
        manager && manager->findResource(section, name) ? Vantor::getFont(*manager, section, name) : nullptr;
    if (!font)
        Vantor::log("Scrapbook: no font \"%s\" in section \"%s\"", name.c_str(), section.c_str());
    return font;
}

void playScrapbookSound(const std::string& section, const std::string& name)
{
    if (std::shared_ptr<Vantor::Sound> sound = Vantor::getSound(section, name))
        sound->play(1.0f, 0.0f, 1.0f, false);
    else
        Vantor::log("Scrapbook: no sound \"%s\" in section \"%s\"", name.c_str(), section.c_str());
}

float scrapbookFloat(const std::string& key)
{
    // Without an application or its basic properties the result is also 0, and nothing is logged.
    const std::shared_ptr<Vantor::BasicProperties> basics =
        Vantor::gApplication ? Vantor::gApplication->basicProperties() : nullptr;
    return basics ? basics->floatEntry(key) : 0.0f;
}

} // namespace nookery5
