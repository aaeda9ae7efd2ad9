#include "games/nookery5/attic/SceneAttic.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/AtticSupport.h"
#include "games/nookery5/engine/ObjectRecords.h"
#include "games/nookery5/rounds/LocationCodes.h"
#include "games/nookery5/rounds/SceneGameBase.h"
#include "games/nookery5/screens/SceneTransitionTitle.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/DialogSupport.h"

#include <algorithm>
#include <tuple>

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

using attic_support::hasText;
using attic_support::text;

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
    const std::string location = index < kStoryLocations ? text(std::to_string(index + 1) + "_LOCATION_NAME") : "";
    if (mode == SceneAttic::kStoryMode) {
        attic->updateTitleTexts();
        card.titleText = Vantor::UTF8String(labelText(attic->titleLabel()) + text("TITLE_SEPARATOR")
                                            + labelText(attic->roundLabel()));
        const std::string story = code + "_" + std::to_string(round) + "_Story";
        card.storyText = Vantor::UTF8String(hasText(story) ? text(story) : "");
        card.picture = pictureOf(attic_support::kSection, "KEEPSAKE_" + code + "_" + std::to_string(round) + "_SMALL");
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
            fillCard(*card, attic, locationCode, index, round, mode);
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

SceneAttic::SceneAttic() : m_hoverCursor(Vantor::Button::kHandCursor, this)
{
    m_containerState.fill(-1);
    m_slotPositions.fill({kUnreadSlot, kUnreadSlot});
}

SceneAttic::~SceneAttic()
{
    if (m_hoverCursorHeld)
        m_hoverCursor.pop();
}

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

void SceneAttic::readProperties(const Vantor::PropertyNode* node)
{
    SceneNookery5::readProperties(node);
    // A new game: the five rounds of the first location all unscored.
    std::shared_ptr<Nookery5Player> player = currentPlayer();
    if (!player)
        return;
    const auto& first = player->roundScores[0];
    if (std::all_of(first.begin(), first.end(), [](int score) { return score == 0; })) {
        selectedLocation = "UNK";
        selectedRound = 0;
        refreshSlotsPending = false;
        player->atticState = 1;
        storyStage = 0;
    }
}

Nookery5Player* SceneAttic::player() const { return currentPlayer().get(); }

int SceneAttic::currentContainer() const
{
    Nookery5Player* p = player();
    return p ? std::clamp(p->currentContainer, 1, kContainers) : 1;
}

int SceneAttic::atticState() const
{
    Nookery5Player* p = player();
    return p ? p->atticState : 1;
}

void SceneAttic::setAtticState(int state)
{
    if (Nookery5Player* p = player())
        p->atticState = state;
}

const std::string& SceneAttic::keepsakeId(int container, int entry) const
{
    static const std::string none;
    if (container < 1 || container > 15 || entry < 1 || entry > 5)
        return none;
    return m_keepsakeIds[static_cast<std::size_t>(container - 1)][static_cast<std::size_t>(entry - 1)];
}

std::string SceneAttic::containerKey(int n) const
{
    return std::to_string(n) + "_" + m_containerNames[static_cast<std::size_t>(n - 1)];
}

// Entering.

void SceneAttic::onShow()
{
    SceneNookery5::onShow();
    if (std::shared_ptr<Vantor::ResourceManager> manager = resources()) {
        if (manager->hasSection("dialogscrapbook"))
            manager->startLoading("dialogscrapbook");
        for (const char* section : {"sceneselection", "scenevignette", "blitz"})
            manager->unloadSection(section);
    }
    if (auto* mainMenu = requiredChildAs<Vantor::Button>(*this, "BUTTON_MM")) {
        mainMenu->setTarget(this);
        mainMenu->callback = [](Vantor::ToStringable* target, Vantor::ToStringable*) {
            if (auto* attic = dynamic_cast<SceneAttic*>(target))
                attic->onMainMenu();
        };
    }
    m_consoleReady = true;
    buildTitles();
    Nookery5Player* p = player();
    if (!p) {
        Vantor::log("attic: no current player; the room stays empty");
        return;
    }
    storyStage = p->isBonusRoundCompleted(kContainers) ? 9 : 0;
    if (m_keepsakeIds[0][0].empty())
        loadNames();
    if (storyStage == 9)
        enterFinished();
    else
        enterStory();
}

void SceneAttic::loadNames()
{
    for (int c = 0; c < 15; ++c)
        for (int k = 0; k < 5; ++k)
            m_keepsakeIds[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)] =
                text(std::to_string(c + 1) + "_" + std::to_string(k + 1));
    for (int c = 0; c < kContainers; ++c)
        m_containerNames[static_cast<std::size_t>(c)] = text("CONTAINERNAME_" + std::to_string(c + 1));
}

