#include "games/nookery5/attic/SceneAttic.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery5/engine/ObjectRecords.h"
#include "games/nookery5/rounds/LocationCodes.h"
#include "games/nookery5/rounds/SceneGameBase.h"
#include "games/nookery5/screens/SceneTransitionTitle.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/DialogSupport.h"

namespace nookery5 {

int storyStage = 1;
std::string selectedLocation = "UNK";
int selectedRound = 0;
bool refreshSlotsPending = false;
bool roundFromScrapbook = false;
int scrapbookPage = 1;
int scrapbookPreviousPage = 1;
int scrapbookLowPage = 1;
int scrapbookHighPage = 1;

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
    SceneAttic* attic = current();
    if (mode == kStoryMode && !attic) {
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

SceneAttic::SceneAttic()
{
    m_containerState.fill(-1);
    m_slotPositions.fill({900.0f, 900.0f});
}

SceneAttic::~SceneAttic() = default;

SceneAttic* SceneAttic::fromNode(Vantor::GameNode* node)
{
    return node && Vantor::isKindOf(*node, "SceneAttic") ? static_cast<SceneAttic*>(node) : nullptr;
}

SceneAttic* SceneAttic::current() { return fromNode(nookery_shared::currentScene()); }

SceneAttic* SceneAttic::named()
{
    std::shared_ptr<Vantor::SceneManager> scenes = Vantor::applicationSceneManager();
    return scenes ? fromNode(scenes->getScene("SCENE_ATTIC")) : nullptr;
}

void SceneAttic::readProperties(const Vantor::PropertyNode* node) { SceneNookery5::readProperties(node); }
void SceneAttic::onShow() {}
void SceneAttic::update(int elapsedMs) { SceneNookery5::update(elapsedMs); }
void SceneAttic::handleMessage(const std::string&, Vantor::GameNode*) {}
bool SceneAttic::onMouseMove(const Vantor::MouseMessageData& at) { return SceneNookery5::onMouseMove(at); }
bool SceneAttic::onLeftDown(const Vantor::MouseMessageData& at) { return SceneNookery5::onLeftDown(at); }
bool SceneAttic::startBonusRound() { return false; }
void SceneAttic::updateConsoleButtons(int) {}
void SceneAttic::onScrapbookClosed(bool) {}
void SceneAttic::hideDarkOverlay() {}
void SceneAttic::openScrapbook() {}
void SceneAttic::onScrapbookButton() {}
void SceneAttic::onPlayButton() {}
void SceneAttic::onKeepsakeButton(Vantor::Button*) {}
void SceneAttic::onMainMenu() {}
void SceneAttic::setSlotButtonsEnabled(bool) {}
bool SceneAttic::isScrapbookButtonShown() const { return false; }
void SceneAttic::rolloverKeepsake(bool, bool, int) {}
void SceneAttic::updateProgress() {}
void SceneAttic::prepareProgress() {}
void SceneAttic::computeContainerStates() {}
void SceneAttic::applyContainerStates() {}
void SceneAttic::advanceToOpenContainer() {}
void SceneAttic::settleOnCompleteContainer() {}
void SceneAttic::loadSlotScores() {}
int SceneAttic::countEarned() const { return 0; }
int SceneAttic::countEarnedTotal() const { return 0; }
bool SceneAttic::isKeepsakeEarned(const std::string&) const { return false; }
void SceneAttic::buildKeepsakeSlots() {}
void SceneAttic::placeSlotNodes() {}
void SceneAttic::hideSlotKeepsakes() {}
void SceneAttic::orderSlotNodes() {}
void SceneAttic::selectKeepsake() {}
void SceneAttic::showKeepsakes() {}
void SceneAttic::showKeepsake(int) {}
void SceneAttic::showSelectedKeepsake() {}
void SceneAttic::updateTitleTexts() {}
void SceneAttic::hideTitles() {}
void SceneAttic::fadeInTitles() {}
void SceneAttic::fadeOutTitles() {}
void SceneAttic::refreshTitles() {}
void SceneAttic::openContainer() {}
void SceneAttic::highlightContainer(int) {}
void SceneAttic::sparkleNextContainer() {}
void SceneAttic::stopSparkles() {}
void SceneAttic::showBonusKey() {}
void SceneAttic::sendKeepsakesToSlots() {}
void SceneAttic::placeFlyingKeepsake() {}
void SceneAttic::sendKeepsakeToScrapbook() {}
void SceneAttic::fadeOutSlot(int) {}
const std::string& SceneAttic::keepsakeId(int container, int entry) const
{
    return m_keepsakeIds.at(static_cast<std::size_t>(container - 1)).at(static_cast<std::size_t>(entry - 1));
}

void SceneAttic::onHide()
{
    SceneNookery5::onHide();
    leaveSceneManager();
}

} // namespace nookery5
