/*
 * Runs one visit to the attic, from entering through pointer and script messages to leaving.
 * onShow readies the menu button and titles, then either opens the scrapbook of a finished story
 * or builds the room, slots and buttons from the current player's progress. Scripts started here
 * report back by name to handleMessage, which updates buttons, slots and titles. The chosen
 * location and round sit in globals shared with other screens; a click that changes them raises
 * refreshSlotsPending, which update turns into a redraw on the next frame. Slot scores must be
 * loaded before a keepsake is selected.
 */
#include "games/nookery5/attic/SceneAttic.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/AtticSupport.h"
#include "games/nookery5/engine/ObjectRecords.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/DialogSupport.h"

#include <algorithm>

namespace nookery5 {

// Namespace-scope values outlast the attic, which is made anew for each visit, so a choice made
// here is still there after a round.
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

using attic_support::text;

} // namespace

SceneAttic::SceneAttic() : m_hoverCursor(Vantor::Button::kHandCursor, this)
{
    // -1 is none of the four looks, so nothing reads as locked, closed, open or done before
    // computeContainerStates has run.
    m_containerState.fill(-1);
    m_slotPositions.fill({kUnreadSlot, kUnreadSlot});
}

SceneAttic::~SceneAttic()
{
    // Covers an attic destroyed while the hand cursor is still pushed; onHide clears the flag
    // after its own pop, so the push is not undone twice.
    if (m_hoverCursorHeld)
        m_hoverCursor.pop();
}

SceneAttic* SceneAttic::fromNode(Vantor::GameNode* node)
{
    // static_cast checks nothing itself, so the class record must match first; a null node gives
    // null.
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
        // While it holds, 1 keeps selectKeepsake from starting its delay script and fadeInTitles
        // from showing the titles.
        player->atticState = 1;
        storyStage = 0;
    }
}

Nookery5Player* SceneAttic::player() const { return currentPlayer().get(); }

int SceneAttic::currentContainer() const
{
    Nookery5Player* p = player();
    // The clamp lets callers index the container arrays with the result minus 1: a stored 0
    // becomes 1, a stored 20 becomes 16.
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
    // A reference is returned, so the empty answer for an index out of range has to be static to
    // outlive the call.
    static const std::string none;
    // Container 16 has no ids. Entries 1 to 4 are the slots' keepsakes and 5 is the bonus game.
    if (container < 1 || container > 15 || entry < 1 || entry > 5)
        return none;
    return m_keepsakeIds[static_cast<std::size_t>(container - 1)][static_cast<std::size_t>(entry - 1)];
}

std::string SceneAttic::containerKey(int n) const
{
    // n runs from 1 to 16 and is not checked; the names must have been read by loadNames before.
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
    // A won bonus round of the sixteenth container marks the whole story finished; otherwise a
    // stage left over from an earlier round is reset to 0.
    storyStage = p->isBonusRoundCompleted(kContainers) ? 9 : 0;
    // The first id doubles as the loaded mark, so tables already filled are not read again.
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
    // The finished story opens the book straight away, without going through onScrapbookButton; no
    // containers or slots are built.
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
    // Containers come before the slots because buildKeepsakeSlots takes the flights' starting
    // point from the current container's box.
    buildContainers();
    buildKeepsakeSlots();
    buildTitles();
    m_hoveredContainer = -1;
    computeContainerStates();
    applyContainerStates();
    // selectKeepsake below picks by these scores and reads the slot commands, so scores and slots
    // must both be ready by then.
    loadSlotScores();
    prepareProgress();
    selectKeepsake();
    if (bonusGameDue()) {
        // Shown but not yet pressable: the "enablePlayBonusButton" message enables it.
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
    // While the key waits to be used it is lifted to the top and the titles stay hidden.
    if (m_bonusKey && m_bonusKey->isVisible())
        m_bonusKey->becomeChildOf(this);
    else
        fadeInTitles();
    orderSlotNodes();
    showBonusKey();
    sparkleNextContainer();
    sendKeepsakeToScrapbook();
    // States 7 and 4 are used up here: 7 starts the end-of-container scripts and moves on to 8, 4
    // falls back to 0, so neither is handled twice.
    if (atticState() == 7) {
        // The round comes from the saved profile (1-5); the flight took
        // its keepsake from the same slot, held to the four.
        const int previous = player()->previousRound;
        if (Keepsake* slot = slotKeepsake(std::clamp(previous, 1, kSlots) - 1))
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
    // The first container still closed and no score above zero in its first round: all of this
    // must hold before enterStory opens the starting tutorial.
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
    // Cleared before the redraw, so a request raised while redrawing is kept for the next frame.
    refreshSlotsPending = false;
    showKeepsakes();
    showSelectedKeepsake();
}

// Pointer.

bool SceneAttic::onMouseMove(const Vantor::MouseMessageData& at)
{
    SceneNookery5::onMouseMove(at);
    m_pointer = Vantor::Point_t<float>{at.x, at.y};
    if (m_bonusKey && m_bonusKey->isVisible()) {
        // Keeps the key centred under the pointer: at x 400 a key 60 wide is placed at 370.
        m_bonusKey->setPosition(m_pointer.x - m_bonusKey->width() / 2, m_pointer.y - m_bonusKey->height() / 2);
        m_bonusKey->becomeChildOf(this);
    }
    // Outlines react only while the scrapbook button shows, which stands for a closed book. Open
    // and done containers are passed over, and the early return leaves the scrapbook hover
    // untouched while a container is hit.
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
    // The key works only on the current container's box; a press elsewhere falls through to the
    // bonus button test.
    if (m_bonusKey && m_bonusKey->isVisible() && box && box->isInside(point)) {
        openContainer();
        return true;
    }
    // m_nextStep 5 stands for the bonus game: onPlayButton and START_BONUS_GAME test the same
    // value.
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
    // The position in this list is the slot number handed to fadeOutSlot: the "Third" name gives
    // 2.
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
            // Full alpha undoes the fading used while the key was waiting, then frame 1 shows the
            // box open.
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
    // For a bonus entry the round field carries the game mode: a value of 2 starts mode 2 with
    // round 0. A missing or negative one starts nothing and returns false.
    const std::optional<KeepsakeRef> bonus = readKeepsakeId(keepsakeId(currentContainer(), 5));
    if (!bonus || bonus->round < 0) {
        Vantor::log("attic: container %d names no bonus game", currentContainer());
        return false;
    }
    return startRound(bonus->code, 0, bonus->round);
}

} // namespace nookery5
