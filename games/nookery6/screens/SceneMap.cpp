/*
 * Sets up the travel map's nodes and runs it from its first show until it is hidden, turning text
 * commands into method calls. Set-up fills vectors in which entry n-1 belongs to trip or location
 * n, with a null kept where a node is missing, so later code checks each entry before use. onShow
 * settles the player's progress and then either plays the entry choreography or leaves a due bonus
 * round to onActivated. Clicks and other commands meet in handleMessage, which matches whole
 * commands before partial ones. Once m_startingRound is set, hovering no longer moves the
 * brochures.
 */
#include "games/nookery6/screens/SceneMap.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/lua/LuaBinding.h"
#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundLookup.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/screens/SceneChanges.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/PauseSound.h"

namespace nookery6 {

namespace {

// vtx.SceneMap's isDone(self, location name, round).
int isDoneFromLua(lua_State* L)
{
    const char* name = lua_isstring(L, 2) ? lua_tostring(L, 2) : "";
    // A round that is not a number becomes 0.0, which fails the range test below, so the script
    // gets false instead of an error.
    const double round = lua_isnumber(L, 3) ? lua_tonumber(L, 3) : 0.0;
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    // Checked before the cast: a number far outside int's range is no round.
    const bool inRange = round >= 1.0 && round <= Nookery6Player::kRounds;
    // The player is tested first because isRoundDone takes a reference. The cast drops a fraction,
    // so 2.7 asks about round 2.
    lua_pushboolean(L, player && inRange && SceneMap::isRoundDone(*player, name, static_cast<int>(round)));
    return 1;
}

// The pair of nulls ends the list for Lua and has to stay last.
const luaL_Reg kSceneMapFunctions[] = {
    {"isDone", isDoneFromLua},
    {nullptr, nullptr},
};

} // namespace

// Location numbers, each of 1-16 once, not indexes: the entry for a brochure is its number less
// one. onMouseMove walks the list backwards, so 15 is tested first and 7 last.
const std::array<int, 16> SceneMap::kBrochureOrder = {7, 14, 3, 11, 16, 1, 6, 10, 12, 13, 2, 9, 4, 5, 8, 15};

SceneMap::SceneMap()
{
    // The member's own initializer leaves zeros, so the -1 that stands for a button not shown yet
    // has to be written here.
    m_tripKinds.fill(-1);
    // Without an interpreter the map is still built, but no script class is bound to it.
    if (lua_State* L = luaTable().interpreter()) {
        Vantor::ensureVtxClassTable(L, "SceneMap");
        Vantor::bindLuaClass("vtx.SceneMap", kSceneMapFunctions, "SceneMap", this, "vtx.Dialog", "script/Map.lua");
    }
}

SceneMap::~SceneMap() = default;

std::shared_ptr<Nookery6Player> SceneMap::player() const { return currentNookery6Player(); }

void SceneMap::playSound(const char* section, const char* name)
{
    // A sound that cannot be found is skipped, so callers need not check for one.
    if (std::shared_ptr<Vantor::Sound> sound = Vantor::getSound(section, name))
        sound->play(1.0f, 0.0f, 1.0f, false);
}

bool SceneMap::isRoundDone(const Nookery6Player& player, const std::string& locationName, int round)
{
    // For "12_x" the cut is at 2 and the text before it gives location 12.
    const std::size_t cut = locationName.find('_');
    if (cut == std::string::npos)
        return false;
    const int location = Vantor::stringToInt(locationName.substr(0, cut));
    // Both numbers are checked before the player's scores are asked for, since scripts can pass in
    // values outside the ranges.
    if (location < 1 || location > Nookery6Player::kLocations || round < 1 || round > Nookery6Player::kRounds)
        return false;
    return player.getRoundScore(location, round) >= Nookery6Player::kDoneScore;
}

// Removes each given part from its own copy of the text and reads what is left as a number:
// "GoLevel_12" without "GoLevel_" gives 12.
int SceneMap::numberIn(std::string text, const std::vector<std::string>& cut)
{
    for (const std::string& part : cut)
        Vantor::replaceAll(part, text, "");
    return Vantor::stringToInt(text);
}

// Hands a valid number back unchanged. Locations start at 1, so callers can take 0 to mean that
// the command is to be ignored.
int SceneMap::commandNumber(const std::string& message, const char* what, int number)
{
    if (number >= 1 && number <= Nookery6Player::kLocations)
        return number;
    Vantor::log("SceneMap: \"%s\" names no %s 1-16; ignored", message.c_str(), what);
    return 0;
}

// The cursor is on or off, not counted: a second push while it is raised does nothing, and a
// single pop takes it away however often it was pushed.
void SceneMap::pushWaitCursor()
{
    if (!m_waitCursor.raised)
        m_waitCursor.raise();
}

// A pop without a raised cursor does nothing, so it may follow a path that never pushed.
void SceneMap::popWaitCursor()
{
    if (m_waitCursor.raised)
        m_waitCursor.withdraw();
}

// Set-up, show, hide, update and hover.

void SceneMap::onFirstShow()
{
    m_stableBackground = requiredAs<Vantor::Sprite>("Map_stable_background");
    // Puts the name at index 0 of m_scrollSprites and the arrows at 1-6, the layout the scrolling
    // methods count on.
    setUpScrollingName();
    // Fills m_brochures with one entry per location. The hover code indexes that vector without
    // asking its size, so this has to run before the first mouse move.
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
        // onMouseMove takes an enabled and visible play button as leave to raise brochures, so
        // switching both off here also keeps the brochures down.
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
    // The four vectors grow by one entry per trip even when a node is missing, so index n-1 means
    // trip n in all of them.
    for (int n = 1; n <= Nookery6Player::kTrips; ++n) {
        Vantor::SmartPtr<Vantor::Button> button = requiredAs<Vantor::Button>(numbered("Trip_", n, "_Top_Button"));
        Vantor::SmartPtr<Vantor::Sprite> star = requiredAs<Vantor::Sprite>(numbered("Trip_", n, "_Star"));
        Vantor::SmartPtr<Vantor::Sprite> name = requiredAs<Vantor::Sprite>(numbered("Trip_", n, "_Name"));
        Vantor::SmartPtr<Vantor::Sprite> greyed = requiredAs<Vantor::Sprite>(numbered("Trip_", n, "_Name_Disabled"));
        // The braced list needs a single element type, so the button is cast to its base class to
        // stand beside the sprites.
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
    for (int n = 1; n <= Nookery6Player::kLocations; ++n) {
        auto* brochure = requiredAs<Vantor::Switch>(numbered("LocationBrochure_", n));
        if (brochure) {
            brochure->setEnabled(false);
            brochure->setVisible(true);
            // Belonging to a group matters to onBrochureClicked: a grouped brochure counts as
            // checked after a click, so clicking the selected one again still sends its command.
            brochure->setGroup(kBrochureGroup);
            // Brochure 5 sends "GoLevel_5", which handleMessage passes to chooseLocation.
            brochure->setCommand(numbered(kGoLevel, n));
            // Only "onClick" speaks for a brochure: the command binding
            // would send the command a second time on the state change.
            brochure->callback = nullptr;
            brochure->luaTable().field("onClick").bindFunction(&SceneMap::onBrochureClicked);
            brochure->setHitMaskThreshold(0.05f);
        }
        m_brochures.push_back(brochure);
        // The resting height is noted before any slide moves the brochure. Both slides aim from
        // this value, and a missing brochure gets 0 to keep the indexes in step.
        m_brochureHomeY.push_back(brochure ? brochure->y() : 0.0f);
        Vantor::SmartPtr<Vantor::Sprite> star = requiredAs<Vantor::Sprite>(numbered("Brochure_", n, "_Star"));
        if (star) {
            star->setVisible(false);
            if (brochure) {
                // As a child of the brochure the star moves with it when it slides.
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
    // A flag left set would make chooseLocation ignore every choice.
    m_startingRound = false;
    // The wait cursor stays up until a "turnOffWaitCursor" command or a round launch takes it
    // down.
    pushWaitCursor();
    startMusic();
    // This and the choice of the start location come before savePlayers, so that what they change
    // in the player is saved with the rest.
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
    // With a bonus round due the entry is held back, and onActivated plays it only if that round
    // cannot start.
    if (!m_bonusRoundDue)
        startEntryChoreography();
    Vantor::callLuaGlobal(luaGlobal("delayBackgroundArtScrolling"), this);
}

void SceneMap::onActivated()
{
    SceneNookery6::onActivated();
    // Without a due bonus round onShow has already started the entry, and starting it here would
    // play it twice.
    if (!m_bonusRoundDue)
        return;
    // Cleared before the attempt, so a later activation does not try the same bonus round again.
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
    // Both are needed, the loader to find the stream and the sound manager to play it. If either
    // is missing the crossfade is left out.
    if (sounds && loader)
        sounds->crossfadeTo(loader->getSoundStream("music", "MUSIC_MAP_LOOP"), 1000, 1.0f, 100, 600,
                            Vantor::SoundManager::kStreamLooped);
}

void SceneMap::onHide()
{
    SceneNookery6::onHide();
    // The replay mark sits on the player, who outlives this map, so it has to be cleared here or
    // it would carry over to later screens.
    if (std::shared_ptr<Nookery6Player> current = player())
        current->replayingRound = false;
    disableBrochures();
    if (m_playButton)
        m_playButton->setEnabled(false);
    // The round scene the menu makes in advance is shown by nothing: it
    // leaves with the map instead of piling up visit after visit.
    if (std::shared_ptr<Vantor::SceneManager> scenes = sceneManager())
        scenes->removeScene(scenes->getScene("SCENE_GAME"));
    // Comes last, after the steps that still use the map's own nodes and its scene manager.
    leaveSceneManager();
}

void SceneMap::update(int elapsedMs)
{
    SceneNookery6::update(elapsedMs);
    // Looks at the arrows only when the value is a multiple of 100, zero included: 1200 passes and
    // 1250 does not.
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
        // The first brochure hit from the back of the list wins and ends the search, so
        // overlapping ones never rise together from one move.
        for (auto it = kBrochureOrder.rbegin(); it != kBrochureOrder.rend(); ++it) {
            Vantor::Switch* brochure = m_brochures[static_cast<std::size_t>(*it - 1)].get();
            if (brochure && brochure->isInside(at)) {
                raiseBrochure(*it - 1);
                return false;
            }
        }
    }
    // Has to be reset before the call below, because lowerBrochures leaves out the brochure this
    // index names.
    m_raisedBrochure = -1;
    lowerBrochures();
    return false;
}

// Sends each enabled brochure except the raised one to its resting height. Disabled ones are left
// where they are.
void SceneMap::lowerBrochures()
{
    for (int i = 0; i < Nookery6Player::kLocations; ++i) {
        Vantor::Switch* brochure = m_brochures[static_cast<std::size_t>(i)].get();
        if (brochure && brochure->isEnabled() && i != m_raisedBrochure)
            Vantor::callLuaGlobal(luaGlobal("slideDownBrochure"), brochure,
                                  m_brochureHomeY[static_cast<std::size_t>(i)]);
    }
}

void SceneMap::raiseBrochure(int index)
{
    lowerBrochures();
    Vantor::Switch* brochure = m_brochures[static_cast<std::size_t>(index)].get();
    // A brochure that is already up returns here, so the sound and the slide do not start again
    // with each mouse move over it.
    if (index == m_raisedBrochure || !brochure || !brochure->isEnabled())
        return;
    playSound("scenemap", "SFX_MOUSEOVER_BROCHURE");
    m_raisedBrochure = index;
    // The target is counted from the resting height, not the present one, so repeated slides
    // cannot drift: a brochure resting at 200 goes to 185.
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
    // The function is static and has no map at hand, so the command goes to whichever scene is
    // current.
    std::shared_ptr<Vantor::SceneManager> scenes = Vantor::applicationSceneManager();
    if (leavesChecked && scenes && scenes->currentScene())
        Vantor::Dialog::dispatchCommand(scenes->currentScene(), brochure);
}

void SceneMap::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    using Handler = void (SceneMap::*)();
    // Handlers take no arguments, so commands that carry a number are treated outside the table. A
    // null second handler means there is only one step.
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
    // Nothing is removed here: a bonus round is tried and, if none starts, the entry choreography
    // plays, as in onActivated.
    if (command == "removeSceneMap") {
        if (!startBonusRound())
            startEntryChoreography();
        return;
    }
    // The whole command has to match, letter case included, and the first match ends the search.
    for (const Entry& entry : kTable) {
        if (command != entry.message)
            continue;
        (this->*entry.first)();
        if (entry.second)
            (this->*entry.second)();
        return;
    }
    // From here on a part of the text is enough, which is why these tests follow the exact ones.
    // The full command is passed on because it holds the number.
    if (command.find("TopTrip_") != std::string::npos) {
        selectTrip(command);
        return;
    }
    if (command == "start_standard_round" || command.find(kGoLevel) != std::string::npos) {
        chooseLocation(command);
        return;
    }
    // Whatever the map does not know is left to the base class.
    SceneNookery6::handleMessage(command, sender);
}

} // namespace nookery6
