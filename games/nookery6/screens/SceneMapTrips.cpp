// The map's trips, locations and brochures: which trip and location are
// current, what the trip buttons and the brochures show, and their stars.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/frame/resources/ResourceManager.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/screens/LocationNames.h"
#include "games/nookery6/screens/MapStars.h"
#include "games/nookery6/screens/SceneMap.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery6/screens/TripScript.h"

namespace nookery6 {

// Walks the places of the current trip in order and asks the rules of each location's code whether
// the walk may go on. A step that lets it pass then tests the trip's bonus round, and a completed
// one moves the player to the next trip. Any return inside the loop leaves the current trip as the
// steps before it set it.
void SceneMap::advanceCompletedTrip()
{
    std::shared_ptr<Nookery6Player> current = player();
    if (!current)
        return;
    // After the endgame vignette the trip no longer moves; the side panels are refreshed instead.
    if (current->seenEndgameVignette) {
        updateSidePanels();
        return;
    }
    int trip = current->currentTrip;
    for (int k = 1; k <= Nookery6Player::kTrips; ++k) {
        if (std::optional<TripEntry> entry = tripEntry(trip, k)) {
            const CodeRules rules = rulesForCode(locationCode(trip, entry->key));
            // Stops ends the walk whatever the score, while StopsUndone ends it just as long as
            // the round's score is below kDoneScore.
            if (rules.walk == CodeRules::Walk::Stops)
                return;
            if (rules.walk == CodeRules::Walk::StopsUndone
                && current->getRoundScore(entry->location, entry->round) < Nookery6Player::kDoneScore)
                return;
        }
        // The last trip has no successor, so its number is never raised and currentTrip cannot
        // pass kTrips here.
        if (trip != Nookery6Player::kTrips && current->isBonusRoundCompleted(trip)) {
            // Replaying an early trip walks through trips opened long ago:
            // the highest trip never goes down, or opened trips would lock.
            current->highestTrip = std::max(current->highestTrip, trip);
            // Example: replaying trip 2 with highestTrip 5 leaves 5 in place and makes trip 3
            // current.
            ++trip;
            if (trip != current->currentTrip)
                current->hintUsedThisTrip = false;
            // loadTripRounds gets no trip number, so the new one is stored before the call, and
            // the player is saved last, with the whole change made.
            current->currentTrip = trip;
            current->loadTripRounds();
            savePlayers();
        }
    }
}

// Makes the first undone entry of the trip current whose start rule allows it. UnlessReplaying
// needs a player who is not replaying a round; UpToHighestTrip needs a trip that is already open.
// The first match ends the search, and without one the location and round stay as they were.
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
            // This branch has the script refresh the side panels and leaves the brochure alone;
            // the branch below also checks the brochure, moves the trip highlight and loads the
            // location's section.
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
            // Locations count from 1 and the vector from 0, so location 3 is m_brochures[2]. The
            // vector may still be empty, and then no brochure is checked.
            if (Vantor::Switch* brochure = m_brochures.empty() ? nullptr : m_brochures[entry->location - 1].get())
                brochure->setChecked(true);
            m_selectedCommand = numbered(kGoLevel, entry->location);
            updateSelectedTrip();
            loadCurrentLocationSection();
            return;
        }
    }
}

// Takes the trip's first entry whether or not its round is done, unlike selectStartLocation, which
// passes over done rounds. Without such an entry the location stays unchanged.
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

// Switches to the trip named in a button's message and then picks a location in it. A number of 0
// counts as no trip and is ignored.
void SceneMap::selectTrip(const std::string& message)
{
    std::shared_ptr<Nookery6Player> current = player();
    const int trip = commandNumber(message, "trip", numberIn(message, {"TopTrip_", "_Button"}));
    if (!current || trip == 0)
        return;
    // Choosing the trip that is already current keeps its location, its loaded rounds and its hint
    // state.
    if (trip == current->currentTrip) {
        startArrowScrolling();
        return;
    }
    // One trip beyond the highest may be entered: with highestTrip 3, trip 4 is accepted and trip
    // 5 is refused.
    if (trip > current->highestTrip + 1)
        return;
    pushWaitCursor();
    current->hintUsedThisTrip = false;
    current->currentTrip = trip;
    current->loadTripRounds();
    // An open trip begins at its first entry even when that is done; the trip just beyond the
    // highest is searched for an undone one.
    if (trip <= current->highestTrip)
        selectFirstTripLocation();
    else
        selectStartLocation();
    // The location is chosen before these two calls, because loadCurrentLocationSection reads
    // currentContainer.
    Vantor::callLuaGlobal(luaGlobal("startSequence_ChangeTripLocation"), this, 200);
    loadCurrentLocationSection();
}

