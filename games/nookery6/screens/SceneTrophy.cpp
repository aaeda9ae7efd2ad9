/*
 * Runs the trophy room on nodes looked up by name and on the player's gotTrophy and seenTrophy
 * flags. onFirstShow collects the nodes, sizes and zoom positions, refresh sets each trophy's look
 * from the flags, and onActivated starts the reveal of trophies earned but not yet seen. Rollover
 * and selection do nothing until the step handed to that reveal sets m_ready. From then on
 * m_grownIndex names the zoomed trophy, or is -1, and m_lockedOut holds off clicks while a zoom
 * runs. Fades, pulses and the lock's timer are modifiers in the scene's animation groups, so they
 * need such a group to exist.
 */
#include "games/nookery6/screens/SceneTrophy.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/Button.h"
#include "engine/media/Image.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierAxes.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/screens/SceneChanges.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/PlayerName.h"
#include "games/nookery_shared/ScreenBackdrop.h"
#include "games/nookery_shared/TrophyReveal.h"

namespace nookery6 {

namespace {

constexpr int kFadeMs = 300;
constexpr int kPulseMs = 300;
constexpr std::uint32_t kBackdropColour = 0xFF030B27u;
// Fading in ends at this value and fading out starts from it, so the backdrop does not jump when a
// trophy is sent back.
constexpr float kBackdropAlpha = 0.9f;

// Gives 0 when there is no application or no property table, so sizes and positions fall back to
// zero instead of failing.
float basicFloat(const std::string& key)
{
    const auto& texts = Vantor::gApplication ? Vantor::gApplication->basicProperties() : nullptr;
    return texts ? texts->floatEntry(key) : 0.0f;
}

} // namespace

SceneTrophy::SceneTrophy() : m_cursorRequest(Vantor::Button::kHandCursor, this) {}

SceneTrophy::~SceneTrophy()
{
    // onHide may have withdrawn the request already; the check keeps each raise matched by a
    // single withdrawal.
    if (m_cursorRequest.raised)
        m_cursorRequest.withdraw();
}

SpriteTrophy* SceneTrophy::trophy(int index) const
{
    // An index outside the list gives null, as does any index before onFirstShow has filled it. A
    // valid index can also give null when the layout lacks that node, so callers test the result.
    return index >= 0 && index < static_cast<int>(m_trophies.size()) ? m_trophies[static_cast<std::size_t>(index)].get()
                                                                     : nullptr;
}

Vantor::Sprite* SceneTrophy::postIt(int index) const
{
    return index >= 0 && index < static_cast<int>(m_postIts.size()) ? m_postIts[static_cast<std::size_t>(index)].get()
                                                                    : nullptr;
}

std::pair<float, float> SceneTrophy::grownPosition(int location) const
{
    // Locations count from 1 and the array from 0: location 1 reads entry 0 and location 16 reads
    // entry 15.
    if (location < 1 || location > static_cast<int>(m_grownPositions.size()))
        return {0.0f, 0.0f};
    return m_grownPositions[static_cast<std::size_t>(location - 1)];
}

void SceneTrophy::onFirstShow()
{
    SceneNookery6::onFirstShow();
    m_smallSize = basicFloat("TROPHY_SMALL_SIZE");
    m_bulgeSize = basicFloat("TROPHY_BULGE_SIZE");
    for (int i = 0; i < kTrophies; ++i) {
        SpriteTrophy* place = requiredAs<SpriteTrophy>("Trophy_" + std::to_string(i));
        if (place) {
            // The home position is taken from the layout here, before a zoom can move the sprite.
            place->homeX = place->x();
            place->homeY = place->y();
            place->index = i;
        }
        // Added even when null, so that the place in the list stays equal to the trophy's number.
        m_trophies.push_back(place);
        // Post-it names count from 1 while trophy names count from 0: Trophy_3 belongs with
        // postit_4.
        Vantor::Sprite* note = requiredAs<Vantor::Sprite>("postit_" + std::to_string(i + 1));
        m_postIts.push_back(note);
        // Trophies 0 to 15 have an "unearned" label; 16 and 17 have none and their post-its are
        // hidden. m_unearnedLabels therefore has 16 entries and may only be indexed below
        // kLabelledTrophies.
        if (i < kLabelledTrophies)
            m_unearnedLabels.push_back(requiredAs<Vantor::Label>("Label_Unearned_" + std::to_string(i)));
        else if (note)
            note->setVisible(false);
    }
    for (int n = 1; n <= static_cast<int>(m_grownPositions.size()); ++n)
        m_grownPositions[static_cast<std::size_t>(n - 1)] = {basicFloat("TROPHY_GROWN_X_" + std::to_string(n)),
                                                             basicFloat("TROPHY_GROWN_Y_" + std::to_string(n))};
    m_titleLabel = requiredAs<Vantor::Label>("Label_Title");
    m_descriptionLabel = requiredAs<Vantor::Label>("Label_Trophy_Description");
    m_locationLabel = requiredAs<Vantor::Label>("Label_Trophy_Location");
    m_dismissLabel = requiredAs<Vantor::Label>("Label_Zoom_Dismiss");
    // Comes last because it attaches the labels looked up just above.
    makeBackdrop();
}

void SceneTrophy::makeBackdrop()
{
    std::shared_ptr<Vantor::Image> picture = nookery_shared::plainPicture("SceneTrophy texture", kBackdropColour);
    m_backdrop = new Vantor::Sprite(0.0f, 0.0f, picture);
    m_backdrop->setVisible(true);
    m_backdrop->setAutoSize(false);
    // A scene without a size of its own gets a backdrop of 800 by 600.
    m_backdrop->setSize(width() > 0 ? width() : 800.0f, height() > 0 ? height() : 600.0f);
    // Attached before the labels in the loop below; the other way round the backdrop would cover
    // the texts.
    m_backdrop->becomeChildOf(this);
    m_backdrop->setObsolete(false);
    // The zoom texts are drawn above the backdrop.
    for (Vantor::Label* label :
         {m_titleLabel.get(), m_dismissLabel.get(), m_locationLabel.get(), m_descriptionLabel.get()})
        if (label) {
            label->becomeChildOf(this);
            label->setObsolete(false);
        }
}

void SceneTrophy::onShow()
{
    SceneNookery6::onShow();
    playMenuMusic();
    refresh();
}

void SceneTrophy::refresh()
{
    Vantor::Button* toMenu = requiredAs<Vantor::Button>("BUTTON_MAINMENU");
    Vantor::Button* toMap = requiredAs<Vantor::Button>("BUTTON_MAP");
    // The exit leads back to where the player came from and the other button is hidden.
    // fromMainMenu must therefore be set before onShow, which calls this method.
    m_exitButton = fromMainMenu ? toMenu : toMap;
    if (Vantor::Button* other = fromMainMenu ? toMap : toMenu)
        other->setVisible(false);
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    for (int i = 0; i < kTrophies; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const bool got = player && player->gotTrophy[at];
        const bool seen = player && player->seenTrophy[at];
        SpriteTrophy* place = trophy(i);
        if (place) {
            // A trophy that is earned but not yet seen is set up below yet stays at alpha 0, so
            // that it does not show before its reveal.
            place->setAlpha(got && seen ? 1.0f : 0.0f);
            if (got)
                place->setup(i, player->gotTrophyWhere[at], m_smallSize);
        }
        if (i >= kLabelledTrophies)
            continue;
        Vantor::Label* unearned = m_unearnedLabels[at].get();
        // For a new trophy the post-it and label stay up; onActivated has the script fade them out
        // when it marks the trophy as seen.
        if (got && seen) {
            if (Vantor::Sprite* note = postIt(i))
                note->setVisible(false);
            if (unearned)
                unearned->setVisible(false);
        }
        if (unearned)
            unearned->setAlpha(0.9f);
    }
    nookery_shared::setPlayerNameText(required("LABEL_Player_Name"), player ? player->name() : Vantor::UTF8String());
    // The zoom's parts are hidden by alpha alone, so selectTrophy only has to fade them in and
    // out.
    for (Vantor::Sprite* part :
         {static_cast<Vantor::Sprite*>(m_backdrop.get()), static_cast<Vantor::Sprite*>(m_titleLabel.get()),
          static_cast<Vantor::Sprite*>(m_dismissLabel.get()), static_cast<Vantor::Sprite*>(m_locationLabel.get()),
          static_cast<Vantor::Sprite*>(m_descriptionLabel.get())})
        if (part)
            part->setAlpha(0.0f);
}

void SceneTrophy::onActivated()
{
    SceneNookery6::onActivated();
    // Leaves before any flag is touched: without a group nothing could be revealed, and the new
    // trophies stay unseen for a later visit.
    if (!animationGroup())
        return;
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    // Answers whether trophy i is earned and unseen, and marks it seen in the same step, so a
    // second call for it gives false. It holds the local player by reference and may therefore be
    // used only while onActivated runs.
    auto markIfNew = [this, &player](int i) {
        const auto at = static_cast<std::size_t>(i);
        if (!player || !player->gotTrophy[at] || player->seenTrophy[at])
            return false;
        player->seenTrophy[at] = true;
        if (i < kLabelledTrophies)
            Vantor::callLuaGlobal(luaGlobal("fadeOutPostItNote"), postIt(i), m_unearnedLabels[at].get());
        return true;
    };
    // New trophies grow from the pulse's size onto the shelf.
    const nookery_shared::TrophyRevealRow reveal{m_bulgeSize, m_smallSize};
    // The last argument is the step that calls setReady, which opens the room to rollover and
    // clicks.
    nookery_shared::TrophyReveal::start(
        *animationGroup(), reveal, kTrophies, markIfNew,
        [this](int i) -> Vantor::GraphicsSettings* { return trophy(i); },
        Vantor::createMethodModifier(this, &SceneTrophy::setReady));
}

void SceneTrophy::rolloverTrophy(int index, bool inside)
{
    if (!m_ready)
        return;
    // Stays true while a trophy is zoomed, because a click anywhere then sends it back; the hand
    // is shown over the whole room.
    bool wanted = true;
    if (m_grownIndex == -1 && index != -1) {
        SpriteTrophy* place = trophy(index);
        // Alpha 0 marks a trophy that is not on show: it gets neither the hand nor a pulse.
        wanted = inside && place && place->color().alpha() != 0.0f;
        std::shared_ptr<Vantor::ModifierGroup> group = wanted ? addCurrentSceneGroup("Rollover Trophy") : nullptr;
        if (group) {
            auto swell = std::make_shared<Vantor::ModifierScale>(place, m_smallSize, m_smallSize, m_bulgeSize,
                                                                 m_bulgeSize, kPulseMs, Vantor::Easing());
            // The shrink is a child of the swell and so follows it: 300 ms up, 300 ms down, ending
            // at m_smallSize again.
            swell->addChild(std::make_shared<Vantor::ModifierScale>(place, m_bulgeSize, m_bulgeSize, m_smallSize,
                                                                    m_smallSize, kPulseMs, Vantor::Easing()));
            group->addChild(swell);
        }
    }
    // The request changes only when the wanted state differs from the raised one, so repeated
    // rollovers do not raise it twice.
    if (wanted && !m_cursorRequest.raised)
        m_cursorRequest.raise();
    else if (!wanted && m_cursorRequest.raised)
        m_cursorRequest.withdraw();
}

bool SceneTrophy::onLeftDown(const Vantor::MouseMessageData& at)
{
    if (m_grownIndex != -1) {
        // With a trophy zoomed, selectTrophy ignores its argument and zooms out.
        selectTrophy(m_grownIndex);
        return false;
    }
    for (int i = 0; i < kTrophies; ++i) {
        SpriteTrophy* place = trophy(i);
        // Only full alpha counts as clickable, which is what refresh gives to trophies that are
        // earned and seen.
        if (place && place->color().alpha() == 1.0f && place->isInside(at)) {
            selectTrophy(i);
            return true;
        }
    }
    return false;
}

void SceneTrophy::fade(Vantor::GameNode* node, float from, float to)
{
    // The cast of a null node gives null, so callers can pass labels that the layout may lack.
    auto* attributes = dynamic_cast<Vantor::GraphicsSettings*>(node);
    if (attributes && animationGroup())
        animationGroup()->addChild(Vantor::ModifierAlpha::create(attributes, from, to, kFadeMs));
}

void SceneTrophy::selectTrophy(int index)
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    // The lock covers both directions: a click during the zoom in can neither send the trophy back
    // nor pick another.
    if (!m_ready || m_lockedOut || !player)
        return;
    if (m_grownIndex != -1) {
        const int g = m_grownIndex;
        const auto [x, y] = grownPosition(player->gotTrophyWhere[static_cast<std::size_t>(g)]);
        if (SpriteTrophy* place = trophy(g))
            place->setGrown(false, m_backdrop.get(), x, y, m_smallSize);
        fade(m_descriptionLabel.get(), 1.0f, 0.0f);
        fade(m_titleLabel.get(), 1.0f, 0.0f);
        // The plain trophy never had its location faded in, so its fade starts at 0; starting at 1
        // would flash the label. A trophy without a location starts at 1, but its text is empty.
        fade(m_locationLabel.get(), g == SpriteTrophy::kPlainTrophy ? 0.0f : 1.0f, 0.0f);
        fade(m_dismissLabel.get(), 1.0f, 0.0f);
        fade(m_backdrop.get(), kBackdropAlpha, 0.0f);
        if (m_exitButton)
            m_exitButton->setEnabled(true);
        m_grownIndex = -1;
        return;
    }
    SpriteTrophy* place = trophy(index);
    if (!place)
        return;
    // Keeps the exit from being used while a trophy is zoomed; the way back enables it again.
    if (m_exitButton)
        m_exitButton->setEnabled(false);
    m_grownIndex = index;
    const int n = player->gotTrophyWhere[static_cast<std::size_t>(index)];
    // With n = 0, for example, the trophy zooms to (0, 0), the middle, and its location text is
    // emptied, so nothing remains from an earlier zoom.
    const bool located = n >= 1 && n <= static_cast<int>(m_grownPositions.size());
    if (!located)
        Vantor::log("SceneTrophy: trophy %d has no location (%d); it zooms to the middle", index, n);
    const auto [x, y] = grownPosition(n);
    place->setGrown(true, m_backdrop.get(), x, y, m_smallSize);
    if (m_descriptionLabel)
        m_descriptionLabel->setText(labelText("Trophy_Description_" + std::to_string(index)));
    if (m_titleLabel)
        m_titleLabel->setText(labelText("Trophy_Title_" + std::to_string(index)));
    if (m_locationLabel)
        m_locationLabel->setText(located ? labelText("MAP_LEGEND_LOCATION_" + std::to_string(n))
                                         : Vantor::UTF8String());
    fade(m_descriptionLabel.get(), 0.0f, 1.0f);
    fade(m_titleLabel.get(), 0.0f, 1.0f);
    if (index != SpriteTrophy::kPlainTrophy && located)
        fade(m_locationLabel.get(), 0.0f, 1.0f);
    fade(m_dismissLabel.get(), 0.0f, 1.0f);
    fade(m_backdrop.get(), 0.0f, kBackdropAlpha);
    Vantor::callLuaGlobal(luaGlobal("lockOutUntilTrophyHasGrown"), this, kLockOutMs);
    m_lockedOut = true;
    // The room frees itself even when the script never answers; a new zoom
    // replaces the step of the one before.
    if (m_lockOutStep)
        m_lockOutStep->setCancelled(true);
    if (animationGroup()) {
        auto delay = Vantor::ModifierDelay::create(kLockOutMs);
        m_lockOutStep = Vantor::createMethodModifier(this, &SceneTrophy::endLockOut);
        delay->addChild(m_lockOutStep);
        animationGroup()->addChild(delay);
    }
}

void SceneTrophy::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "TrophyMainMenu") {
        // Input goes off first, so no second command is taken during the transition.
        setInputActive(false);
        gotoSceneWithDefaultTransition("sceneselection", "SCENE_SELECTION");
    } else if (command == "Trophy lock out done") {
        // The script's answer to lockOutUntilTrophyHasGrown; it may come before the timed step,
        // which then clears a flag already false.
        m_lockedOut = false;
    } else {
        SceneNookery6::handleMessage(command, sender);
    }
}

void SceneTrophy::onHide()
{
    if (m_cursorRequest.raised)
        m_cursorRequest.withdraw();
    SceneNookery6::onHide();
    leaveSceneManager();
}

} // namespace nookery6