void SceneAttic::enterFinished()
{
    buildTitles();
    buildDarkOverlay();
    buildConsoleButtons();
    openScrapbook();
    if (m_scrapbookButton) {
        m_scrapbookButton->setVisible(false);
        m_scrapbookButton->setEnabled(false);
    }
}

void SceneAttic::enterStory()
{
    m_flightPending = false;
    crossfadeMusic("Music_Wind_Loop", 1000, 100, 600, kMusicStreamFlags, 1.0f);
    if (!m_rolloverSound)
        m_rolloverSound = attic_support::soundNode(attic_support::kSection, "SFX_KEEPSAKE_ROLLOVER");
    buildDarkOverlay();
    buildConsoleButtons();
    buildContainers();
    buildKeepsakeSlots();
    buildTitles();
    m_hoveredContainer = -1;
    computeContainerStates();
    applyContainerStates();
    loadSlotScores();
    prepareProgress();
    selectKeepsake();
    if (bonusGameDue()) {
        showButton(m_bonusButton.get(), true, false);
        showButton(m_replayButton.get(), false, false);
        showButton(m_playButton.get(), false, false);
    }
    hideSlotKeepsakes();
    if (currentContainer() != kContainers) {
        placeSlotNodes();
        loadSlotScores();
        showKeepsakes();
    }
    if (m_scrapbookButton)
        m_scrapbookButton->becomeChildOf(this);
    if (currentContainer() != kContainers)
        updateTitleTexts();
    hideTitles();
    if (m_bonusKey && m_bonusKey->isVisible())
        m_bonusKey->becomeChildOf(this);
    else
        fadeInTitles();
    orderSlotNodes();
    showBonusKey();
    sparkleNextContainer();
    sendKeepsakeToScrapbook();
    if (atticState() == 7) {
        const int previous = player()->previousRound;
        if (Keepsake* slot = slotKeepsake(previous - 1))
            slot->setVisible(false);
        using namespace attic_support;
        call("endOfContainerAnimSequence",
             {node(m_flyingKeepsake.get()), number(previous), number(player()->currentContainer), node(this)});
        call("delayPlayBonusButtonUpdate", {node(m_bonusButton.get()), node(this)});
        setAtticState(8);
    } else if (atticState() == 4) {
        setAtticState(0);
    }
    if (isFirstVisit())
        startStartTutorial();
    if (atticState() != 7 && countEarned() < 4)
        updateConsoleButtons(0);
}

bool SceneAttic::isFirstVisit() const
{
    Nookery5Player* p = player();
    return p && currentContainer() == 1 && !p->isContainerOpened(1) && p->roundScores[0][0] <= 0;
}

void SceneAttic::onHide()
{
    if (m_hoverCursorHeld) {
        m_hoverCursor.pop();
        m_hoverCursorHeld = false;
    }
    stopSparkles();
    if (m_bonusButton)
        m_bonusButton->setVisible(false);
    SceneNookery5::onHide();
    leaveSceneManager();
}

