#include "games/nookery6/screens/SceneMap.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/lua/LuaBinding.h"
#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierLocation.h"
#include "engine/scene/ModifierMethod.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundLookup.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/rounds/SceneGameBase.h"
#include "games/nookery6/screens/LocationNames.h"
#include "games/nookery6/screens/MapStars.h"
#include "games/nookery6/screens/SceneChanges.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery6/screens/TripScript.h"
#include "games/nookery_shared/PauseSound.h"

namespace nookery6 {

namespace {

constexpr int kTrips = Nookery6Player::kTrips;
constexpr int kLocations = Nookery6Player::kLocations;
constexpr const char* kGoLevel = "GoLevel_";

// The legend: one label per kind of special item, with the kind and the
// number of such items each location holds.
struct LegendEntry {
    const char* label;
    int kind;
    int total;
};
constexpr std::array<LegendEntry, 6> kLegend = {{
    {"Legend_Hints", 4, 4},
    {"Legend_Therms", 5, 2},
    {"Legend_Cameras", 9, 3},
    {"Legend_Suitcases", 10, 3},
    {"Legend_Powerup", 13, 2},
    {"Legend_PassportStamp", 11, 1},
}};
// The order in which the legend fades in, as indexes into kLegend.
constexpr std::array<int, 6> kLegendFadeInOrder = {1, 2, 0, 3, 5, 4};

// The script functions that run arrow i (1-6) slowly and fast.
constexpr std::array<const char*, SceneMap::kArrows> kSlowScrolls = {
    "scrollRightToLeft", "scrollLeftToRight", "scrollLeftToRight",
    "scrollLeftToRight", "scrollLeftToRight", "scrollRightToLeft",
};
constexpr std::array<const char*, SceneMap::kArrows> kFastScrolls = {
    "fastScrollRightToLeft", "fastScrollLeftToRight", "fastScrollRightToLeft",
    "fastScrollLeftToRight", "fastScrollLeftToRight", "fastScrollRightToLeft",
};

void playSound(const char* section, const char* name)
{
    if (std::shared_ptr<Vantor::Sound> sound = Vantor::getSound(section, name))
        sound->play(1.0f, 0.0f, 1.0f, false);
}

// vtx.SceneMap's isDone(self, location name, round).
int isDoneFromLua(lua_State* L)
{
    const char* name = lua_isstring(L, 2) ? lua_tostring(L, 2) : "";
    const double round = lua_isnumber(L, 3) ? lua_tonumber(L, 3) : 0.0;
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    // Checked before the cast: a number far outside int's range is no round.
    const bool inRange = round >= 1.0 && round <= Nookery6Player::kRounds;
    lua_pushboolean(L, player && inRange && SceneMap::isRoundDone(*player, name, static_cast<int>(round)));
    return 1;
}

const luaL_Reg kSceneMapFunctions[] = {
    {"isDone", isDoneFromLua},
    {nullptr, nullptr},
};

} // namespace

const std::array<int, 16> SceneMap::kBrochureOrder = {7, 14, 3, 11, 16, 1, 6, 10, 12, 13, 2, 9, 4, 5, 8, 15};

SceneMap::SceneMap()
{
    m_tripKinds.fill(-1);
    if (lua_State* L = luaTable().interpreter()) {
        Vantor::ensureVtxClassTable(L, "SceneMap");
        Vantor::bindLuaClass("vtx.SceneMap", kSceneMapFunctions, "SceneMap", this, "vtx.Dialog", "script/Map.lua");
    }
}

SceneMap::~SceneMap() = default;

std::shared_ptr<Nookery6Player> SceneMap::player() const { return currentNookery6Player(); }

bool SceneMap::isRoundDone(const Nookery6Player& player, const std::string& locationName, int round)
{
    const std::size_t cut = locationName.find('_');
    if (cut == std::string::npos)
        return false;
    const int location = Vantor::stringToInt(locationName.substr(0, cut));
    if (location < 1 || location > kLocations || round < 1 || round > Nookery6Player::kRounds)
        return false;
    return player.getRoundScore(location, round) >= Nookery6Player::kDoneScore;
}

int SceneMap::numberIn(std::string text, const std::vector<std::string>& cut)
{
    for (const std::string& part : cut)
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part))
            text.erase(at, part.size());
    return Vantor::stringToInt(text);
}

int SceneMap::commandNumber(const std::string& message, const char* what, int number)
{
    if (number >= 1 && number <= kLocations)
        return number;
    Vantor::log("SceneMap: \"%s\" names no %s 1-16; ignored", message.c_str(), what);
    return 0;
}

void SceneMap::pushWaitCursor()
{
    if (!m_waitCursor.raised)
        m_waitCursor.raise();
}

void SceneMap::popWaitCursor()
{
    if (m_waitCursor.raised)
        m_waitCursor.withdraw();
}

// Set-up, show, hide, update and hover.

void SceneMap::onFirstShow()
{
    m_stableBackground = requiredAs<Vantor::Sprite>("Map_stable_background");
    setUpScrollingName();
    setUpPanelsAndButtons();
    setUpLegend();
    recordChoreographyEntries();
}

