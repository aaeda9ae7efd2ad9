// The attic's progress: the keepsakes earned, the slots' scores, the next
// step and the states of the containers.
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/rounds/LocationCodes.h"

#include <algorithm>

namespace nookery5 {

// Counts within the current container only; without a player the answer is 0, so callers need no
// check of their own.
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

// Takes the container as an argument instead of using the current one, so a container can be
// tested without moving the player to it.
bool SceneAttic::allFourEarned(int container) const
{
    Nookery5Player* p = player();
    return p && countEarnedIn(*p, m_keepsakeIds, container) == 4;
}

// The opened and bonus flags are asked for the container after the current one, while the
// keepsakes are counted in the current one: with c = 2 the game is due when container 2 has all
// four, container 3 is not opened and its bonus round is not completed.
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
    // The last container loads no slot scores, and m_nextStep keeps its value because the return
    // comes before recomputeNextStep().
    if (!p || c == kContainers)
        return;
    for (int k = 0; k < kSlots; ++k) {
        // A bonus game's id reads the last location's score.
        const std::string& id = keepsakeId(c, k + 1);
        const std::optional<KeepsakeRef> ref = readKeepsakeId(id);
        // An id that cannot be read falls back to round 1, and a location outside the story range
        // to 12. Both count from 1 while the table counts from 0: location 3, round 2 reads
        // roundScores[2][1].
        const int round = ref ? std::clamp(ref->round, 1, Nookery5Player::kRounds) : 1;
        const int location = ref && ref->location >= 1 && ref->location <= kStoryLocations ? ref->location : 12;
        m_slotScores[static_cast<std::size_t>(k)] = static_cast<float>(
            p->roundScores[static_cast<std::size_t>(location - 1)][static_cast<std::size_t>(round - 1)]);
    }
    recomputeNextStep();
}

// Two earned keepsakes give step 3 and four give step 5; the last container gives 5 whatever is
// earned.
void SceneAttic::recomputeNextStep() { m_nextStep = currentContainer() == kContainers ? 5 : countEarned() + 1; }

// Picks the attic's state: 5 on the last container, otherwise what progressState() answers, and
// only when that is negative does the player move on to an incomplete container.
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
    // This changes the player's current container, so the tests and loads below concern the new
    // one; that is why loadSlotScores() runs a second time.
    advanceToOpenContainer();
    if (p->isContainerOpened(currentContainer())) {
        setAtticState(2);
        return;
    }
    // The state has to be set before computeContainerStates(), which reads it to decide between a
    // closed and an open container.
    setAtticState(4);
    loadSlotScores();
    computeContainerStates();
    buildKeepsakeSlots();
}

// The player's current container serves as the loop's cursor, because countEarned() counts for the
// current one. It stops on the first container without four keepsakes, or stays on the last when
// all are complete.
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
    // With containers 1 and 2 complete and 3 not, this stops on 2. When no container matches, the
    // player is left on the last one.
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
        // updateProgress() can return early without moving the player, so the container is
        // advanced here and the state worked out again for it.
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
    // Only the current container depends on the attic's state: with c = 3, containers 1 and 2 are
    // done and those above 3 are locked.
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
    // In state 7 this overrides the loop's choice, so the current container ends as done even when
    // m_flightPending had made it closed.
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
            // The bonus key's visibility is read here, so it must be settled before this call for
            // the closed box to get the right alpha.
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
        // A container opened on an earlier visit stands open without its
        // lock, as the one opened on this visit does.
        if (Vantor::Sprite* lock = m_locks[static_cast<std::size_t>(i)].get())
            lock->setVisible(m_containerState[static_cast<std::size_t>(i)] != kOpen
                             && m_containerState[static_cast<std::size_t>(i)] != kDone);
    }
}

} // namespace nookery5