// Shows each brochure but leaves it disabled, and collects the playable ones in location order for
// enableLocationsInSequence. The list is cleared before the player is tested, so nothing from an
// earlier trip remains when there is no player.
void SceneMap::updateLocations()
{
    std::shared_ptr<Nookery6Player> current = player();
    m_enabledBrochures.clear();
    if (!current)
        return;
    for (int n = 1; n <= Nookery6Player::kLocations; ++n) {
        const std::string code = locationCode(current->currentTrip, makeLocationNames(n).key);
        Vantor::Switch* brochure = m_brochures.empty() ? nullptr : m_brochures[static_cast<std::size_t>(n - 1)].get();
        if (!brochure)
            continue;
        brochure->setVisible(true);
        brochure->setEnabled(false);
        if (rulesForCode(code).playable)
            m_enabledBrochures.push_back(brochure);
    }
}

// Rebuilds the list of playable brochures first, then hands each one to the script with a place in
// the sequence and a flag for the current location.
void SceneMap::enableLocationsInSequence()
{
    updateLocations();
    std::shared_ptr<Nookery6Player> current = player();
    const std::string currentName = numbered("LocationBrochure_", current ? current->currentContainer : 0);
    const int count = static_cast<int>(m_enabledBrochures.size());
    int position = 0;
    for (const Vantor::SmartPtr<Vantor::Switch>& brochure : m_enabledBrochures) {
        ++position;
        const bool isCurrent = brochure->name() == currentName;
        // The current brochure gets the last place instead of its own. With four playable
        // brochures and the second one current, the places passed are 1, 4, 3 and 4.
        Vantor::callLuaGlobal(luaGlobal("enableLocation"), this, brochure, isCurrent ? count : position, isCurrent);
    }
}

void SceneMap::disableBrochures()
{
    for (const Vantor::SmartPtr<Vantor::Switch>& brochure : m_brochures) {
        if (!brochure)
            continue;
        brochure->setEnabled(false);
        brochure->setChecked(false);
    }
    m_selectedCommand.clear();
}

// Checks the current location's brochure and sets the matching command, but does not uncheck the
// others; disableBrochures does that.
void SceneMap::updateBrochureHighlight()
{
    std::shared_ptr<Nookery6Player> current = player();
    if (!current)
        return;
    if (Vantor::Switch* brochure = m_brochures.empty() ? nullptr : m_brochures[current->currentContainer - 1].get())
        brochure->setChecked(true);
    m_selectedCommand = numbered(kGoLevel, current->currentContainer);
    loadCurrentLocationSection();
}