void SceneMap::setUpPanelsAndButtons()
{
    m_localizedMapPanel = requiredAs<Vantor::Sprite>("LocationLocalizedMap_BLANK");
    if (m_localizedMapPanel)
        m_localizedMapPanel->setVisible(false);
    m_promoPanel = requiredAs<Vantor::Sprite>("LocationPromoPanel_BLANK");
    if (m_promoPanel)
        m_promoPanel->setVisible(false);
    m_brochureHolder = requiredAs<Vantor::Sprite>("BROCHURE_HOLDER");
    if (m_brochureHolder)
        m_brochureHolder->setVisible(true);
    m_playButton = requiredAs<Vantor::Button>("Button_PlayGame");
    if (m_playButton) {
        m_playButton->setEnabled(false);
        m_playButton->setVisible(false);
        m_playButton->setHitMaskThreshold(0.09f);
    }
    if (Vantor::GameNode* back = required("BUTTON_BACK"))
        back->setVisible(false);
    m_tripHighlight = requiredAs<Vantor::Sprite>("TRIP_SELECT_HILITE");
    if (m_tripHighlight) {
        m_tripHighlight->setAlpha(0.0f);
        m_tripHighlight->setVisible(false);
    }
    setUpTripButtons();
    setUpBrochures();
}

void SceneMap::setUpTripButtons()
{
    for (int n = 1; n <= kTrips; ++n) {
        Vantor::SmartPtr<Vantor::Button> button = requiredAs<Vantor::Button>(numbered("Trip_", n, "_Top_Button"));
        Vantor::SmartPtr<Vantor::Sprite> star = requiredAs<Vantor::Sprite>(numbered("Trip_", n, "_Star"));
        Vantor::SmartPtr<Vantor::Sprite> name = requiredAs<Vantor::Sprite>(numbered("Trip_", n, "_Name"));
        Vantor::SmartPtr<Vantor::Sprite> greyed = requiredAs<Vantor::Sprite>(numbered("Trip_", n, "_Name_Disabled"));
        for (Vantor::Sprite* sprite :
             {static_cast<Vantor::Sprite*>(button.get()), star.get(), name.get(), greyed.get()})
            if (sprite)
                sprite->setVisible(false);
        if (button)
            button->setHitMaskThreshold(0.02f);
        m_tripButtons.push_back(button);
        m_tripStars.push_back(star);
        m_tripNames.push_back(name);
        m_tripNamesDisabled.push_back(greyed);
    }
}

void SceneMap::setUpBrochures()
{
    if (Vantor::GameNode* mask = required("SHELF_MASK"))
        mask->setVisible(true);
    for (int n = 1; n <= kLocations; ++n) {
        auto* brochure = requiredAs<Vantor::Switch>(numbered("LocationBrochure_", n));
        if (brochure) {
            brochure->setEnabled(false);
            brochure->setVisible(true);
            brochure->setGroup(kBrochureGroup);
            brochure->setCommand(numbered(kGoLevel, n));
            // Only "onClick" speaks for a brochure: the command binding
            // would send the command a second time on the state change.
            brochure->callback = nullptr;
            brochure->luaTable().field("onClick").bindFunction(&SceneMap::onBrochureClicked);
            brochure->setHitMaskThreshold(0.05f);
        }
        m_brochures.push_back(brochure);
        m_brochureHomeY.push_back(brochure ? brochure->y() : 0.0f);
        Vantor::SmartPtr<Vantor::Sprite> star = requiredAs<Vantor::Sprite>(numbered("Brochure_", n, "_Star"));
        if (star) {
            star->setVisible(false);
            if (brochure) {
                star->becomeChildOf(brochure);
                star->setObsolete(false);
            }
        }
        m_brochureStars.push_back(star);
    }
}

void SceneMap::onShow()
{
    SceneNookery6::onShow();
    m_startingRound = false;
    pushWaitCursor();
    startMusic();
    advanceCompletedTrip();
    selectStartLocation();
    savePlayers();
    std::shared_ptr<Nookery6Player> current = player();
    if (current)
        current->loadTripRounds();
    // The map is shown as the transition to it starts; a switch asked for
    // now would leave that transition unfinished and the map behind, so a
    // due bonus round starts once the map is on screen.
    m_bonusRoundDue = current && current->isBonusRoundDue();
    if (!m_bonusRoundDue)
        startEntryChoreography();
    Vantor::callLuaGlobal(luaGlobal("delayBackgroundArtScrolling"), this);
}

void SceneMap::onActivated()
{
    SceneNookery6::onActivated();
    if (!m_bonusRoundDue)
        return;
    m_bonusRoundDue = false;
    // A bonus round that cannot start leaves the player on the map.
    if (!startBonusRound())
        startEntryChoreography();
}

void SceneMap::startMusic()
{
    // The music a round paused plays on, and a round left while muted is
    // heard again, before the map's own music takes over.
    nookery_shared::resumeMusic();
    playSound("scenegame", "SOUND_UNPAUSE");
    nookery_shared::setGameMuted(false);
    std::shared_ptr<Vantor::SoundManager> sounds = gameSoundManager();
    std::shared_ptr<Vantor::ResourceManager> loader = Vantor::applicationResourceManager();
    if (sounds && loader)
        sounds->crossfadeTo(loader->getSoundStream("music", "MUSIC_MAP_LOOP"), 1000, 1.0f, 100, 600,
                            Vantor::SoundManager::kStreamLooped);
}