void SceneAttic::update(int elapsedMs)
{
    SceneNookery5::update(elapsedMs);
    if (!refreshSlotsPending)
        return;
    refreshSlotsPending = false;
    showKeepsakes();
    showSelectedKeepsake();
}

// Progress.

int SceneAttic::countEarned() const
{
    Nookery5Player* p = player();
    return p ? countEarnedIn(*p, m_keepsakeIds, currentContainer()) : 0;
}

int SceneAttic::countEarnedTotal() const
{
    Nookery5Player* p = player();
    return p ? nookery5::countEarnedTotal(*p, m_keepsakeIds) : 0;
}

bool SceneAttic::isKeepsakeEarned(const std::string& id) const
{
    Nookery5Player* p = player();
    return p && nookery5::isKeepsakeEarned(*p, id);
}

bool SceneAttic::allFourEarned(int container) const
{
    Nookery5Player* p = player();
    return p && countEarnedIn(*p, m_keepsakeIds, container) == 4;
}

bool SceneAttic::bonusGameDue() const
{
    Nookery5Player* p = player();
    const int c = currentContainer();
    return p && c >= 1 && !p->isContainerOpened(c + 1) && !p->isBonusRoundCompleted(c + 1) && allFourEarned(c);
}

void SceneAttic::loadSlotScores()
{
    Nookery5Player* p = player();
    const int c = currentContainer();
    if (!p || c == kContainers)
        return;
    for (int k = 0; k < kSlots; ++k) {
        // A bonus game's id reads the last location's score.
        const std::string& id = keepsakeId(c, k + 1);
        const std::optional<KeepsakeRef> ref = readKeepsakeId(id);
        const int round = ref ? std::clamp(ref->round, 1, Nookery5Player::kRounds) : 1;
        const int location = ref && ref->location >= 1 && ref->location <= kStoryLocations ? ref->location : 12;
        m_slotScores[static_cast<std::size_t>(k)] = static_cast<float>(
            p->roundScores[static_cast<std::size_t>(location - 1)][static_cast<std::size_t>(round - 1)]);
    }
    recomputeNextStep();
}

void SceneAttic::recomputeNextStep() { m_nextStep = currentContainer() == kContainers ? 5 : countEarned() + 1; }

void SceneAttic::updateProgress()
{
    Nookery5Player* p = player();
    if (!p)
        return;
    if (currentContainer() == kContainers) {
        setAtticState(5);
        recomputeNextStep();
        return;
    }
    loadSlotScores();
    const int state = progressState(*p, m_keepsakeIds);
    if (state == 7) {
        setAtticState(7);
        if (m_scrapbookButton) {
            m_scrapbookButton->setVisible(true);
            m_scrapbookButton->setEnabled(false);
        }
        return;
    }
    if (state >= 0) {
        setAtticState(state);
        return;
    }
    advanceToOpenContainer();
    if (p->isContainerOpened(currentContainer())) {
        setAtticState(2);
        return;
    }
    setAtticState(4);
    loadSlotScores();
    computeContainerStates();
    buildKeepsakeSlots();
}

void SceneAttic::advanceToOpenContainer()
{
    Nookery5Player* p = player();
    if (!p)
        return;
    for (int i = 1; i <= kContainers; ++i) {
        p->currentContainer = i;
        if (countEarned() != 4)
            break;
    }
}

void SceneAttic::settleOnCompleteContainer()
{
    Nookery5Player* p = player();
    if (!p)
        return;
    for (int i = 1; i <= kContainers; ++i) {
        p->currentContainer = i;
        if (allFourEarned(i) && !allFourEarned(i + 1))
            break;
    }
}

void SceneAttic::prepareProgress()
{
    Nookery5Player* p = player();
    if (!p)
        return;
    updateProgress();
    if (atticState() != 7) {
        advanceToOpenContainer();
        updateProgress();
        computeContainerStates();
        applyContainerStates();
        loadSlotScores();
        return;
    }
    settleOnCompleteContainer();
    m_flightPending = true;
    m_nextStep = 5;
    p->previousRound = p->currentRound;
    placeFlyingKeepsake();
    hideTitles();
    computeContainerStates();
    applyContainerStates();
    loadSlotScores();
}

