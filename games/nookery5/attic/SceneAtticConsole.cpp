// The attic's console: the four keepsake slots of the current container,
// the titles of the selected keepsake, the play, replay, bonus and
// scrapbook buttons, the scrapbook over the attic, the keepsakes' flights
// and the tutorials.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/Image.h"
#include "engine/media/font/ResourceFont.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierAxes.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/AtticSupport.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/rounds/LocationCodes.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/ScreenBackdrop.h"

#include <chrono>
#include <thread>

namespace nookery5 {

namespace {

using attic_support::call;
using attic_support::kSection;
using attic_support::node;
using attic_support::number;

constexpr std::uint32_t kOverlayColour = 0xDD09030Du;
constexpr float kSlotScale = 0.75f;
constexpr float kRolloverScale = 1.23f;
constexpr int kRolloverMs = 300;
constexpr int kTitleHideMs = 30;
constexpr float kTitleWidth = 200.0f;
constexpr float kTitleHeight = 30.0f;
constexpr float kScrapbookX = 68.0f;
constexpr float kScrapbookY = 2.0f;

// Turns a member function without arguments into a plain function that fits the button callback,
// one instance per member named. A target that is null or not an attic makes the cast fail, and
// the click does nothing.
template <void (SceneAttic::*member)()>
void attic(Vantor::ToStringable* target, Vantor::ToStringable*)
{
    if (auto* scene = dynamic_cast<SceneAttic*>(target))
        (scene->*member)();
}

// sender is the clicked button; slot and round are read from its command in onKeepsakeButton, so
// all eight slot buttons share this one callback.
void keepsakeButtonClicked(Vantor::ToStringable* target, Vantor::ToStringable* sender)
{
    if (auto* scene = dynamic_cast<SceneAttic*>(target))
        scene->onKeepsakeButton(dynamic_cast<Vantor::Button*>(sender));
}

void bind(Vantor::Button* button, SceneAttic* scene, Vantor::iGuiMethod::Callback callback)
{
    button->setTarget(scene);
    button->callback = callback;
}

// The section's resources loaded, polled in steps; a loader that does not
// run counts as done, and after the limit the wait ends (logged) so that
// the book opens with whatever has loaded.
void waitForSection(const std::string& section, int stepMs)
{
    std::shared_ptr<Vantor::ResourceManager> manager = resources();
    if (!manager || !manager->hasSection(section))
        return;
    manager->startLoading(section);
    // The wait sleeps on the calling thread, so the caller is held up for as long as it lasts;
    // stepMs sets how often it looks, 10 from the scrapbook button and 20 from openScrapbook.
    const bool loaded = attic_support::waitAtMost(
        [&] { return !manager->isRunning() || manager->isLoadingDone(); }, stepMs, SceneAttic::kScrapbookLoadLimitMs,
        [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
    if (!loaded)
        Vantor::log("attic: \"%s\" still loading after %d ms; the book opens without waiting", section.c_str(),
                    SceneAttic::kScrapbookLoadLimitMs);
}

std::shared_ptr<Vantor::Font> atticFont(const std::string& name)
{
    std::shared_ptr<Vantor::ResourceManager> manager = resources();
    std::shared_ptr<Vantor::Font> font = manager ? Vantor::getFont(*manager, kSection, name) : nullptr;
    if (!font)
        Vantor::log("attic: no font \"%s\" in section \"%s\"", name.c_str(), kSection);
    return font;
}

// -1 unchanged, 1 up from a round other than 0, 0 otherwise.
int directionOf(int from, int to) { return from == to ? -1 : (from != 0 && from < to ? 1 : 0); }

} // namespace

// Buttons the scene lacks may be passed as null, so callers need no test. Both properties are
// written each time: a button that should keep its enabled state has to use setVisible directly.
void SceneAttic::showButton(Vantor::Button* button, bool visible, bool enabled)
{
    if (!button)
        return;
    button->setVisible(visible);
    button->setEnabled(enabled);
}

// Building.

void SceneAttic::buildDarkOverlay()
{
    if (m_darkOverlay)
        return;
    m_darkOverlay = new Vantor::Sprite(0.0f, 0.0f, nookery_shared::plainPicture("Attic overlay", kOverlayColour));
    m_darkOverlay->setAutoSize(false);
    // The bottom 200 units stay uncovered, which leaves the console clear: a scene 800 by 600 gets
    // an overlay of 800 by 400. A scene that reports no size is taken as 800 by 600.
    m_darkOverlay->setSize(width() > 0 ? width() : 800.0f, (height() > 0 ? height() : 600.0f) - 200.0f);
    m_darkOverlay->becomeChildOf(this);
    m_darkOverlay->setVisible(false);
}

void SceneAttic::buildConsoleButtons()
{
    // Each hook refers to the member itself, so the loop fills m_playButton and the others
    // directly. Play, replay and bonus share onPlayButton, which decides by state what to start.
    struct Hook {
        Vantor::SmartPtr<Vantor::Button>& button;
        const char* name;
        Vantor::iGuiMethod::Callback callback;
    };
    for (const Hook& hook : {Hook{m_playButton, "BUTTON_PLAYGAME", &attic<&SceneAttic::onPlayButton>},
                             Hook{m_replayButton, "BUTTON_REPLAY", &attic<&SceneAttic::onPlayButton>},
                             Hook{m_bonusButton, "BUTTON_PLAYBONUSGAME", &attic<&SceneAttic::onPlayButton>},
                             Hook{m_scrapbookButton, "BUTTON_SCRAPBOOK", &attic<&SceneAttic::onScrapbookButton>}}) {
        if (hook.button)
            continue;
        hook.button = requiredChildAs<Vantor::Button>(*this, hook.name);
        if (hook.button)
            bind(hook.button.get(), this, hook.callback);
    }
    if (m_scrapbookButton) {
        m_scrapbookButton->setHitMaskThreshold(0.75f);
        m_scrapbookButton->setAnchorPoint(0u);
    }
    // With no keepsake earned the scrapbook button is visible but cannot be pressed. Play starts
    // hidden until updateConsoleButtons offers it.
    showButton(m_scrapbookButton.get(), true, countEarnedTotal() != 0);
    showButton(m_playButton.get(), false, false);
    if (m_bonusButton)
        m_bonusButton->setVisible(false);
}

void SceneAttic::buildTitles()
{
    using attic_support::floatOf;
    // The title label stands for all three nodes: they are made together, so later calls return
    // here.
    if (m_titleLabel)
        return;
    m_titleLabel = new Vantor::Label(floatOf("ATTIC_TITLE_X"), floatOf("ATTIC_TITLE_Y"), kTitleWidth, kTitleHeight,
                                     Vantor::Label::kAutoWidth, atticFont("ATTIC_TITLE_FONT"));
    m_titleLabel->setAnchorPoint(1u);
    m_titleLabel->becomeChildOf(this);
    m_titleSeparator = new Vantor::Sprite(floatOf("ATTIC_TITLESEPARATOR_X"), floatOf("ATTIC_TITLESEPARATOR_Y"),
                                          attic_support::picture(kSection, "TITLE_SEPARATOR"));
    m_titleSeparator->setAnchorPoint(0u);
    m_titleSeparator->setVisible(false);
    m_titleSeparator->becomeChildOf(this);
    m_roundLabel = new Vantor::Label(floatOf("ATTIC_ROUNDTITLE_X"), floatOf("ATTIC_ROUNDTITLE_Y"), kTitleWidth,
                                     kTitleHeight, Vantor::Label::kAutoWidth, atticFont("ATTIC_ROUND_FONT"));
    m_roundLabel->setAnchorPoint(1u);
    m_roundLabel->becomeChildOf(this);
}

void SceneAttic::buildKeepsakeSlots()
{
    const int c = currentContainer();
    // The sixteenth container has no slots, so in an attic entered there the slot pointers are
    // null and the methods below test for it.
    if (c == kContainers || !player())
        return;
    if (!m_flyingKeepsake) {
        m_flyingKeepsake = new Keepsake();
        m_flyingKeepsake->becomeChildOf(this);
    }
    // In state 7 the nodes, positions and container centre are left alone for the flight.
    // Otherwise the old keepsakes and stars are marked obsolete and dropped, and the loop below
    // makes fresh ones; the buttons are kept and reused.
    if (atticState() != 7) {
        for (int k = 0; k < kSlots; ++k) {
            auto& position = m_slotPositions[static_cast<std::size_t>(k)];
            if (position.x == kUnreadSlot) {
                const std::string key = "CONTAINER_KEEPSAKE_" + std::to_string(k + 1);
                position =
                    Vantor::Point_t<float>{attic_support::floatOf(key + "_X"), attic_support::floatOf(key + "_Y")};
            }
        }
        if (KeepsakeContainer* box = container(c - 1))
            m_containerCentre = Vantor::Point_t<float>{box->x() + box->width() / 2, box->y() + box->height() / 2};
        for (int k = 0; k < kSlots; ++k) {
            if (Keepsake* old = slotKeepsake(k))
                old->setObsolete(true);
            if (Keepsake* old = slotStar(k))
                old->setObsolete(true);
            m_slotKeepsakes[static_cast<std::size_t>(k)] = nullptr;
            m_slotStars[static_cast<std::size_t>(k)] = nullptr;
        }
    }
    for (int k = 0; k < kSlots; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const Vantor::Point_t<float> at = m_slotPositions[i];
        const std::string key = "KEEPSAKE_" + keepsakeId(c, k + 1);
        // The slot number goes last in the command: slot 2 of a container gets "KEEPSAKE_", its id
        // and "_2". readSlotCommand takes code, round and slot back out of it.
        const std::string command = key + "_" + std::to_string(k + 1);
        // Small and big button share one position and differ in their back picture; the big one
        // marks the selected slot.
        for (auto* buttons : {&m_smallButtons, &m_bigButtons}) {
            Vantor::SmartPtr<Vantor::Button>& button = (*buttons)[i];
            if (!button) {
                const char* back =
                    buttons == &m_smallButtons ? "BUTTON_SMALL_KEEPSAKE_BACK" : "BUTTON_BIG_KEEPSAKE_BACK";
                button = new Vantor::Button(at.x, at.y);
                button->setImage(attic_support::picture(kSection, back));
                button->setAnchorPoint(4u);
                bind(button.get(), this, &keepsakeButtonClicked);
                button->setSound("click", "SOUND_BUTTON");
                button->setSection("default");
                button->becomeChildOf(this);
                button->setVisible(false);
            }
            // Set outside the creation branch because a reused button may still carry the command
            // of the previous container.
            button->setCommand(command);
        }
        Vantor::SmartPtr<Keepsake>& keepsake = m_slotKeepsakes[i];
        if (!keepsake) {
            keepsake = new Keepsake(kUnreadSlot, kUnreadSlot, nullptr);
            keepsake->becomeChildOf(this);
        }
        keepsake->setImage(attic_support::picture(kSection, key));
        keepsake->setAnchorPoint(4u);
        // The node's own name: scripts and the flight find the slot's
        // picture by it (the keepsake's scrapbook name stays the book's).
        keepsake->Vantor::GameNode::setName(key);
        keepsake->index = k;
        keepsake->setCommand(command);
        keepsake->setVisible(false);
        Vantor::SmartPtr<Keepsake>& star = m_slotStars[i];
        if (!star) {
            star = new Keepsake(kUnreadSlot, kUnreadSlot, attic_support::picture("default", "COMPLETED_STAR_OVERLAY"));
            star->becomeChildOf(this);
        }
        star->setAnchorPoint(4u);
        star->setCommand(command);
        star->setVisible(false);
    }
}

void SceneAttic::placeSlotNodes()
{
    for (int k = 0; k < kSlots; ++k) {
        const Vantor::Point_t<float> at = m_slotPositions[static_cast<std::size_t>(k)];
        // The list type is spelled out because buttons and keepsakes are different pointer types,
        // from which a braced list cannot deduce a common one. All four nodes of a slot lie on the
        // same point.
        for (Vantor::GameNode* slotNode :
             std::initializer_list<Vantor::GameNode*>{smallButton(k), bigButton(k), slotKeepsake(k), slotStar(k)})
            if (slotNode)
                slotNode->setPosition(at.x, at.y);
    }
}

void SceneAttic::hideSlotKeepsakes()
{
    for (int k = 0; k < kSlots; ++k) {
        if (!bigButton(k))
            continue;
        if (slotKeepsake(k))
            slotKeepsake(k)->setVisible(false);
        if (slotStar(k))
            slotStar(k)->setVisible(false);
    }
}

void SceneAttic::raiseSlotNode(Vantor::GameNode* slotNode)
{
    if (!slotNode)
        return;
    if (m_darkOverlay && m_darkOverlay->isVisible())
        slotNode->moveBehind(m_darkOverlay.get());
    else
        slotNode->becomeChildOf(this);
}

void SceneAttic::orderSlotNodes()
{
    if (currentContainer() == kContainers || atticState() == 7)
        return;
    for (int k = 0; k < kSlots; ++k)
        raiseSlotNode(slotScore(k) >= 10.0f ? static_cast<Vantor::GameNode*>(slotStar(k)) : slotKeepsake(k));
}

// Selection.

void SceneAttic::selectKeepsake()
{
    Nookery5Player* p = player();
    const int c = currentContainer();
    if (!p || c == kContainers)
        return;
    if (atticState() != 7) {
        // The first slot with a score from 0 to below 10 becomes the current round: scores 10, 10,
        // 0, 0 give 3. Negative scores are passed over, and if no slot qualifies round 1 stays.
        // The old round is saved first, before it is overwritten; state 7 skips all this because
        // the flight still reads previousRound as the round left it.
        p->previousRound = p->currentRound;
        p->currentRound = 1;
        for (int k = 0; k < kSlots; ++k) {
            const float score = m_slotScores[static_cast<std::size_t>(k)];
            if (score >= 0.0f && score < 10.0f) {
                p->currentRound = k + 1;
                break;
            }
        }
    }
    const int slot = std::clamp(p->currentRound, 1, kSlots);
    Keepsake* selected = slotKeepsake(slot - 1);
    // The selection is read from the slot's command, so buildKeepsakeSlots must have run. If it
    // cannot be read, the global selection stays as it was.
    const std::optional<KeepsakeRef> ref = selected ? readSlotCommand(selected->command()) : std::nullopt;
    if (ref) {
        selectedLocation = ref->code;
        // Compared before selectedRound is overwritten, otherwise the direction would come out as
        // -1 each time.
        m_titleDirection = directionOf(selectedRound, ref->round);
        selectedRound = ref->round;
        preloadRoundSections(selectedLocation);
    }
    const int state = atticState();
    if (state != 1 && state != 4 && state != 7)
        call("delaySelectedKeepsake", {node(this)});
}

void SceneAttic::showKeepsakes()
{
    if (atticState() == 4 || currentContainer() == kContainers)
        return;
    for (int k = 0; k < kSlots; ++k)
        showKeepsake(k);
}

void SceneAttic::showKeepsake(int k)
{
    Nookery5Player* p = player();
    const int c = currentContainer();
    if (!p || c == kContainers || k < 0 || k >= kSlots || !slotKeepsake(k))
        return;
    smallButton(k)->setVisible(true);
    Keepsake* keepsake = slotKeepsake(k);
    const float score = slotScore(k);
    if (score >= 10.0f) {
        // The keepsake just won is left to the animation: with previousRound 2 in state 7, slot
        // index 1 returns here before its star appears. With all four earned the star is shown in
        // the normal way.
        const bool justEarned = atticState() == 7 && p->previousRound == k + 1 && countEarned() <= 3;
        if (justEarned)
            return;
        keepsake->setVisible(false);
        if (!m_scrapbookClosing) {
            Keepsake* star = slotStar(k);
            // The slot scores are floats of saved ints; the largest int
            // becomes 2^31 there, which no int holds.
            star->setFrame(starFrame(Vantor::saturatedInt(score), star->currentFrame()));
            star->hoverEnabled = true;
            star->index = k;
            star->setScale(kSlotScale);
            call("showCompletedKeepsakeStar", {node(star)});
        }
        // Also lets updateConsoleButtons enable the scrapbook button in the first container.
        m_firstKeepsakeShown = true;
        return;
    }
    keepsake->setImage(attic_support::picture(kSection, "KEEPSAKE_" + keepsakeId(c, k + 1) + "_SMALL"));
    bigButton(k)->becomeChildOf(keepsake);
    keepsake->setScale(kSlotScale);
    keepsake->setVisible(true);
    keepsake->hoverEnabled = true;
}

void SceneAttic::showSelectedKeepsake()
{
    Nookery5Player* p = player();
    const int c = currentContainer();
    if (!p || m_flightPending || atticState() == 4 || c == kContainers)
        return;
    // currentRound counts from 1 and the arrays from 0: round 3 gives index 2. The clamp sends a
    // stored 0 to the first slot and a 5 to the last.
    const int a = std::clamp(p->currentRound, 1, kSlots) - 1;
    Keepsake* keepsake = slotKeepsake(a);
    if (!keepsake)
        return;
    keepsake->setImage(attic_support::picture(kSection, "KEEPSAKE_" + keepsakeId(c, a + 1) + "_SMALL"));
    smallButton(a)->setVisible(false);
    bind(bigButton(a), this, &keepsakeButtonClicked);
    // Raised in drawing order, the last on top: button, then keepsake, then star.
    for (Vantor::GameNode* slotNode : std::initializer_list<Vantor::GameNode*>{bigButton(a), keepsake, slotStar(a)})
        raiseSlotNode(slotNode);
    for (int k = 0; k < kSlots; ++k)
        bigButton(k)->setVisible(false);
    bigButton(a)->setVisible(true);
    // A visible star stands in for the keepsake; showing both would draw them over each other.
    if (!slotStar(a)->isVisible())
        keepsake->setVisible(true);
    call("scaleKeepsakeToFullSize", {node(bigButton(a)), node(keepsake), node(this)});
    call("scaleStarToNormalSize", {node(slotStar(a))});
}

// Titles.

void SceneAttic::updateTitleTexts()
{
    // Text keys count locations from 1: index 2 with round 4 reads "3_LOCATION_NAME" and
    // "3_4_TRAILER".
    const int location = locationIndex(selectedLocation) + 1;
    if (m_titleLabel)
        m_titleLabel->setText(Vantor::UTF8String(attic_support::text(std::to_string(location) + "_LOCATION_NAME")));
    if (m_roundLabel)
        m_roundLabel->setText(Vantor::UTF8String(
            attic_support::text(std::to_string(location) + "_" + std::to_string(selectedRound) + "_TRAILER")));
}

void SceneAttic::hideTitles()
{
    for (Vantor::GameNode* title :
         std::initializer_list<Vantor::GameNode*>{m_titleLabel.get(), m_titleSeparator.get(), m_roundLabel.get()})
        if (title && title->isVisible())
            title->setVisible(false);
}

void SceneAttic::fadeInTitles()
{
    const int state = atticState();
    // States 1 and 4 and a pending flight keep the titles away; the separator stands for all three
    // nodes, as buildTitles makes them together.
    if (state == 1 || state == 4 || m_flightPending || !m_titleSeparator)
        return;
    call("fadeInConsoleTitle", {node(m_titleLabel.get())});
    call("fadeInTitleSeparator", {node(m_titleSeparator.get())});
    // The sparkle is given the separator's centre: x 100 and width 40 make 120. The direction goes
    // along as a number, and -1, an unchanged selection, also skips the sound below.
    call("sparkleWipeTitle",
         {node(this), number(m_titleSeparator->x() + m_titleSeparator->width() / 2),
          number(m_titleSeparator->y() + m_titleSeparator->height() / 2), number(m_titleDirection)});
    call("fadeInConsoleRound", {node(m_roundLabel.get())});
    if (m_titleDirection != -1)
        attic_support::playSound(kSection, "SOUND_TITLE_ARROW_SPARKLE");
}

void SceneAttic::fadeOutTitles()
{
    call("fadeConsoleTitle", {node(m_titleLabel.get())});
    call("fadeTitleSeparator", {node(m_titleSeparator.get())});
    call("fadeConsoleRound", {node(m_roundLabel.get())});
}

void SceneAttic::refreshTitles()
{
    if (atticState() == 4 || currentContainer() == kContainers)
        return;
    updateTitleTexts();
    if (storyStage == 9 || m_flightPending)
        hideTitles();
    else
        fadeInTitles();
}

// Clicks.

void SceneAttic::onKeepsakeButton(Vantor::Button* button)
{
    // Slots take clicks only with no bonus game next and the book closed. A click on another
    // keepsake selects it; a click on the one already selected starts its round.
    Nookery5Player* p = player();
    if (!p || !button || m_nextStep == 5 || !m_consoleReady || !isScrapbookButtonShown()
        || (m_darkOverlay && m_darkOverlay->isVisible()))
        return;
    for (Vantor::Label* title : {m_titleLabel.get(), m_roundLabel.get()}) {
        if (!title || !animationGroup())
            continue;
        auto group = std::make_shared<Vantor::ModifierGroup>(
            title == m_titleLabel.get() ? "Hide title" : "Hide round title", true);
        // Both titles go from full to zero alpha in 30 ms, before the command is even read, so
        // they fade on either kind of click.
        auto fade = Vantor::ModifierAlpha::create(title, 1.0f, 0.0f, kTitleHideMs);
        fade->setTarget(title);
        group->addChild(fade);
        animationGroup()->addChild(group);
    }
    const std::optional<KeepsakeRef> ref = readSlotCommand(button->command());
    if (!ref)
        return;
    if (ref->code == selectedLocation && ref->slot == p->currentRound) {
        for (int k = 0; k < kSlots; ++k)
            if (Keepsake* keepsake = slotKeepsake(k))
                keepsake->hoverEnabled = false;
        startRound(ref->code, ref->round, kStoryMode);
        return;
    }
    selectedLocation = ref->code;
    preloadRoundSections(selectedLocation);
    // Here the direction comes from the slots, not from the rounds as in selectKeepsake, and must
    // be taken before currentRound changes: from slot 1 to 3 gives 1, from 3 to 1 gives 0.
    m_titleDirection = directionOf(p->currentRound, ref->slot);
    selectedRound = ref->round;
    p->previousRound = p->currentRound;
    // The slots are redrawn in update on the next frame, by which time currentRound below is set.
    refreshSlotsPending = true;
    p->currentRound = ref->slot;
    fadeOutTitles();
}

void SceneAttic::onPlayButton()
{
    // Play, replay and bonus all arrive here. A finished story blocks them until 60 keepsakes are
    // earned, four in each of fifteen containers, and so does a keepsake still in flight.
    if (!m_consoleReady || (storyStage == 9 && countEarnedTotal() < 60)
        || (m_flyingKeepsake && m_flyingKeepsake->isVisible()))
        return;
    if (m_scrapbookOpen && m_scrapbook) {
        m_darkOverlay->setVisible(false);
        // Must be set before the book gets its message: onScrapbookClosed would otherwise run
        // selectKeepsake and replace the location and round the player chose in the book.
        roundFromScrapbook = true;
        setSlotButtonsEnabled(true);
        // The book goes while its answer runs: held until the round starts.
        Vantor::SmartPtr<Vantor::Dialog> book = m_scrapbook;
        book->handleMessage("CloseScrapbook_NoButtonUpdate", nullptr);
        setAtticState(9);
        startRound(selectedLocation, selectedRound, kStoryMode);
        if (std::shared_ptr<Vantor::ResourceManager> manager = resources();
            manager && manager->hasSection("dialogscrapbook"))
            manager->unloadSection("dialogscrapbook");
    } else if (m_nextStep == 5) {
        startBonusRound();
    } else {
        startRound(selectedLocation, selectedRound, kStoryMode);
    }
}

// The console buttons.

void SceneAttic::updateConsoleButtons(int kind)
{
    const int c = currentContainer();
    if (kind == 0) {
        if (m_bonusButton)
            m_bonusButton->setVisible(false);
        if (m_replayButton)
            m_replayButton->setVisible(false);
        showButton(m_playButton.get(), true, true);
        // Does nothing unless the bonus game is due, so play alone is the usual outcome of kind 0.
        sparkleBonusButton();
        // Left alone until a book has been opened, and while one is showing. In the first
        // container it is enabled only once a first keepsake has been shown.
        if (m_scrapbook && !m_scrapbook->isVisible())
            showButton(m_scrapbookButton.get(), true, c != 1 || m_firstKeepsakeShown);
    } else if (kind == 2) {
        for (Vantor::Button* button : {m_playButton.get(), m_replayButton.get()})
            if (button)
                button->setVisible(false);
        sparkleBonusButton();
    } else if (kind == 3 || kind == 4) {
        for (Vantor::Button* button : {m_playButton.get(), m_bonusButton.get()})
            if (button)
                button->setVisible(false);
        if (m_replayButton) {
            // With the book up the replay button must lie in front of the overlay; without it,
            // re-attaching to the attic brings it on top.
            if (m_scrapbook && m_scrapbook->isVisible() && m_darkOverlay)
                m_replayButton->moveInFrontOf(m_darkOverlay.get());
            else
                m_replayButton->becomeChildOf(this);
            showButton(m_replayButton.get(), true, kind == 3);
        }
        if (kind == 4)
            showButton(m_scrapbookButton.get(), false, false);
    }
    closingConsoleRule(kind);
}

void SceneAttic::closingConsoleRule(int kind)
{
    // These rules have the last word: a first container with nothing earned offers play whatever
    // the kind, except for 3 and 4, which belong to the book.
    if (currentContainer() == 1 && countEarned() == 0 && kind != 3 && kind != 4) {
        recomputeNextStep();
        showButton(m_playButton.get(), true, true);
        if (m_bonusButton)
            m_bonusButton->setVisible(false);
    } else if (storyStage == 9 && m_bonusButton) {
        m_bonusButton->setVisible(false);
    }
    // While the key is out, play and scrapbook are locked so that the container gets opened first.
    // This comes after the rules above, which may just have enabled play.
    if (m_bonusKey && m_bonusKey->isVisible()) {
        if (m_playButton)
            m_playButton->setEnabled(false);
        if (m_scrapbookButton)
            m_scrapbookButton->setEnabled(false);
    }
}

void SceneAttic::sparkleBonusButton()
{
    if (!bonusGameDue())
        return;
    attic_support::playSound(kSection, "BUTTON_BONUS_SPARKLE");
    call("doBonusPlayButtonSparkle", {node(this), node(m_bonusButton.get())});
    call("delayEnableScrapbookButton", {node(this), node(m_scrapbookButton.get())});
}

void SceneAttic::updateAtticConsoleButtons()
{
    if (!player() || currentContainer() < 1)
        return;
    if (!bonusGameDue()) {
        updateConsoleButtons(0);
        return;
    }
    call("delayEnableScrapbookButton", {node(this), node(m_scrapbookButton.get())});
    offerBonusGame();
}

void SceneAttic::offerBonusGame()
{
    for (Vantor::Button* button : {m_playButton.get(), m_replayButton.get()})
        if (button)
            button->setVisible(false);
    sparkleBonusButton();
    closingConsoleRule(2);
}

void SceneAttic::setSlotButtonsEnabled(bool on)
{
    for (int k = 0; k < kSlots; ++k)
        for (Vantor::Button* button : {smallButton(k), bigButton(k)})
            if (button && button->isVisible())
                button->setEnabled(on);
}

// Also read as the sign that the book is closed: onKeepsakeButton refuses clicks while this is
// false.
bool SceneAttic::isScrapbookButtonShown() const { return m_scrapbookButton && m_scrapbookButton->isVisible(); }

// The scrapbook.

void SceneAttic::onScrapbookButton()
{
    if (std::shared_ptr<Vantor::ResourceManager> manager = resources();
        manager && manager->hasSection("dialogscrapbook"))
        manager->startLoading("dialogscrapbook");
    // The key is put away while the book is open; onScrapbookClosed calls showBonusKey afterwards.
    if (m_bonusKey)
        m_bonusKey->setVisible(false);
    // Hidden before the wait below, so a second press cannot ask for the book again.
    showButton(m_scrapbookButton.get(), false, false);
    waitForSection("dialogscrapbook", 10);
    // Only the animation starts here; the dialog is made in openScrapbook, which runs on the
    // "openScrapbook" message.
    call("animateOpeningScrapbook", {node(this)});
}

void SceneAttic::openScrapbook()
{
    waitForSection("dialogscrapbook", 20);
    // Raised before the dialog is made and taken back if none comes, so the flag does not stay set
    // without a book.
    m_scrapbookOpen = true;
    Vantor::SmartPtr<Vantor::Dialog> book = createDialog("DIALOG_SCRAPBOOK");
    if (!book) {
        Vantor::log("attic: no dialog \"DIALOG_SCRAPBOOK\"; the scrapbook stays shut");
        m_scrapbookOpen = false;
        return;
    }
    openDialog(book.get());
    book->setPosition(kScrapbookX, kScrapbookY);
    // Not modal, so the console's replay button can be pressed with the book open.
    book->modal = false;
    book->setMovable(false);
    m_scrapbook = book;
    book->becomeChildOf(this);
    if (m_playButton)
        m_playButton->setVisible(false);
    if (m_darkOverlay) {
        // The order from back to front is slots, overlay, book: the overlay goes under the dialog
        // just attached on top.
        m_darkOverlay->moveBehind(book.get());
        m_darkOverlay->setVisible(true);
    }
    setSlotButtonsEnabled(false);
    if (currentContainer() != kContainers)
        attic_support::playSound(kSection, "SFX_SCRAPBOOK_OPEN");
}

void SceneAttic::onScrapbookClosed(bool flag)
{
    m_scrapbookOpen = false;
    hideDarkOverlay();
    showBonusKey();
    call("animateClosingScrapbook", {node(m_scrapbookButton.get()), number(flag ? 1 : 0), node(this)});
    m_scrapbookClosing = true;
    // Skipped when the replay button started a round from the book, whose selection must survive.
    if (!roundFromScrapbook) {
        selectKeepsake();
        refreshTitles();
        // The book's console (the replay button alone) would stay and leave
        // the player neither play nor bonus button: the console offers again
        // what it offered before the book opened.
        if (bonusGameDue())
            showButton(m_bonusButton.get(), true, false);
        updateAtticConsoleButtons();
    }
}

void SceneAttic::hideDarkOverlay()
{
    if (m_darkOverlay)
        m_darkOverlay->setVisible(false);
    setSlotButtonsEnabled(true);
}

// Flights.

void SceneAttic::sendKeepsakesToSlots()
{
    for (int k = 0; k < kSlots; ++k) {
        // showKeepsake first settles whether the slot shows its picture or its star; whichever is
        // visible is then moved to the container's centre and flown to its slot, so it seems to
        // come out of the box.
        showKeepsake(k);
        const Vantor::Point_t<float> at = m_slotPositions[static_cast<std::size_t>(k)];
        if (Keepsake* keepsake = slotKeepsake(k); keepsake && keepsake->isVisible()) {
            keepsake->setPosition(m_containerCentre.x, m_containerCentre.y);
            call("sendKeepsakeToButton",
                 {node(keepsake), node(container(currentContainer() - 1)), number(at.x), number(at.y), number(k)});
            attic_support::playSound(kSection, "SFX_KEEPSAKE_TO_BUTTON");
        }
        if (Keepsake* star = slotStar(k); star && star->isVisible()) {
            star->setPosition(m_containerCentre.x, m_containerCentre.y);
            call("sendStarToButton", {node(star), number(at.x), number(at.y)});
        }
    }
}

void SceneAttic::placeFlyingKeepsake()
{
    Nookery5Player* p = player();
    if (!p || !m_flyingKeepsake)
        return;
    const int slot = std::clamp(p->previousRound, 1, kSlots) - 1;
    Keepsake* source = slotKeepsake(slot);
    if (!source)
        return;
    // The node name set in buildKeepsakeSlots is the picture key, so adding "_SMALL" names the
    // slot's small picture.
    m_flyingKeepsake->setImage(attic_support::picture(kSection, source->name() + "_SMALL"));
    m_flyingKeepsake->index = slot;
    const Vantor::Point_t<float> at = m_slotPositions[static_cast<std::size_t>(slot)];
    m_flyingKeepsake->setPosition(at.x, at.y);
    m_flyingKeepsake->setAnchorPoint(4u);
}

void SceneAttic::sendKeepsakeToScrapbook()
{
    Nookery5Player* p = player();
    const int c = currentContainer();
    if (!p || c == kContainers || !m_flyingKeepsake)
        return;
    const int slot = std::clamp(p->previousRound, 1, kSlots);
    const std::optional<KeepsakeRef> ref = readKeepsakeId(keepsakeId(c, slot));
    const bool story = ref && isStoryRound(*ref);
    // starShown is indexed from 0: location 3, round 2 uses [2][1]. For an id that is no story
    // round the reference only needs something to bind to; the next test then leaves without
    // changing it.
    bool& shown = story
        ? p->starShown[static_cast<std::size_t>(ref->location - 1)][static_cast<std::size_t>(ref->round - 1)]
        : m_firstKeepsakeShown;
    if (!story || shown || slotScore(slot - 1) < 10.0f) {
        m_flyingKeepsake->setVisible(false);
        return;
    }
    // Marked in the player's record before the flight, so each star flies to the book once and
    // later visits do not repeat it.
    shown = true;
    placeFlyingKeepsake();
    m_flyingKeepsake->setAlpha(1.0f);
    m_flyingKeepsake->setVisible(true);
    m_flyingKeepsake->becomeChildOf(this);
    call("sendKeepsakeToScrapbook", {node(m_flyingKeepsake.get()), node(m_scrapbookButton.get()), node(this)});
    attic_support::playSound(kSection, "SFX_KEEPSAKE_TO_BUTTON");
    // The flying copy replaces the slot's picture, which would otherwise show twice.
    if (Keepsake* keepsake = slotKeepsake(slot - 1))
        keepsake->setVisible(false);
    m_firstKeepsakeShown = true;
    if (c != 1)
        return;
    int flown = 0;
    // Counts the first container's stars already sent, the present one included: exactly 1 means
    // this was the first flight, and then the scrapbook tutorial follows. A second flight gives 2
    // and no tutorial.
    for (int k = 1; k <= kSlots; ++k)
        if (const std::optional<KeepsakeRef> id = readKeepsakeId(keepsakeId(1, k));
            id && isStoryRound(*id))
            flown += p->starShown[static_cast<std::size_t>(id->location - 1)][static_cast<std::size_t>(id->round - 1)];
    if (flown == 1)
        call("delayHowToPlayScrapbookDialog", {node(this)});
}

void SceneAttic::fadeOutSlot(int k)
{
    Vantor::Button* button = smallButton(k);
    if (!button)
        return;
    // The selected slot shows its big button instead of the small one, so the fade goes to the one
    // in view; likewise a visible star is faded in place of the keepsake.
    if (!button->isVisible())
        button = bigButton(k);
    Keepsake* star = slotStar(k);
    call("fadeOutKeepsakeAndButton",
         {node(button), node(star && star->isVisible() ? static_cast<Vantor::GameNode*>(star) : slotKeepsake(k))});
}

// Hover.

void SceneAttic::rolloverKeepsake(bool passive, bool entering, int k)
{
    if (isScrapbookButtonShown() && m_darkOverlay && m_darkOverlay->isVisible())
        return;
    if (!passive && entering && k >= 0 && k < kSlots && slotKeepsake(k)) {
        Keepsake* keepsake = slotKeepsake(k);
        Vantor::Sprite* target = keepsake->isVisible() ? static_cast<Vantor::Sprite*>(keepsake) : slotStar(k);
        // A fully transparent picture is not pulsed, and pulse uses the animation group unchecked,
        // so it is tested here.
        if (target && target->color().alpha() != 0.0f && animationGroup()) {
            if (!m_rolloverSound)
                m_rolloverSound = attic_support::soundNode(kSection, "SFX_KEEPSAKE_ROLLOVER");
            if (m_rolloverSound)
                m_rolloverSound->play(1.0f, 0.0f, 1.0f, false);
            // The selected slot rests at full size and the others at 0.75; pulsing from the wrong
            // one would make the picture jump.
            const float from = bigButton(k)->isVisible() ? 1.0f : kSlotScale;
            pulse(target, keepsake->isVisible() ? "Rollover Keepsake" : "Rollover Keepsake Star", from);
            Vantor::Button* back =
                bigButton(k)->isVisible() ? bigButton(k) : (smallButton(k)->isVisible() ? smallButton(k) : nullptr);
            if (back)
                pulse(back, "Rollover Keepsake Big Button", 1.0f);
        }
    }
    // Pushes and pops must balance: the flag makes a repeated enter push once and a leave without
    // an enter pop nothing. onHide and the destructor use it for a cursor still held.
    if (entering && !m_hoverCursorHeld) {
        m_hoverCursor.push();
        m_hoverCursorHeld = true;
    } else if (!entering && m_hoverCursorHeld) {
        m_hoverCursor.pop();
        m_hoverCursorHeld = false;
    }
}

void SceneAttic::pulse(Vantor::Sprite* sprite, const char* groupName, float from)
{
    auto group = std::make_shared<Vantor::ModifierGroup>(groupName, true);
    auto grow = Vantor::ModifierScale::create(sprite, from, kRolloverScale, kRolloverMs);
    grow->setTarget(sprite);
    auto shrink = Vantor::ModifierScale::create(sprite, kRolloverScale, from, kRolloverMs);
    shrink->setTarget(sprite);
    // As a child of grow, the shrink follows it: a slot picture goes from 0.75 to 1.23 and back to
    // 0.75, 300 ms each way.
    grow->addChild(shrink);
    group->addChild(grow);
    animationGroup()->addChild(group);
}

// Tutorials.

void SceneAttic::openTutorial(const std::string& messageKey, const std::string& command)
{
    Vantor::SmartPtr<DialogMedium> dialog =
        DialogMedium::open("DIALOG_MEDIUM", Vantor::UTF8String(attic_support::text("HOW_TO_PLAY_HEADER")),
                           Vantor::UTF8String(attic_support::text(messageKey)), true, command, "", "");
    if (dialog)
        openDialog(dialog.get());
    m_tutorial = dialog;
}

void SceneAttic::startStartTutorial()
{
    openTutorial("HOW_TO_PLAY_FEATHER_DUSTER", "CLOSE_START_TUTORIAL");
    if (m_tutorial && m_bonusKey)
        DialogMedium::showKeepsakes(*m_tutorial, m_bonusKey->image(), 0);
    // Shown but disabled for the first lesson; the scrapbook tutorial's message enables it later.
    showButton(m_scrapbookButton.get(), true, false);
}

} // namespace nookery5