void SceneMap::onHide()
{
    SceneNookery6::onHide();
    if (std::shared_ptr<Nookery6Player> current = player())
        current->replayingRound = false;
    disableBrochures();
    if (m_playButton)
        m_playButton->setEnabled(false);
    // The round scene the menu makes in advance is shown by nothing: it
    // leaves with the map instead of piling up visit after visit.
    if (std::shared_ptr<Vantor::SceneManager> scenes = sceneManager())
        scenes->removeScene(scenes->getScene("SCENE_GAME"));
    leaveSceneManager();
}

void SceneMap::update(int elapsedMs)
{
    SceneNookery6::update(elapsedMs);
    if (elapsedMs % 100 == 0)
        startArrowScrolling();
}

bool SceneMap::onMouseMove(const Vantor::MouseMessageData& at)
{
    SceneNookery6::onMouseMove(at);
    if (m_startingRound)
        return false;
    const bool playReady = m_playButton && m_playButton->isEnabled() && m_playButton->isVisible();
    if (playReady) {
        for (auto it = kBrochureOrder.rbegin(); it != kBrochureOrder.rend(); ++it) {
            Vantor::Switch* brochure = m_brochures[static_cast<std::size_t>(*it - 1)];
            if (brochure && brochure->isInside(at)) {
                raiseBrochure(*it - 1);
                return false;
            }
        }
    }
    m_raisedBrochure = -1;
    lowerBrochures();
    return false;
}

void SceneMap::lowerBrochures()
{
    for (int i = 0; i < kLocations; ++i) {
        Vantor::Switch* brochure = m_brochures[static_cast<std::size_t>(i)];
        if (brochure && brochure->isEnabled() && i != m_raisedBrochure)
            Vantor::callLuaGlobal(luaGlobal("slideDownBrochure"), brochure,
                                  m_brochureHomeY[static_cast<std::size_t>(i)]);
    }
}

void SceneMap::raiseBrochure(int index)
{
    lowerBrochures();
    Vantor::Switch* brochure = m_brochures[static_cast<std::size_t>(index)];
    if (index == m_raisedBrochure || !brochure || !brochure->isEnabled())
        return;
    playSound("scenemap", "SFX_MOUSEOVER_BROCHURE");
    m_raisedBrochure = index;
    Vantor::callLuaGlobal(luaGlobal("slideUpBrochure"), brochure,
                          m_brochureHomeY[static_cast<std::size_t>(index)] - 15.0f);
}

void SceneMap::onBrochureClicked(Vantor::Switch* brochure)
{
    if (!brochure)
        return;
    // The switch calls this before its click changes the state: judged is
    // the state the click leaves, and a member of a group stays checked.
    const bool leavesChecked = brochure->group() != Vantor::Switch::kNoGroup || !brochure->isChecked();
    std::shared_ptr<Vantor::SceneManager> scenes = Vantor::applicationSceneManager();
    if (leavesChecked && scenes && scenes->currentScene())
        Vantor::Dialog::dispatchCommand(scenes->currentScene(), brochure);
}

void SceneMap::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    using Handler = void (SceneMap::*)();
    struct Entry {
        const char* message;
        Handler first;
        Handler second;
    };
    static const Entry kTable[] = {
        {"updateScrollLocaleNameAgain", &SceneMap::updateScrollingName, nullptr},
        {"updateMapDot", &SceneMap::updateMapDot, nullptr},
        {"updateBrochureStars", &SceneMap::updateBrochureStars, nullptr},
        {"enableLocationBrochuresInSequence", &SceneMap::enableLocationsInSequence, nullptr},
        {"fadeOutMapDot", &SceneMap::fadeOutMapDot, nullptr},
        {"fadeInMapDot", &SceneMap::fadeInMapDot, nullptr},
        {"fadeOutLegend", &SceneMap::fadeOutLegend, nullptr},
        {"fadeInLegend", &SceneMap::fadeInLegend, nullptr},
        {"fadeOutTripSelectedHighlight", &SceneMap::fadeOutTripHighlight, nullptr},
        {"updateTripButtons", &SceneMap::updateTripButtons, nullptr},
        {"updateTripButtonsAndSelector", &SceneMap::updateTripButtons, &SceneMap::disableBrochures},
        {"updateSelectedTrip", &SceneMap::updateSelectedTrip, nullptr},
        {"updateLocationsInSequence", &SceneMap::updateLocations, nullptr},
        {"fadeInLocationsInSequence", &SceneMap::enableLocationsInSequence, nullptr},
        {"updateLegend", &SceneMap::updateLegend, nullptr},
        {"slideInPanels", &SceneMap::slideInPanels, nullptr},
        {"slideOutPanels", &SceneMap::slideOutPanels, nullptr},
        {"updateSidePanels", &SceneMap::updateSidePanels, nullptr},
        {"disableLocationBrochures", &SceneMap::disableBrochures, &SceneMap::updateBrochureStars},
        {"turnOffWaitCursor", &SceneMap::popWaitCursor, nullptr},
        {"turnOnWaitCursor", &SceneMap::pushWaitCursor, nullptr},
        {"DelayBackgroundArtScrolling", &SceneMap::startFastArrowScrolling, nullptr},
        {"updateBrochureHighlight", &SceneMap::updateBrochureHighlight, nullptr},
        {"updateScrollingLocationName", &SceneMap::updateScrollingName, nullptr},
        {"startRound", &SceneMap::launchSelectedRound, nullptr},
        {"ButtonBackFromMap", &SceneMap::backToMainMenu, nullptr},
    };
    if (command == "disablePlayButton" || command == "enablePlayButton") {
        if (m_playButton)
            m_playButton->setEnabled(command == "enablePlayButton");
        return;
    }
    if (command == "hideMapDot") {
        if (m_mapDot)
            m_mapDot->setVisible(false);
        return;
    }
    if (command == "removeSceneMap") {
        if (!startBonusRound())
            startEntryChoreography();
        return;
    }
    for (const Entry& entry : kTable) {
        if (command != entry.message)
            continue;
        (this->*entry.first)();
        if (entry.second)
            (this->*entry.second)();
        return;
    }
    if (command.find("TopTrip_") != std::string::npos) {
        selectTrip(command);
        return;
    }
    if (command == "start_standard_round" || command.find(kGoLevel) != std::string::npos) {
        chooseLocation(command);
        return;
    }
    SceneNookery6::handleMessage(command, sender);
}