void SceneAttic::computeContainerStates()
{
    Nookery5Player* p = player();
    if (!p)
        return;
    const int c = currentContainer();
    for (int i = 1; i <= kContainers; ++i) {
        int& state = m_containerState[static_cast<std::size_t>(i - 1)];
        if (i != c) {
            state = i < c ? kDone : kLocked;
            continue;
        }
        if (m_flightPending || (atticState() == 4 && countEarned() == 0 && !p->isContainerOpened(c))) {
            state = kClosed;
        } else if (c == 1 && !p->isContainerOpened(1) && p->roundScores[0][0] <= 0) {
            m_consoleReady = false;
            state = kClosed;
        } else {
            state = atticState() == 7 ? kLocked : kOpen;
        }
    }
    if (atticState() == 7)
        m_containerState[static_cast<std::size_t>(c - 1)] = kDone;
}

void SceneAttic::applyContainerStates()
{
    for (int i = 0; i < kContainers; ++i) {
        KeepsakeContainer* box = m_containers[static_cast<std::size_t>(i)].get();
        if (!box)
            continue;
        switch (m_containerState[static_cast<std::size_t>(i)]) {
        case kLocked: box->setVisible(false); break;
        case kClosed:
            box->setFrame(0);
            box->setAlpha(m_bonusKey && m_bonusKey->isVisible() ? kKeyWaitingAlpha : 1.0f);
            box->setVisible(true);
            break;
        case kOpen:
            box->setFrame(1);
            box->setVisible(true);
            break;
        case kDone:
            box->setFrame(1);
            box->setAlpha(1.0f);
            box->setVisible(true);
            break;
        default: break;
        }
    }
}

// Containers, key and sparkles.

void SceneAttic::buildContainers()
{
    if (!m_sparkleSound) {
        for (std::size_t s = 0; s < m_sparkles.size(); ++s) {
            m_sparkles[s] = new Vantor::Sprite(1000.0f, 1000.0f,
                                               attic_support::picture(attic_support::kSection, "CONTAINER_SPARKLE"));
            m_sparkles[s]->becomeChildOf(this);
            m_sparkles[s]->setVisible(false);
            if (s == 0)
                m_sparkles[s]->setFlipVertical(true);
            else
                m_sparkles[s]->setFlipHorizontal(true);
        }
        m_sparkleSound = attic_support::soundNode(attic_support::kSection, "SFX_CONTAINER_SPARKLE");
    }
    if (m_containers[0])
        return;
    for (int n = 1; n <= kContainers; ++n) {
        const std::string key = containerKey(n);
        const auto i = static_cast<std::size_t>(n - 1);
        m_containers[i] = new KeepsakeContainer(key, static_cast<float>(attic_support::integerOf(key + "_X")),
                                                static_cast<float>(attic_support::integerOf(key + "_Y")));
        m_containers[i]->setCommand(key);
        std::shared_ptr<Vantor::Image> outlineImage = attic_support::picture(attic_support::kSection, key + "_OUTLINE");
        m_outlines[i] =
            new KeepsakeContainer(static_cast<float>(attic_support::integerOf(key + "_OUTLINE_X")),
                                  static_cast<float>(attic_support::integerOf(key + "_OUTLINE_Y")), outlineImage);
        m_outlines[i]->setVisible(true);
        m_outlines[i]->setAlpha(kOutlineRestAlpha);
        m_outlines[i]->setHitMaskThreshold(0.01f);
        m_outlines[i]->setAnchorPoint(0u);
        m_containers[i]->becomeChildOf(this);
        m_locks[i] =
            new Vantor::Sprite(attic_support::floatOf(key + "_LOCK_X"), attic_support::floatOf(key + "_LOCK_Y"),
                               attic_support::picture(attic_support::kSection, "LOCK"));
        m_locks[i]->setAnchorPoint(4u);
        m_locks[i]->becomeChildOf(this);
    }
}

