#include "games/nookery5/attic/SceneAttic.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery5/rounds/LocationCodes.h"
#include "games/nookery5/rounds/SceneGameBase.h"
#include "games/nookery5/screens/SceneTransitionTitle.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/DialogSupport.h"

namespace nookery5 {

int storyStage = 1;
int scrapbookPage = 1;
int scrapbookPreviousPage = 1;

namespace {

constexpr int kMusicFadeOutMs = 2500;

std::string text(const std::string& key) { return Vantor::gameText(key); }

bool hasText(const std::string& key)
{
    return Vantor::gApplication && Vantor::gApplication->basicProperties()
        && Vantor::gApplication->basicProperties()->hasString(key);
}

Vantor::SmartPtr<Vantor::Sprite> pictureOf(const std::string& section, const std::string& name)
{
    std::shared_ptr<Vantor::ResourceManager> manager = resources();
    std::shared_ptr<Vantor::Image> image =
        manager && manager->findResource(section, name) ? manager->getImage(section, name) : nullptr;
    return image ? Vantor::SmartPtr<Vantor::Sprite>(new Vantor::Sprite(0.0f, 0.0f, image)) : nullptr;
}

// The title card's picture and lines for the round, by the rows of the
// round's starter.
void fillCard(SceneTransitionTitle& card, const std::string& code, int index, int round, int mode)
{
    const std::string location = index < kStoryLocations ? text(std::to_string(index + 1) + "_LOCATION_NAME") : "";
    if (mode == SceneAttic::kStoryMode) {
        card.titleText =
            Vantor::UTF8String(location + text("TITLE_SEPARATOR") + text("ROUND_TITLE") + " " + std::to_string(round));
        const std::string story = code + "_" + std::to_string(round) + "_Story";
        card.storyText = Vantor::UTF8String(hasText(story) ? text(story) : "");
        card.picture = pictureOf("sceneattic", "KEEPSAKE_" + code + "_" + std::to_string(round) + "_SMALL");
    } else if (mode != 0) {
        card.titleText = Vantor::UTF8String(text("Bonus_Round"));
        card.storyText = Vantor::UTF8String(text("Bonus_Transition"));
    } else {
        card.picture = pictureOf("default", "blitz_watch");
        card.titleText = Vantor::UTF8String(location + text("TITLE_SEPARATOR") + text("Blitz_Mode"));
        card.storyText = Vantor::UTF8String(text("Blitz_Transition"));
    }
}

// "AtticBonus_" + m: the stand-in's button of bonus game m (1-4) at the
// first bonus location; 0 for any other command.
int bonusGameOf(const std::string& command)
{
    static const std::string prefix = "AtticBonus_";
    if (command.size() != prefix.size() + 1 || !command.starts_with(prefix))
        return 0;
    const char game = command.back();
    return game >= '1' && game <= '4' ? game - '0' : 0;
}

} // namespace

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
        manager->startLoading("scenegame");
        preloadRoundSections(locationCode);
        unloadOtherRoundSections(locationCode);
    }
    auto* roundScene = dynamic_cast<SceneGameBase*>(made.get());
    if (!roundScene) {
        Vantor::log("startRound: the template \"%s\" makes no round", locationCode.c_str());
        scenes->removeScene(made.get());
        return false;
    }
    const bool fromAttic = dynamic_cast<SceneAttic*>(nookery_shared::currentScene()) != nullptr;
    if (mode == kStoryMode && !fromAttic) {
        scenes->setTransition("TRANSITION_DEFAULT");
    } else {
        scenes->setTransition("TRANSITION_TITLE");
        if (auto* card = dynamic_cast<SceneTransitionTitle*>(scenes->transition()))
            fillCard(*card, locationCode, index, round, mode);
    }
    // The music goes quiet while the title card and the round load.
    if (std::shared_ptr<Vantor::SoundManager> sound = soundManager(); sound && sound->isSoundAvailable())
        sound->fadeMusicTo(0.0f, kMusicFadeOutMs);
    scenes->setNextScene(made.get());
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
    if (!manager || section.empty())
        return;
    manager->startLoading(section);
    if (manager->hasSection(section + "_ani"))
        manager->startLoading(section + "_ani");
}

void SceneAttic::unloadOtherRoundSections(const std::string& locationCode)
{
    std::shared_ptr<Vantor::ResourceManager> manager = resources();
    if (!manager)
        return;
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

bool SceneAttic::startRoundLater(const std::string& locationCode, int mode)
{
    return startRound(locationCode, 0, mode);
}

void SceneAttic::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    // "AtticPlay_" + code + "_" + round: the stand-in's button of a story
    // round ("AtticPlay" alone: the first round of "LEM").
    if (command == "AtticPlay")
        startRound("LEM", 1, kStoryMode);
    else if (command.starts_with("AtticPlay_") && command.size() > 14)
        startRound(command.substr(10, 3), Vantor::stringToInt(command.substr(14)), kStoryMode);
    else if (const int game = bonusGameOf(command); game > 0)
        startRound("COR", 0, game);
    else if (command == "AtticMainMenu")
        changeScene({"SCENE_SELECTION", "sceneselection", false, true});
    else
        SceneNookery5::handleMessage(command, sender);
}

void SceneAttic::onHide()
{
    SceneNookery5::onHide();
    leaveSceneManager();
}

} // namespace nookery5