// Trips, locations and brochures.

void SceneMap::advanceCompletedTrip()
{
    std::shared_ptr<Nookery6Player> current = player();
    if (!current)
        return;
    if (current->seenEndgameVignette) {
        updateSidePanels();
        return;
    }
    int trip = current->currentTrip;
    for (int k = 1; k <= kTrips; ++k) {
        if (std::optional<TripEntry> entry = tripEntry(trip, k)) {
            const CodeRules rules = rulesForCode(locationCode(trip, entry->key));
            if (rules.walk == CodeRules::Walk::Stops)
                return;
            if (rules.walk == CodeRules::Walk::StopsUndone
                && current->getRoundScore(entry->location, entry->round) < Nookery6Player::kDoneScore)
                return;
        }
        if (trip != kTrips && current->isBonusRoundCompleted(trip)) {
            // Replaying an early trip walks through trips opened long ago:
            // the highest trip never goes down, or opened trips would lock.
            current->highestTrip = std::max(current->highestTrip, trip);
            ++trip;
            if (trip != current->currentTrip)
                current->hintUsedThisTrip = false;
            current->currentTrip = trip;
            current->loadTripRounds();
            savePlayers();
        }
    }
}

void SceneMap::selectStartLocation()
{
    std::shared_ptr<Nookery6Player> current = player();
    if (!current)
        return;
    const int trip = current->currentTrip;
    for (int k = 1; k <= 7; ++k) {
        std::optional<TripEntry> entry = tripEntry(trip, k);
        if (!entry)
            continue;
        const CodeRules rules = rulesForCode(locationCode(trip, entry->key));
        const bool undone = current->getRoundScore(entry->location, entry->round) < Nookery6Player::kDoneScore;
        if (rules.start == CodeRules::Start::UnlessReplaying && !current->replayingRound && undone) {
            current->currentContainer = entry->location;
            current->currentRound = entry->round;
            Vantor::callLuaGlobal(luaGlobal("updateSidePanels"), this);
            updateLegend();
            return;
        }
        if (rules.start == CodeRules::Start::UpToHighestTrip && current->currentTrip <= current->highestTrip
            && undone) {
            current->currentContainer = entry->location;
            current->currentRound = entry->round;
            updateSidePanels();
            updateLegend();
            startArrowScrolling();
            if (Vantor::Switch* brochure = m_brochures.empty() ? nullptr : m_brochures[entry->location - 1])
                brochure->setChecked(true);
            m_selectedCommand = numbered(kGoLevel, entry->location);
            updateSelectedTrip();
            loadCurrentLocationSection();
            return;
        }
    }
}

void SceneMap::selectFirstTripLocation()
{
    std::shared_ptr<Nookery6Player> current = player();
    if (!current)
        return;
    if (std::optional<TripEntry> entry = tripEntry(current->currentTrip, 1)) {
        current->currentContainer = entry->location;
        current->currentRound = entry->round;
    }
}

void SceneMap::selectTrip(const std::string& message)
{
    std::shared_ptr<Nookery6Player> current = player();
    const int trip = commandNumber(message, "trip", numberIn(message, {"TopTrip_", "_Button"}));
    if (!current || trip == 0)
        return;
    if (trip == current->currentTrip) {
        startArrowScrolling();
        return;
    }
    if (trip > current->highestTrip + 1)
        return;
    pushWaitCursor();
    current->hintUsedThisTrip = false;
    current->currentTrip = trip;
    current->loadTripRounds();
    if (trip <= current->highestTrip)
        selectFirstTripLocation();
    else
        selectStartLocation();
    Vantor::callLuaGlobal(luaGlobal("startSequence_ChangeTripLocation"), this, 200);
    loadCurrentLocationSection();
}

