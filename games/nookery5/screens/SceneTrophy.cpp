/*
 * Shows the current player's trophies and zooms one at a time. onFirstShow collects the scene's
 * parts, refresh sets their alphas from trophiesFound and seenTrophy, and onActivated reveals the
 * new trophies and marks them seen. Hovering and zooming do nothing until the reveal has called
 * unlockInput. m_zoomedIndex, -1 when no trophy is zoomed, decides how hovering and clicks are
 * taken.
 */
#include "games/nookery5/screens/SceneTrophy.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/gui/Button.h"
#include "engine/media/Image.h"
#include "engine/media/ImageFrame.h"
#include "engine/media/Renderer.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierAxes.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/PlayerName.h"
#include "games/nookery_shared/TrophyReveal.h"

namespace nookery5 {

namespace {

constexpr int kFadeMs = 300;
constexpr std::uint32_t kCoverColour = 0xE8000000u;
const Vantor::Easing kSmooth(Vantor::Easing::kEaseInOut);
// New trophies grow a little into their place.
constexpr nookery_shared::TrophyRevealRow kTrophyReveal{0.48f, 0.5f};

} // namespace

SceneTrophy::SceneTrophy() : m_handCursor(Vantor::Button::kHandCursor, this) {}

SceneTrophy::~SceneTrophy()
{
    if (m_handCursor.raised)
        m_handCursor.withdraw();
}

SpriteTrophy* SceneTrophy::trophy(int index) const
{
    // Also null before onFirstShow has filled the list, so callers check the result.
    return index >= 0 && index < static_cast<int>(m_trophies.size()) ? m_trophies[index].get() : nullptr;
}

Vantor::Label* SceneTrophy::unearnedLabel(int index) const
{
    return index >= 0 && index < static_cast<int>(m_unearnedLabels.size()) ? m_unearnedLabels[index].get() : nullptr;
}

void SceneTrophy::onFirstShow()
{
    SceneNookery5::onFirstShow();
    for (int i = 0; i < kTrophies; ++i) {
        // An entry is added even when the child is missing, so position i in both lists stays
        // trophy i.
        m_trophies.push_back(requiredChildAs<SpriteTrophy>(*this, "Trophy_" + std::to_string(i)));
        m_unearnedLabels.push_back(
            requiredChildAs<Vantor::Label>(*this, "Label_Unearned_Rollover_" + std::to_string(i)));
    }
    m_descriptionLabel = requiredChildAs<Vantor::Label>(*this, "Label_Trophy_Description");
    m_titleLabel = requiredChildAs<Vantor::Label>(*this, "Label_Title");
    m_dismissLabel = requiredChildAs<Vantor::Label>(*this, "Label_Zoom_Dismiss");
    // Comes after the title label is found, because the cover is placed behind it.
    makeCover();
}

void SceneTrophy::makeCover()
{
    const std::shared_ptr<Vantor::Renderer> renderer =
        Vantor::gApplication ? Vantor::gApplication->renderer() : nullptr;
    std::shared_ptr<Vantor::Image> image = renderer ? renderer->createImage("TrophyCover", 1, 1, true) : nullptr;
    std::shared_ptr<Vantor::ImageFrame> frame = image ? image->frame(0) : nullptr;
    if (!frame) {
        Vantor::log("SCENE_TROPHY: no picture for the cover");
        return;
    }
    Vantor::ImageFrame::fillPixels(*frame, 0, 0, 1, 1, kCoverColour);
    m_dimCover = new Vantor::Sprite(0.0f, 0.0f, image);
    // The picture is a single pixel; with automatic sizing off, the size set next stretches it
    // over the scene, or over 800 by 600 when the scene has no size.
    m_dimCover->setAutoSize(false);
    m_dimCover->setSize(width() > 0 ? width() : 800.0f, height() > 0 ? height() : 600.0f);
    if (m_titleLabel && m_titleLabel->parent())
        m_dimCover->moveBehind(m_titleLabel.get());
    else
        m_dimCover->becomeChildOf(this);
}

void SceneTrophy::onShow()
{
    SceneNookery5::onShow();
    crossfadeMusic("Music_Menu_Loop", 0.7f);
    refresh();
}

void SceneTrophy::refresh()
{
    Vantor::GameNode* toMenu = requiredChild(*this, "BUTTON_MAINMENU");
    Vantor::GameNode* toAttic = requiredChild(*this, "BUTTON_ATTIC");
    // Only hides the exit that does not apply and never shows one again, so fromMainMenu must be
    // set before the first show.
    Vantor::GameNode* hidden = fromMainMenu ? toAttic : toMenu;
    m_exitButton = dynamic_cast<Vantor::Button*>(fromMainMenu ? toMenu : toAttic);
    if (hidden)
        hidden->setVisible(false);
    std::shared_ptr<Nookery5Player> player = currentPlayer();
    for (int i = 0; i < kTrophies; ++i) {
        // A trophy found but not yet seen stays at 0 here and is left to the reveal. onTrophyHover
        // later reads this alpha to tell a standing trophy from an empty place.
        if (SpriteTrophy* place = trophy(i))
            place->setAlpha(player && player->trophiesFound[i] && player->seenTrophy[i] ? 1.0f : 0.0f);
        if (Vantor::Label* label = unearnedLabel(i))
            label->setAlpha(0.0f);
    }
    nookery_shared::setPlayerNameText(requiredChild(*this, "LABEL_Player_Name"),
                                      player ? player->name() : Vantor::UTF8String());
    // The casts give the labels and the cover one pointer type, which the list in braces needs.
    for (Vantor::Sprite* part :
         {static_cast<Vantor::Sprite*>(m_descriptionLabel.get()), static_cast<Vantor::Sprite*>(m_titleLabel.get()),
          static_cast<Vantor::Sprite*>(m_dismissLabel.get()), m_dimCover.get()})
        if (part)
            part->setAlpha(0.0f);
}

void SceneTrophy::onActivated()
{
    SceneNookery5::onActivated();
    // Returning before the reveal marks nothing as seen, so new trophies are still new at the next
    // visit.
    if (!animationGroup())
        return;
    std::shared_ptr<Nookery5Player> player = currentPlayer();
    // True just once for each new trophy: found and unseen gives true and sets seenTrophy, and a
    // second call gives false. refresh must have read seenTrophy before this, or the new trophies
    // would already stand at full alpha when their reveal begins.
    auto markIfNew = [&player](int i) {
        if (!player || !player->trophiesFound[i] || player->seenTrophy[i])
            return false;
        player->seenTrophy[i] = true;
        return true;
    };
    // Without a player markIfNew is false for each place, but the unlocking modifier is still
    // handed over.
    nookery_shared::TrophyReveal::start(
        *animationGroup(), kTrophyReveal, kTrophies, markIfNew,
        [this](int i) -> Vantor::GraphicsSettings* { return trophy(i); },
        Vantor::createMethodModifier(this, &SceneTrophy::unlockInput));
}

void SceneTrophy::unlockInput() { m_inputUnlocked = true; }

void SceneTrophy::fade(Vantor::GameNode* node, float from, float to)
{
    // The cast gives null for a null node too, so callers can pass parts that were not found.
    auto* attributes = dynamic_cast<Vantor::GraphicsSettings*>(node);
    if (!attributes || !animationGroup())
        return;
    animationGroup()->addChild(Vantor::ModifierAlpha::create(attributes, from, to, kFadeMs));
}

void SceneTrophy::onTrophyHover(int index, bool entering)
{
    if (!m_inputUnlocked || index < 0 || index >= kTrophies)
        return;
    // Stays true while a trophy is zoomed, even when the cursor leaves a place, because a click
    // anywhere then has an effect.
    bool hand = true;
    if (m_zoomedIndex == -1) {
        SpriteTrophy* place = trophy(index);
        // An alpha other than 0 means that the trophy stands here; otherwise the unearned text is
        // faded instead.
        if (place && place->color().alpha() != 0.0f) {
            if (entering && animationGroup()) {
                auto rollover = std::make_shared<Vantor::ModifierGroup>("Rollover Trophy", true);
                animationGroup()->addChild(rollover);
                // Grows from 0.5 to 0.53 in 300 ms; the child modifier then shrinks it back, 600
                // ms in all.
                auto swell = std::make_shared<Vantor::ModifierScale>(place, 0.5f, 0.5f, 0.53f, 0.53f, 300, kSmooth);
                swell->addChild(std::make_shared<Vantor::ModifierScale>(place, 0.53f, 0.53f, 0.5f, 0.5f, 300, kSmooth));
                rollover->addChild(swell);
            } else if (!entering) {
                hand = false;
            }
        } else {
            fade(unearnedLabel(index), entering ? 0.0f : 1.0f, entering ? 1.0f : 0.0f);
            hand = false;
        }
    }
    // The raised flag lets several enter events in a row raise the hand once, so one withdraw is
    // enough.
    if (hand && !m_handCursor.raised)
        m_handCursor.raise();
    else if (!hand && m_handCursor.raised)
        m_handCursor.withdraw();
}

bool SceneTrophy::onLeftDown(const Vantor::MouseMessageData&)
{
    if (m_zoomedIndex != -1)
        toggleZoom(m_zoomedIndex);
    return false;
}

// With a trophy zoomed the index is ignored: if 3 is zoomed, toggleZoom(5) puts 3 back and does
// not zoom 5.
void SceneTrophy::toggleZoom(int index)
{
    if (!m_inputUnlocked)
        return;
    Vantor::GameNode* parts[] = {m_descriptionLabel.get(), m_titleLabel.get(), m_dismissLabel.get(), m_dimCover.get()};
    if (m_zoomedIndex != -1) {
        if (SpriteTrophy* place = trophy(m_zoomedIndex))
            place->setZoomed(false, m_dimCover.get());
        for (Vantor::GameNode* part : parts)
            fade(part, 1.0f, 0.0f);
        if (m_exitButton)
            m_exitButton->setEnabled(true);
        m_zoomedIndex = -1;
        return;
    }
    SpriteTrophy* place = trophy(index);
    // Leaves before anything has changed, so a missing place neither disables the exit nor sets
    // m_zoomedIndex.
    if (!place)
        return;
    // The exit stays disabled as long as a trophy is zoomed; the branch above enables it again,
    // and the two must stay paired.
    if (m_exitButton)
        m_exitButton->setEnabled(false);
    m_zoomedIndex = index;
    place->setZoomed(true, m_dimCover.get());
    if (m_descriptionLabel)
        m_descriptionLabel->setText(
            Vantor::UTF8String(Vantor::gameText("Trophy_Description_" + std::to_string(index))));
    if (m_titleLabel)
        m_titleLabel->setText(Vantor::UTF8String(Vantor::gameText("Trophy_Title_" + std::to_string(index))));
    for (Vantor::GameNode* part : parts)
        fade(part, 0.0f, 1.0f);
}

void SceneTrophy::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "TrophyMainMenu")
        changeScene({"SCENE_SELECTION", "sceneselection", false, true});
    else if (command == "TrophyAttic")
        changeScene({"SCENE_ATTIC", "sceneattic"});
    else
        SceneNookery5::handleMessage(command, sender);
}

void SceneTrophy::onHide()
{
    // Given back on hiding rather than left to the destructor, which checks the same flag.
    if (m_handCursor.raised)
        m_handCursor.withdraw();
    SceneNookery5::onHide();
    leaveSceneManager();
}

} // namespace nookery5
