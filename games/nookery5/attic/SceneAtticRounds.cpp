// Starting a round from the attic: its title card, its sections loaded
// ahead and the other rounds' sections unloaded.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery5/attic/AtticSupport.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/rounds/LocationCodes.h"
#include "games/nookery5/rounds/SceneGameBase.h"
#include "games/nookery5/screens/SceneTransitionTitle.h"
#include "games/nookery5/screens/ScreenServices.h"

namespace nookery5 {

namespace {

constexpr int kMusicFadeOutMs = 2500;

using attic_support::hasText;
using attic_support::text;

// A missing picture gives a null sprite, which fillCard() hands to the card as it is.
Vantor::SmartPtr<Vantor::Sprite> pictureOf(const std::string& section, const std::string& name)
{
    std::shared_ptr<Vantor::Image> image = attic_support::picture(section, name);
    return image ? Vantor::SmartPtr<Vantor::Sprite>(new Vantor::Sprite(0.0f, 0.0f, image)) : nullptr;
}

std::string labelText(const Vantor::Label* label) { return label ? label->text().str() : std::string(); }

// The title card's picture and lines for the round, by the rows of the
// round's starter; a story round's card shows the attic's titles.
void fillCard(SceneTransitionTitle& card, SceneAttic* attic, const std::string& code, int index, int round, int mode)
{
    // The index counts from 0 and the text keys from 1, so index 0 reads "1_LOCATION_NAME".
    // Indexes past the story locations get an empty name.
    const std::string location = index < kStoryLocations ? text(std::to_string(index + 1) + "_LOCATION_NAME") : "";
    if (mode == SceneAttic::kStoryMode) {
        // The card copies its title from the attic's labels, so they are brought up to date first.
        // The attic is not null here: startRound() chooses the title card for a story round only
        // when there is an attic.
        attic->updateTitleTexts();
        card.titleText = Vantor::UTF8String(labelText(attic->titleLabel()) + text("TITLE_SEPARATOR")
                                            + labelText(attic->roundLabel()));
        const std::string story = code + "_" + std::to_string(round) + "_Story";
        card.storyText = Vantor::UTF8String(hasText(story) ? text(story) : "");
        card.picture = pictureOf(attic_support::kSection, "KEEPSAKE_" + code + "_" + std::to_string(round) + "_SMALL");
    } else if (mode != 0) {
        // This branch sets no picture, so the card keeps the one it has, if any.
        card.titleText = Vantor::UTF8String(text("Bonus_Round"));
        card.storyText = Vantor::UTF8String(text("Bonus_Transition"));
    } else {
        card.picture = pictureOf("default", "blitz_watch");
        card.titleText = Vantor::UTF8String(location + text("TITLE_SEPARATOR") + text("Blitz_Mode"));
        card.storyText = Vantor::UTF8String(text("Blitz_Transition"));
    }
}

} // namespace

// Makes the round's scene, starts loading its sections, chooses the transition and hands the scene
// over as the next one. An unknown location, a missing scene manager or a template that makes no
// round gives false, and no next scene is set.
bool SceneAttic::startRound(const std::string& locationCode, int round, int mode)
{
    const int index = locationIndex(locationCode);
    std::shared_ptr<Vantor::SceneManager> scenes = Vantor::applicationSceneManager();
    if (index < 0 || !scenes) {
        Vantor::log("startRound: \"%s\" is no location; nothing starts", locationCode.c_str());
        return false;
    }
    Vantor::SmartPtr<Vantor::Scene> made = scenes->createScene(locationCode, locationCode);
    if (std::shared_ptr<Vantor::ResourceManager> manager = resources()) {
        // The shared section and the location's own are requested first, then the other locations'
        // sections are dropped; the unloading skips the code being started.
        manager->startLoading("scenegame");
        preloadRoundSections(locationCode);
        unloadOtherRoundSections(locationCode);
    }
    // The cast gives null both when no scene was made and when the scene is of another type, so
    // one check covers the two cases.
    auto* roundScene = dynamic_cast<SceneGameBase*>(made.get());
    if (!roundScene) {
        Vantor::log("startRound: the template \"%s\" makes no round", locationCode.c_str());
        scenes->removeScene(made.get());
        return false;
    }
    SceneAttic* attic = current();
    // A story card takes its title from the attic's labels, so without an attic the default
    // transition is used. The other modes read their texts from the text table and can have the
    // card without one.
    if (mode == kStoryMode && !attic) {
        scenes->setTransition("TRANSITION_DEFAULT");
    } else {
        scenes->setTransition("TRANSITION_TITLE");
        // The card is filled only if the transition just set really is a SceneTransitionTitle;
        // with another kind the round still starts, without the card's texts.
        if (auto* card = dynamic_cast<SceneTransitionTitle*>(scenes->transition()))
            fillCard(*card, attic, locationCode, index, round, mode);
    }
    // The music goes quiet while the title card and the round load.
    if (std::shared_ptr<Vantor::SoundManager> sound = soundManager(); sound && sound->isSoundAvailable())
        sound->fadeMusicTo(0.0f, kMusicFadeOutMs);
    scenes->setNextScene(made.get());
    // The mode and round reach the scene here, after it has passed the type check; the round
    // number is passed on unchecked.
    roundScene->setMode(mode, round);
    if (std::shared_ptr<Vantor::ResourceManager> manager = resources();
        manager && manager->hasSection("dialogscrapbook"))
        manager->unloadSection("dialogscrapbook");
    return true;
}

void SceneAttic::preloadRoundSections(const std::string& locationCode)
{
    std::shared_ptr<Vantor::ResourceManager> manager = resources();
    const std::string section = roundSectionName(locationIndex(locationCode));
    // With no manager or an empty section name there is nothing to load, and the round's start
    // goes on regardless.
    if (!manager || section.empty())
        return;
    manager->startLoading(section);
    // The "_ani" section is optional: it is requested only where the manager knows it.
    if (manager->hasSection(section + "_ani"))
        manager->startLoading(section + "_ani");
}

void SceneAttic::unloadOtherRoundSections(const std::string& locationCode)
{
    std::shared_ptr<Vantor::ResourceManager> manager = resources();
    if (!manager)
        return;
    // Goes through the whole code table rather than remembering the last round, so sections left
    // from any earlier location are found too. The hasSection() checks skip those that do not
    // exist.
    for (int index = 0; index < static_cast<int>(LOCATION_CODES.size()); ++index) {
        if (locationCode == LOCATION_CODES[static_cast<std::size_t>(index)])
            continue;
        const std::string section = roundSectionName(index);
        if (manager->hasSection(section))
            manager->unloadSection(section);
        if (manager->hasSection(section + "_ani"))
            manager->unloadSection(section + "_ani");
    }
}

// Nothing is delayed here: startRound() runs within this call, with round 0 handed on to the card
// and to setMode().
bool SceneAttic::startRoundLater(const std::string& locationCode, int mode)
{
    return startRound(locationCode, 0, mode);
}

} // namespace nookery5