void SceneMap::updateLocations()
{
    std::shared_ptr<Nookery6Player> current = player();
    m_enabledBrochures.clear();
    if (!current)
        return;
    for (int n = 1; n <= kLocations; ++n) {
        const std::string code = locationCode(current->currentTrip, makeLocationNames(n).key);
        Vantor::Switch* brochure = m_brochures.empty() ? nullptr : m_brochures[static_cast<std::size_t>(n - 1)];
        if (!brochure)
            continue;
        brochure->setVisible(true);
        brochure->setEnabled(false);
        if (rulesForCode(code).playable)
            m_enabledBrochures.push_back(brochure);
    }
}

void SceneMap::enableLocationsInSequence()
{
    updateLocations();
    std::shared_ptr<Nookery6Player> current = player();
    const std::string currentName = numbered("LocationBrochure_", current ? current->currentContainer : 0);
    const int count = static_cast<int>(m_enabledBrochures.size());
    int position = 0;
    for (Vantor::Switch* brochure : m_enabledBrochures) {
        ++position;
        const bool isCurrent = brochure->name() == currentName;
        Vantor::callLuaGlobal(luaGlobal("enableLocation"), this, brochure, isCurrent ? count : position, isCurrent);
    }
}

void SceneMap::disableBrochures()
{
    for (Vantor::Switch* brochure : m_brochures) {
        if (!brochure)
            continue;
        brochure->setEnabled(false);
        brochure->setChecked(false);
    }
    m_selectedCommand.clear();
}

void SceneMap::updateBrochureHighlight()
{
    std::shared_ptr<Nookery6Player> current = player();
    if (!current)
        return;
    if (Vantor::Switch* brochure = m_brochures.empty() ? nullptr : m_brochures[current->currentContainer - 1])
        brochure->setChecked(true);
    m_selectedCommand = numbered(kGoLevel, current->currentContainer);
    loadCurrentLocationSection();
}

void SceneMap::loadCurrentLocationSection()
{
    std::shared_ptr<Nookery6Player> current = player();
    std::shared_ptr<Vantor::ResourceManager> loader = Vantor::applicationResourceManager();
    if (!current || !loader)
        return;
    for (int n = 1; n <= kLocations; ++n) {
        const std::string section = makeLocationNames(n).section;
        if (n == current->currentContainer)
            loader->startLoading(section);
        else
            loader->unloadSection(section);
    }
}

void SceneMap::killBrochureStars()
{
    for (const auto& star : m_brochureStars)
        if (star)
            Vantor::callLuaGlobal(luaGlobal("killBrochureStars"), star);
}

void SceneMap::updateBrochureStars()
{
    killBrochureStars();
    m_brochureStarsShown = 0;
    std::shared_ptr<Nookery6Player> current = player();
    if (!current || m_brochureStars.empty())
        return;
    for (int k = 1; k <= kTrips; ++k) {
        std::optional<TripEntry> entry = tripEntry(current->currentTrip, k);
        if (!entry)
            continue;
        const int score = current->getRoundScore(entry->location, entry->round);
        Vantor::Sprite* star = m_brochureStars[static_cast<std::size_t>(entry->location - 1)].get();
        if (score < Nookery6Player::kDoneScore || !star)
            continue;
        SetStarColor(star, score);
        if (Vantor::Switch* brochure = m_brochures[static_cast<std::size_t>(entry->location - 1)])
            star->becomeChildOf(brochure);
        Vantor::callLuaGlobal(luaGlobal("fadeInBrochureStar"), star);
        ++m_brochureStarsShown;
    }
}

void SceneMap::updateTripStar(Vantor::Sprite* star, int trip)
{
    std::shared_ptr<Nookery6Player> current = player();
    if (!star || !current)
        return;
    std::vector<int> scores;
    for (int n = 1; n <= kLocations; ++n) {
        const std::string key = makeLocationNames(n).key;
        if (!rulesForCode(locationCode(trip, key)).countsForStar)
            continue;
        const int round = roundOfLocationInTrip(trip, key);
        if (round < 1 || round > Nookery6Player::kRounds)
            continue;
        const int score = current->getRoundScore(n, round);
        if (score >= Nookery6Player::kDoneScore)
            scores.push_back(score);
    }
    const int value = tripStarScore(trip, scores);
    if (value < Nookery6Player::kDoneScore && !current->completedEntireGame)
        return;
    star->setAlpha(0.0f);
    star->setVisible(true);
    star->becomeChildOf(this);
    SetStarColor(star, value);
    Vantor::callLuaGlobal(luaGlobal("fadeInStar"), star, 1360);
}

void SceneMap::updateTripButton(int trip, int kind)
{
    std::shared_ptr<Nookery6Player> current = player();
    const auto index = static_cast<std::size_t>(trip - 1);
    Vantor::Button* button = m_tripButtons.empty() ? nullptr : m_tripButtons[index].get();
    if (!button || !current)
        return;
    button->setVisible(false);
    button->setEnabled(false);
    if (kind == kTripLocked && current->completedEntireGame)
        kind = kTripOpen;
    if (kind == kTripOpen || kind == kTripCurrent || kind == kTripNext) {
        button->setVisible(true);
        button->setEnabled(true);
        if (kind != kTripNext)
            updateTripStar(m_tripStars[index].get(), trip);
    } else if (kind == kTripLocked) {
        button->setVisible(true);
    }
}