void SceneAttic::highlightContainer(int index)
{
    if ((m_darkOverlay && m_darkOverlay->isVisible()) || !m_outlines[0])
        return;
    Nookery5Player* p = player();
    for (int j = 0; j < kContainers; ++j) {
        KeepsakeContainer* outline = m_outlines[static_cast<std::size_t>(j)].get();
        Vantor::Sprite* lock = m_locks[static_cast<std::size_t>(j)].get();
        if (j == index) {
            fadeTo(outline, 1.0f, kHighlightMs);
            outline->becomeChildOf(this);
            lock->becomeChildOf(this);
            const int state = m_containerState[static_cast<std::size_t>(j)];
            if (p && !p->isContainerOpened(j + 1) && state != kClosed && state != kOpen)
                fadeTo(lock, 1.0f, kHighlightMs);
        } else if (outline->color().alpha() > kOutlineRestAlpha) {
            fadeTo(outline, kOutlineRestAlpha, kUnhighlightMs);
            fadeTo(lock, 0.0f, kUnhighlightMs);
        }
    }
}

void SceneAttic::fadeTo(Vantor::Sprite* sprite, float alpha, int ms)
{
    if (!sprite)
        return;
    sprite->cancelAnimations();
    if (!animationGroup()) {
        sprite->setAlpha(alpha);
        return;
    }
    auto fade = Vantor::ModifierAlpha::create(sprite, sprite->color().alpha(), alpha, ms);
    fade->setTarget(sprite);
    animationGroup()->addChild(fade);
}

void SceneAttic::sparkleNextContainer()
{
    const int state = atticState();
    if (state != 1 && state != 4 && state != 7)
        return;
    for (int i = 0; i < kContainers; ++i) {
        const int look = m_containerState[static_cast<std::size_t>(i)];
        if (look == kOpen) {
            if (m_flightPending)
                sparkleContainer(i);
            return;
        }
        if (look == kClosed && m_bonusKey && m_bonusKey->isVisible()) {
            sparkleContainer(i);
            return;
        }
    }
}

void SceneAttic::sparkleContainer(int index)
{
    Nookery5Player* p = player();
    if (!p || p->isContainerOpened(index + 1) || !m_sparkles[0])
        return;
    const std::string key = containerKey(index + 1);
    const double time = atticState() == 7 ? 1600.0 : 100.0;
    using namespace attic_support;
    for (std::size_t s = 0; s < m_sparkles.size(); ++s) {
        m_sparkles[s]->setPosition(floatOf(key + "_LOCK_X"), floatOf(key + "_LOCK_Y"));
        m_sparkles[s]->setAnchorPoint(4u);
        call("sparkleContainer", {node(m_sparkles[s].get()), node(this), number(time), number(static_cast<double>(s))});
        call("sparkleContainerSound", {node(m_sparkles[s].get()), node(this), number(time)});
    }
}

void SceneAttic::stopSparkles()
{
    if (!m_sparkleSound)
        return;
    for (const auto& sparkle : m_sparkles)
        if (sparkle) {
            sparkle->cancelAnimations();
            sparkle->setVisible(false);
        }
}

void SceneAttic::showBonusKey()
{
    Nookery5Player* p = player();
    if (!p || atticState() == 7 || storyStage == 9)
        return;
    const int c = currentContainer();
    if (atticState() != 4 && p->isContainerOpened(c))
        return;
    if (!m_bonusKey) {
        m_bonusKey = new Vantor::Sprite(1000.0f, 1000.0f, nullptr);
        m_bonusKey->becomeChildOf(this);
    }
    m_bonusKey->setImage(attic_support::picture(attic_support::kSection, "BONUS_KEY_" + std::to_string(c - 1)));
    m_bonusKey->setVisible(true);
    applyContainerStates();
}