// Keeps the section of the current location loading or loaded and unloads those of the other
// locations. It has to run after currentContainer changes, or the old location's section would be
// the one kept.
void SceneMap::loadCurrentLocationSection()
{
    std::shared_ptr<Nookery6Player> current = player();
    std::shared_ptr<Vantor::ResourceManager> loader = Vantor::applicationResourceManager();
    if (!current || !loader)
        return;
    for (int n = 1; n <= Nookery6Player::kLocations; ++n) {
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

// Clears the old stars first and then counts from zero, so a repeated call does not add up. A
// location of the current trip gets a star when its round has reached kDoneScore.
void SceneMap::updateBrochureStars()
{
    killBrochureStars();
    m_brochureStarsShown = 0;
    std::shared_ptr<Nookery6Player> current = player();
    if (!current || m_brochureStars.empty())
        return;
    for (int k = 1; k <= Nookery6Player::kTrips; ++k) {
        std::optional<TripEntry> entry = tripEntry(current->currentTrip, k);
        if (!entry)
            continue;
        const int score = current->getRoundScore(entry->location, entry->round);
        // k is the place within the trip, while stars and brochures are stored by location, so the
        // index comes from the entry.
        Vantor::Sprite* star = m_brochureStars[static_cast<std::size_t>(entry->location - 1)].get();
        if (score < Nookery6Player::kDoneScore || !star)
            continue;
        SetStarColor(star, score);
        if (Vantor::Switch* brochure = m_brochures[static_cast<std::size_t>(entry->location - 1)].get())
            star->becomeChildOf(brochure);
        Vantor::callLuaGlobal(luaGlobal("fadeInBrochureStar"), star);
        ++m_brochureStarsShown;
    }
}

// Gathers the done scores of the locations that count for this trip's star and lets tripStarScore
// turn them into one value. A value below kDoneScore shows no star, unless the entire game is
// completed.
void SceneMap::updateTripStar(Vantor::Sprite* star, int trip)
{
    std::shared_ptr<Nookery6Player> current = player();
    if (!star || !current)
        return;
    std::vector<int> scores;
    for (int n = 1; n <= Nookery6Player::kLocations; ++n) {
        const std::string key = makeLocationNames(n).key;
        if (!rulesForCode(locationCode(trip, key)).countsForStar)
            continue;
        const int round = roundOfLocationInTrip(trip, key);
        // A round outside 1 to kRounds drops the location before getRoundScore is asked about it.
        if (round < 1 || round > Nookery6Player::kRounds)
            continue;
        const int score = current->getRoundScore(n, round);
        if (score >= Nookery6Player::kDoneScore)
            scores.push_back(score);
    }
    const int value = tripStarScore(trip, scores);
    if (value < Nookery6Player::kDoneScore && !current->completedEntireGame)
        return;
    // The star becomes visible at alpha 0, so that it does not flash at full strength before the
    // script fades it in.
    star->setAlpha(0.0f);
    star->setVisible(true);
    star->becomeChildOf(this);
    SetStarColor(star, value);
    Vantor::callLuaGlobal(luaGlobal("fadeInStar"), star, 1360);
}

// Hides and disables the button first, so a kind that no branch below handles stays hidden.
void SceneMap::updateTripButton(int trip, int kind)
{
    std::shared_ptr<Nookery6Player> current = player();
    const auto index = static_cast<std::size_t>(trip - 1);
    Vantor::Button* button = m_tripButtons.empty() ? nullptr : m_tripButtons[index].get();
    if (!button || !current)
        return;
    button->setVisible(false);
    button->setEnabled(false);
    // In a completed game a locked trip is handled as an open one: its button is enabled and its
    // star is updated.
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
    for (int trip = 1; trip <= Nookery6Player::kTrips; ++trip) {
        const auto index = static_cast<std::size_t>(trip - 1);
        const int kind = tripButtonKind(trip, current->currentTrip, current->highestTrip, bonusDone);
        m_tripKinds[index] = kind;
        Vantor::Button* button = m_tripButtons[index].get();
        Vantor::Sprite* name = m_tripNames[index].get();
        Vantor::Sprite* greyed = m_tripNamesDisabled[index].get();
        if (button)
            button->setVisible(true);
        // The normal and the greyed name exclude each other: a locked trip shows the greyed one.
        if (name)
            name->setVisible(kind != kTripLocked);
        if (greyed)
            greyed->setVisible(kind == kTripLocked);
        if (button)
            button->setEnabled(kind != kTripLocked);
        // This comes last because it sets the button's visibility and enabling afresh, so its
        // result replaces the values set above.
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
    // The columns are 48 apart: trip 1 puts the highlight at x 10 (48 - 38) and trip 2 at x 58 (96
    // - 38).
    m_tripHighlight->setPosition(48.0f * static_cast<float>(current->currentTrip) - 38.0f, button->y() + 9.0f);
    m_tripHighlight->moveBehind(button);
}

void SceneMap::fadeOutTripHighlight()
{
    Vantor::callLuaGlobal(luaGlobal("fadeOutTripSelectedHighlight"), m_tripHighlight);
}

} // namespace nookery6