void SceneMap::updateTripButtons()
{
    std::shared_ptr<Nookery6Player> current = player();
    if (!current || m_tripButtons.empty())
        return;
    const bool bonusDone = current->isBonusRoundCompleted(current->currentTrip);
    for (int trip = 1; trip <= kTrips; ++trip) {
        const auto index = static_cast<std::size_t>(trip - 1);
        const int kind = tripButtonKind(trip, current->currentTrip, current->highestTrip, bonusDone);
        m_tripKinds[index] = kind;
        Vantor::Button* button = m_tripButtons[index].get();
        Vantor::Sprite* name = m_tripNames[index].get();
        Vantor::Sprite* greyed = m_tripNamesDisabled[index].get();
        if (button)
            button->setVisible(true);
        if (name)
            name->setVisible(kind != kTripLocked);
        if (greyed)
            greyed->setVisible(kind == kTripLocked);
        if (button)
            button->setEnabled(kind != kTripLocked);
        updateTripButton(trip, kind);
    }
}

void SceneMap::updateSelectedTrip()
{
    std::shared_ptr<Nookery6Player> current = player();
    if (!current || !m_tripHighlight || m_tripButtons.empty())
        return;
    Vantor::Button* button = m_tripButtons[static_cast<std::size_t>(current->currentTrip - 1)].get();
    if (!button)
        return;
    m_tripHighlight->setPosition(48.0f * static_cast<float>(current->currentTrip) - 38.0f, button->y() + 9.0f);
    m_tripHighlight->moveBehind(button);
}

void SceneMap::fadeOutTripHighlight()
{
    Vantor::callLuaGlobal(luaGlobal("fadeOutTripSelectedHighlight"), m_tripHighlight);
}

// Starting rounds.

void SceneMap::chooseLocation(const std::string& message)
{
    std::shared_ptr<Nookery6Player> current = player();
    if (m_startingRound || !current)
        return;
    std::string command = message;
    if (command == "start_standard_round") {
        command = numbered(kGoLevel, current->currentContainer);
        m_selectedCommand = command;
        loadCurrentLocationSection();
    } else if (commandNumber(message, "location", numberIn(message, {kGoLevel})) == 0) {
        return;
    }
    if (m_selectedCommand != command) {
        m_selectedCommand = command;
        selectBrochure();
        playSound("scenemap", "SFX_CLICK_NEW_BROCHURE");
        loadCurrentLocationSection();
        return;
    }
    m_startingRound = true;
    if (std::shared_ptr<Vantor::SoundManager> sounds = gameSoundManager())
        sounds->pauseMusic(750);
    startArrowScrolling();
    updateScrollingName();
    killBrochureStars();
    startExitChoreography();
    Vantor::callLuaGlobal(luaGlobal("startRound"), this, 1);
    current->lastRoundOfTrip = countEnabledBrochures() - m_brochureStarsShown == 1;
}

void SceneMap::selectBrochure()
{
    if (std::shared_ptr<Nookery6Player> current = player())
        current->currentContainer = numberIn(m_selectedCommand, {kGoLevel});
    Vantor::callLuaGlobal(luaGlobal("startSequence_ChangeSelectedLocationBrochure"), this, 100);
}

int SceneMap::countEnabledBrochures() const
{
    int count = 0;
    for (Vantor::Switch* brochure : m_brochures)
        count += brochure && brochure->isEnabled();
    return count;
}

void SceneMap::launchSelectedRound()
{
    // Only the start that chooseLocation began is carried out.
    if (!m_startingRound)
        return;
    startArrowScrolling();
    updateScrollingName();
    const int location = numberIn(m_selectedCommand, {kGoLevel});
    if (!startLocationRound(location, nullptr, false))
        remakeMap();
    popWaitCursor();
}

void SceneMap::remakeMap()
{
    std::shared_ptr<Vantor::SceneManager> scenes = sceneManager();
    if (!scenes)
        return;
    scenes->setTransition("TRANSITION_DEFAULT");
    Vantor::SmartPtr<Vantor::Scene> map = scenes->createScene("SCENE_MAP", "");
    if (map)
        scenes->setNextScene(map.get());
}