void SceneAttic::openContainer()
{
    Nookery5Player* p = player();
    const int c = currentContainer();
    KeepsakeContainer* box = container(c - 1);
    if (!p || !box)
        return;
    p->setContainerOpened(c, true);
    dropBonusKey();
    sendKeepsakesToSlots();
    if (Vantor::Sprite* lockOfC = lock(c - 1); lockOfC && lockOfC->isVisible())
        lockOfC->setVisible(false);
    m_containerState[static_cast<std::size_t>(c - 1)] = kDone;
    const double x = box->x(), y = box->y();
    using namespace attic_support;
    for (const auto& [dx, dy, size] : {std::tuple{0, 0, 110},
                                       {50, 0, 120},
                                       {-50, 0, 120},
                                       {75, -50, 100},
                                       {-75, 50, 100},
                                       {5, -75, 70},
                                       {-5, 75, 70}})
        call("dustCloud", {number(x + dx), number(y + dy), number(size)});
    call("delayContainerOpening", {node(this)});
    stopSparkles();
}

void SceneAttic::dropBonusKey()
{
    if (!m_bonusKey)
        return;
    if (m_scrapbookButton && !(currentContainer() == 1 && !m_firstKeepsakeShown))
        m_scrapbookButton->setEnabled(true);
    m_bonusKey->setVisible(false);
    attic_support::call("delayUpdateButton", {attic_support::node(m_playButton.get()), attic_support::node(this)});
}

void SceneAttic::onMainMenu()
{
    if (m_bonusKey && m_bonusKey->isVisible())
        m_bonusKey->setVisible(false);
    changeScene({"SCENE_SELECTION", "sceneselection", true, false});
}

// Pointer.

bool SceneAttic::onMouseMove(const Vantor::MouseMessageData& at)
{
    SceneNookery5::onMouseMove(at);
    m_pointer = Vantor::Point_t<float>{at.x, at.y};
    if (m_bonusKey && m_bonusKey->isVisible()) {
        m_bonusKey->setPosition(m_pointer.x - m_bonusKey->width() / 2, m_pointer.y - m_bonusKey->height() / 2);
        m_bonusKey->becomeChildOf(this);
    }
    if (m_scrapbookButton && m_scrapbookButton->isVisible()) {
        for (int i = 0; i < kContainers; ++i) {
            const int state = m_containerState[static_cast<std::size_t>(i)];
            KeepsakeContainer* outline = m_outlines[static_cast<std::size_t>(i)].get();
            if (outline && state != kOpen && state != kDone && outline->isInside(m_pointer)) {
                if (i != m_hoveredContainer) {
                    m_hoveredContainer = i;
                    highlightContainer(i);
                }
                return false;
            }
        }
    }
    if (m_scrapbookButton && m_scrapbookButton->isEnabled() && m_scrapbookButton->isInside(m_pointer)) {
        if (!m_scrapbookHovered)
            attic_support::playSound(attic_support::kSection, "SFX_SCRAPBOOK_OVER");
        m_scrapbookHovered = true;
    } else {
        m_scrapbookHovered = false;
    }
    highlightContainer(-1);
    m_hoveredContainer = -1;
    return false;
}

bool SceneAttic::onLeftDown(const Vantor::MouseMessageData& at)
{
    const Vantor::Point_t<float> point{at.x, at.y};
    KeepsakeContainer* box = container(currentContainer() - 1);
    if (m_bonusKey && m_bonusKey->isVisible() && box && box->isInside(point)) {
        openContainer();
        return true;
    }
    if (m_bonusButton && m_bonusButton->isEnabled() && m_bonusButton->isInside(point) && m_nextStep == 5
        && m_scrapbookButton && m_scrapbookButton->isVisible()) {
        startBonusRound();
        return true;
    }
    // Any other press belongs to whoever is below: the room itself takes none.
    return false;
}

// Messages.