bool SceneMap::startLocationRound(int location, SceneNookery6* caller, bool replay)
{
    std::shared_ptr<Nookery6Player> current = currentNookery6Player();
    std::shared_ptr<Vantor::SceneManager> scenes = Vantor::applicationSceneManager();
    if (!current || !scenes)
        return false;
    if (location < 1 || location > kLocations) {
        Vantor::log("SceneMap::startLocationRound: no location %d; no round started", location);
        return false;
    }
    const LocationNames names = makeLocationNames(location);
    const int trip = current->currentTrip;
    int mode = current->roundMode;
    int round = current->currentRound;
    if (!replay) {
        mode = rulesForCode(locationCode(trip, names.key)).roundMode;
        round = roundOfLocationInTrip(trip, names.key);
        if (round < 1 || round > Nookery6Player::kRounds) {
            Vantor::log("SceneMap::startLocationRound: trip %d plays no round 1-5 at \"%s\"; no round started", trip,
                        names.key.c_str());
            return false;
        }
    }
    Vantor::SmartPtr<SceneGameBase> scene = createRoundScene(names.sceneTemplate);
    if (!scene)
        return false;
    if (!replay)
        current->roundMode = mode;
    scene->setMode(mode, round);
    std::shared_ptr<Vantor::ResourceManager> loader = Vantor::applicationResourceManager();
    if (loader)
        loader->startLoading(names.section);
    scenes->setTransition(replay ? "TRANSITION_DEFAULT" : "TRANSITION_SLIDE");
    scenes->setNextScene(scene.get());
    current->currentContainer = location;
    current->currentRound = round;
    if (loader && loader->hasSection(names.section + "_ani"))
        loader->startLoading(names.section + "_ani");
    savePlayers();
    Vantor::Scene* shown = scenes->currentScene();
    if (caller && shown && shown->animationGroup()) {
        // The caller is held weakly: one that has gone by then is skipped.
        auto delay = Vantor::ModifierDelay::create(750);
        delay->setName("get rid of previous copy of scene");
        delay->addChild(Vantor::createMethodModifier(caller, &SceneNookery6::leaveSceneManager));
        shown->animationGroup()->addChild(delay);
    }
    return true;
}

void SceneMap::backToMainMenu()
{
    setInputActive(false);
    Vantor::callLuaGlobal(luaGlobal("killAllAnimations"), this);
    if (std::shared_ptr<Vantor::ResourceManager> loader = Vantor::applicationResourceManager())
        loader->clearLoadProgress();
    gotoSceneWithDefaultTransition("sceneselection", "SCENE_SELECTION");
}

// Presentation.

void SceneMap::recordChoreographyEntries() { m_choreography = recordChoreography(*this, "choreographyEntries", 2); }

void SceneMap::startEntryChoreography()
{
    for (const auto& record : m_choreography) {
        Vantor::GameNode* sprite = required(record->name.str());
        if (!sprite)
            continue;
        sprite->setPosition(record->x, record->y);
        Vantor::callLuaGlobal(luaGlobal("choreographSprite"), std::string("entry"), sprite, sprite->name(), 2);
    }
    Vantor::callLuaGlobal(luaGlobal("startSequence_OnEntry"), this, 1500);
    Vantor::callLuaGlobal(luaGlobal("updateBrochureStars"), this, 3000);
}

void SceneMap::startExitChoreography() { pushWaitCursor(); }

void SceneMap::setUpScrollingName()
{
    Vantor::SmartPtr<Vantor::Sprite> name = requiredAs<Vantor::Sprite>("Scrolling_Location_Name");
    if (name) {
        name->setVisible(true);
        name->setPosition(-2000.0f, 0.0f);
    }
    m_scrollSprites.push_back(name);
    for (int i = 1; i <= kArrows; ++i) {
        Vantor::SmartPtr<Vantor::Sprite> arrow = requiredAs<Vantor::Sprite>(numbered("Scrolling_Arrow", i));
        if (arrow)
            arrow->setVisible(false);
        m_scrollSprites.push_back(arrow);
    }
}

void SceneMap::updateScrollingName()
{
    Vantor::Sprite* name = m_scrollSprites.empty() ? nullptr : m_scrollSprites.front().get();
    std::shared_ptr<Nookery6Player> current = player();
    if (!name || !current)
        return;
    if (m_startingRound) {
        Vantor::callLuaGlobal(luaGlobal("cancelAllAnims"), name);
        return;
    }
    if (name->x() > -name->width())
        return;
    name->setFrame(current->currentContainer - 1);
    if (m_localizedMapPanel)
        m_localizedMapPanel->moveBehind(name);
    Vantor::callLuaGlobal(luaGlobal("updateScrollingLocaleName"), this, name);
}

void SceneMap::startArrowScrolling()
{
    for (std::size_t i = 1; i < m_scrollSprites.size(); ++i) {
        Vantor::Sprite* arrow = m_scrollSprites[i].get();
        if (!arrow)
            continue;
        if (m_startingRound) {
            arrow->setVisible(false);
            Vantor::callLuaGlobal(luaGlobal("cancelAllAnims"), arrow);
        } else if (!arrow->isVisible()) {
            Vantor::callLuaGlobal(luaGlobal(kSlowScrolls[i - 1]), this, arrow, static_cast<int>(i));
        }
    }
}

void SceneMap::startFastArrowScrolling()
{
    for (std::size_t i = 1; i < m_scrollSprites.size(); ++i)
        if (Vantor::Sprite* arrow = m_scrollSprites[i].get())
            Vantor::callLuaGlobal(luaGlobal(kFastScrolls[i - 1]), this, arrow, static_cast<int>(i));
}