void SceneAttic::handleMessage(const std::string& command, Vantor::GameNode*)
{
    static const std::array<const char*, 4> hideSlot = {
        "callBackHideFirstKeepsakeLocation", "callBackHideSecondKeepsakeLocation", "callBackHideThirdKeepsakeLocation",
        "callBackHideFourthKeepsakeLocation"};
    if (command == "openScrapbook") {
        attic_support::playSound("dialogscrapbook", "SFX_OPEN_SCRAPBOOK");
        openScrapbook();
    } else if (command == "DelayUpdateButton" || command == "DelayUpdatePlayButtons") {
        updateConsoleButtons(0);
    } else if (command == "DelayScrapbookButtonUpdate") {
        showButton(m_scrapbookButton.get(), true, true);
    } else if (command == "enablePlayBonusButton") {
        if (m_bonusButton)
            m_bonusButton->setEnabled(true);
    } else if (command == "DelayDialog_HowToPlayKeepsakeButtons") {
        openTutorial("HOW_TO_PLAY_KEEPSAKE_BUTTONS", "CLOSE_START_KEEPSAKE_TUTORIAL");
        m_consoleReady = true;
    } else if (command == "DelayDialog_HowToPlayScrapbook") {
        openTutorial("HOW_TO_PLAY_SCRAPBOOK", "CLOSE_START_TUTORIAL");
        // Over an open book the button would open a second one; the book's
        // closing brings the button back.
        if (!m_scrapbookOpen)
            showButton(m_scrapbookButton.get(), true, true);
    } else if (command == "ShowTutorial_KeepakeButtonsInAttic") {
        if (currentContainer() == 1 && !m_consoleReady)
            attic_support::call("delayHowToPlayKeepsakeButtonsDialog", {attic_support::node(this)});
    } else if (command == "shakeScrapbook") {
        attic_support::call("shakeScrapbookButton", {attic_support::node(m_scrapbookButton.get())});
        attic_support::playSound(attic_support::kSection, "SOUND_SHAKE_SCRAPBOOK");
    } else if (command == "updateAtticConsoleButtons") {
        updateAtticConsoleButtons();
    } else if (command == "DelayPlayBonusButtonUpdate") {
        offerBonusGame();
    } else if (command == "Update console titles") {
        showSelectedKeepsake();
        refreshTitles();
    } else if (command == "Update z order") {
        for (int k = 0; k < kSlots; ++k)
            if (m_slotScores[static_cast<std::size_t>(k)] < 10.0f)
                attic_support::call("fadeInKeepsakeButton",
                                    {attic_support::node(smallButton(k)), attic_support::node(container(k))});
    } else if (command == "DelaySelectedKeepsake") {
        showKeepsakes();
        showSelectedKeepsake();
    } else if (command == "setNewSelectedKeepsake") {
        showSelectedKeepsake();
    } else if (command == "Delay keepsakecontainer opening") {
        if (KeepsakeContainer* box = container(currentContainer() - 1)) {
            box->setAlpha(1.0f);
            box->setFrame(1);
        }
    } else if (command == "START_BONUS_GAME") {
        if (m_nextStep == 5)
            startBonusRound();
    } else if (const auto slot = std::find(hideSlot.begin(), hideSlot.end(), command); slot != hideSlot.end()) {
        fadeOutSlot(static_cast<int>(slot - hideSlot.begin()));
    }
    // "PlaySparkleContainerSound", "callBackSetTheStage",
    // "CLOSE_START_KEEPSAKE_TUTORIAL", "CLOSE_START_TUTORIAL" and anything
    // else: accepted, nothing to do.
}

bool SceneAttic::startBonusRound()
{
    const std::optional<KeepsakeRef> bonus = readKeepsakeId(keepsakeId(currentContainer(), 5));
    if (!bonus || bonus->round < 0) {
        Vantor::log("attic: container %d names no bonus game", currentContainer());
        return false;
    }
    return startRound(bonus->code, 0, bonus->round);
}

} // namespace nookery5