void SceneMap::setUpLegend()
{
    m_mapDot = requiredAs<Vantor::Sprite>("LEGEND_MAP_DOT");
    if (m_mapDot) {
        m_mapDot->becomeChildOf(this);
        m_mapDot->setVisible(false);
    }
    for (const char* name : {"MAP_LEGEND_BACKGROUND", "MAP_SPECIALPIECETEXT_BACKGROUND"})
        if (Vantor::GameNode* node = required(name))
            node->setVisible(false);
    for (std::size_t i = 0; i < kLegend.size(); ++i) {
        m_legendIcons[i] = requiredAs<Vantor::Label>(kLegend[i].label);
        if (m_legendIcons[i])
            m_legendIcons[i]->setAnchorPoint(0u);
    }
    hideLegend();
}

void SceneMap::hideLegend()
{
    for (const auto& label : m_legendIcons)
        if (label)
            label->setVisible(false);
}

void SceneMap::updateLegend()
{
    std::shared_ptr<Nookery6Player> current = player();
    if (!current)
        return;
    for (std::size_t i = 0; i < kLegend.size(); ++i)
        if (m_legendIcons[i])
            m_legendIcons[i]->setText(Vantor::UTF8String(
                std::to_string(current->countSpecialItemsFound(current->currentContainer, kLegend[i].kind)) + "       "
                + std::to_string(kLegend[i].total)));
}

void SceneMap::fadeInLegend()
{
    Vantor::callLuaGlobal(luaGlobal("startLegendTextSound"), this);
    for (int index : kLegendFadeInOrder) {
        Vantor::Label* label = m_legendIcons[static_cast<std::size_t>(index)].get();
        if (!label)
            continue;
        label->setAlpha(0.0f);
        Vantor::callLuaGlobal(luaGlobal("fadeInLegendText"), this, label, 1);
    }
}

void SceneMap::fadeOutLegend()
{
    // Only a legend fully shown fades: one fading already is left alone.
    if (!m_legendIcons[0] || m_legendIcons[0]->color().alpha() != 1.0f || !animationGroup())
        return;
    for (const auto& label : m_legendIcons)
        if (label)
            animationGroup()->addChild(Vantor::ModifierAlpha::create(label.get(), 1.0f, 0.0f, 1));
}

void SceneMap::updateMapDot()
{
    std::shared_ptr<Nookery6Player> current = player();
    if (!current || !m_mapDot)
        return;
    Vantor::LuaVar places = luaGlobal("LegendWorldLocations").get();
    Vantor::LuaVar place = places.isTable() ? places.getField(current->currentContainer).get() : Vantor::LuaVar();
    Vantor::GameNode* background = required("MAP_LEGEND_BACKGROUND");
    if (!place.isTable() || !background) {
        Vantor::log("SceneMap: LegendWorldLocations has no place for location %d; the map dot stays",
                    current->currentContainer);
        return;
    }
    m_mapDot->setPosition(background->x() + place.getField("x").get().toFloat(),
                          background->y() + place.getField("y").get().toFloat());
}

void SceneMap::fadeInMapDot()
{
    if (!m_mapDot)
        return;
    m_mapDot->becomeChildOf(this);
    Vantor::callLuaGlobal(luaGlobal("fadeInMapDot"), this, m_mapDot);
}

void SceneMap::fadeOutMapDot() { Vantor::callLuaGlobal(luaGlobal("fadeOutMapDot"), m_mapDot); }

void SceneMap::updateSidePanels()
{
    std::shared_ptr<Nookery6Player> current = player();
    std::shared_ptr<Vantor::ResourceManager> loader = Vantor::applicationResourceManager();
    if (!current || !loader)
        return;
    const std::string n = std::to_string(current->currentContainer);
    if (m_localizedMapPanel)
        m_localizedMapPanel->setImage(loader->getImage("scenemap", "llmap_" + n));
    if (m_promoPanel)
        m_promoPanel->setImage(loader->getImage("scenemap", "ppmap_" + n));
}

void SceneMap::slideInPanels()
{
    if (m_startingRound) {
        for (Vantor::Sprite* panel : {m_localizedMapPanel.get(), m_promoPanel.get()})
            if (panel)
                panel->setVisible(false);
        return;
    }
    if (!animationGroup())
        return;
    if (m_localizedMapPanel)
        animationGroup()->addChild(
            Vantor::ModifierLocationLine::create(m_localizedMapPanel.get(), m_localizedMapPanel->x(),
                                                 m_localizedMapPanel->y(), 0.0f, m_localizedMapPanel->y(), 400, 1));
    if (m_promoPanel)
        animationGroup()->addChild(
            Vantor::ModifierLocationLine::create(m_promoPanel.get(), m_promoPanel->x(), m_promoPanel->y(),
                                                 800.0f - m_promoPanel->width(), m_promoPanel->y(), 400, 1));
}

void SceneMap::slideOutPanels()
{
    if (!animationGroup())
        return;
    for (Vantor::Sprite* panel : {m_localizedMapPanel.get(), m_promoPanel.get()}) {
        if (!panel)
            continue;
        const float shift = panel == m_localizedMapPanel.get() ? -panel->width() : panel->width();
        animationGroup()->addChild(Vantor::ModifierLocationLine::create(panel, panel->x(), panel->y(),
                                                                        panel->x() + shift, panel->y(), 400, 1));
    }
}

} // namespace nookery6
