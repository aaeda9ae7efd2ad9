// The appendix page of the scrapbook (bonus keys, collectables, the trophy
// room, totals) and what every page shares with it (separators, the
// collectables nodes, the section titles).
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/AnchorPoint.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/rounds/LocationCodes.h"
#include "games/nookery5/scrapbook/DialogScrapbook.h"
#include "games/nookery5/scrapbook/ScrapbookRules.h"
#include "games/nookery5/scrapbook/ScrapbookSupport.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/DialogSupport.h"

#include <algorithm>

namespace nookery5 {

namespace {

constexpr float kDimKey = 0.4f;
constexpr float kCollectableScale = 0.18f;
// Equal to the scale above by value alone: this one is the alpha of a collectable not yet found,
// so either can change without the other.
constexpr float kDimCollectable = 0.18f;

struct Subtitle {
    const char* text;
    const char* xKey;
    const char* yKey;
};
// The y key of the collectables is singular, as the layout names it.
constexpr std::array<Subtitle, DialogScrapbook::kSubtitles> kSubtitleKeys = {{
    {"APPENDIX_BONUS_ROUNDS", "APPENDIX_TITLE_BONUSROUNDS_X", "APPENDIX_TITLE_BONUSROUNDS_Y"},
    {"APPENDIX_TROPHY_GALLERY", "APPENDIX_TITLE_TROPHYGALLERY_X", "APPENDIX_TITLE_TROPHYGALLERY_Y"},
    {"APPENDIX_COLLECTIBLES", "APPENDIX_TITLE_COLLECTIBLES_X", "APPENDIX_TITLE_COLLECTIBLE_Y"},
    {"APPENDIX_SPECIAL_ITEMS", "APPENDIX_TITLE_SPECIALITEMS_X", "APPENDIX_TITLE_SPECIALITEMS_Y"},
}};

// Locations count from 1 and the code table from 0, so location 1 reads entry 0. Nothing is
// checked here: a location of 0 would wrap to a huge index, so callers must pass a valid one.
std::string collectableName(int location)
{
    return std::string("COLLECTABLE_") + LOCATION_CODES[static_cast<std::size_t>(location - 1)];
}

// Adds up the true flags of every row; fillTotals uses it to count over all locations what
// fillPageCounters counts for one.
template <std::size_t N, std::size_t M>
int countAll(const std::array<std::array<bool, N>, M>& flags)
{
    int count = 0;
    for (const auto& row : flags)
        count += static_cast<int>(std::count(row.begin(), row.end(), true));
    return count;
}

} // namespace

// The keys and collectable buttons are made once per opening and dressed
// anew on every display of the appendix, so turning to it again adds no
// nodes.
void DialogScrapbook::buildBonusKeys()
{
    for (int key = 1; key <= kBonusKeys; ++key) {
        Vantor::SmartPtr<Vantor::Sprite>& sprite = m_bonusKeys[index(key)];
        if (!sprite)
            sprite = new Vantor::Sprite();
        const std::string name = "APPENDIX_KEY_" + std::to_string(key);
        sprite->setImage(scrapbookImage("sceneattic", "BONUS_KEY_" + std::to_string(key)));
        sprite->setPosition(scrapbookFloat(name + "_X"), scrapbookFloat(name + "_Y"));
        // Made hidden; lightBonusKeys later sets the alpha and fades the key in.
        sprite->setVisible(false);
    }
}

// The slots are dereferenced without a test, so buildBonusKeys must have run first.
void DialogScrapbook::lightBonusKeys()
{
    const std::shared_ptr<Nookery5Player> player = currentPlayer();
    for (int key = 1; key <= kBonusKeys; ++key) {
        Vantor::Sprite* sprite = m_bonusKeys[index(key)].get();
        // The whole test binds before the choice, so without a player every key gets the dim
        // alpha, as does the key of a round not completed.
        sprite->setAlpha(player && player->isBonusRoundCompleted(key) ? 1.0f : kDimKey);
        placeAboveFlip(sprite);
        fadeIn(sprite);
    }
}

// A button gets its place, picture and command when it is made. Scale, alpha and enabled state are
// set again on every call, so a collectable found since the last display lights up.
void DialogScrapbook::buildCollectableButtons()
{
    const std::shared_ptr<Nookery5Player> player = currentPlayer();
    for (int location = 1; location <= kCollectables; ++location) {
        Vantor::SmartPtr<Vantor::OneFrameButton>& button = m_collectableButtons[index(location)];
        const Vantor::Point_t<float> at = collectablePosition(location);
        if (!button) {
            button = new Vantor::OneFrameButton(at.x, at.y, scrapbookImage("default", collectableName(location)));
            button->setTarget(this);
            button->callback = &onCollectableClicked;
            // The location travels as the command's text: onCollectableClicked turns it back into
            // a number to know which picture to enlarge.
            button->setCommand(std::to_string(location));
        }
        button->setScale(kCollectableScale);
        placeBelowFlip(button.get());
        const bool found = player && player->collectablesFound[index(location)];
        button->setAlpha(found ? 1.0f : kDimCollectable);
        button->setEnabled(found);
        button->setVisible(true);
    }
}

// Shared by the collectable buttons, whose target is the book itself. A cast that fails gives
// null, and the click is then dropped.
void DialogScrapbook::onCollectableClicked(Vantor::ToStringable* dialog, Vantor::ToStringable* sender)
{
    auto* self = dynamic_cast<DialogScrapbook*>(dialog);
    auto* button = dynamic_cast<Vantor::OneFrameButton*>(sender);
    if (!self || !button)
        return;
    // A click while a picture is enlarged puts that picture away and ends there, instead of
    // enlarging the collectable that was clicked.
    if (self->m_zoomedCollectable && self->m_zoomedCollectable->isVisible()) {
        self->m_zoomedCollectable->setVisible(false);
        return;
    }
    // The exact compare works because a found collectable is given exactly 1.0; one not found has
    // 0.18 and is ignored.
    if (button->color().alpha() == 1.0f && button->isEnabled() && button->isVisible())
        self->showZoom(Vantor::stringToInt(button->command()));
}

void DialogScrapbook::showZoom(int location)
{
    // collectableName indexes its table unchecked, so a number outside 1 to kCollectables has to
    // stop here.
    if (location < 1 || location > kCollectables) {
        Vantor::log("Scrapbook: no collectable %d to enlarge", location);
        return;
    }
    ensureZoomSprite();
    m_zoomedCollectable->setImage(scrapbookImage("default", collectableName(location)));
    m_zoomedCollectable->setAnchorPoint(Vantor::AnchorPoint::kTopLeft);
    m_zoomedCollectable->setPosition(341.0f, 43.0f);
    bringToTop(m_zoomedCollectable.get());
    m_zoomedCollectable->setVisible(true);
}

// One sprite serves all collectables and gets a new image each time. It starts hidden, because the
// click handlers take a visible sprite to mean that a picture is open.
void DialogScrapbook::ensureZoomSprite()
{
    if (m_zoomedCollectable)
        return;
    m_zoomedCollectable = new Vantor::Sprite();
    m_zoomedCollectable->becomeChildOf(this);
    m_zoomedCollectable->setVisible(false);
}

// The labels are made once, but place and text are read again on every call, with layout run after
// the new text is set. They are left hidden; refreshSubtitles decides whether they show.
void DialogScrapbook::setUpSubtitles()
{
    for (int section = 1; section <= kSubtitles; ++section) {
        Vantor::SmartPtr<Vantor::Label>& label = m_subtitles[index(section)];
        if (!label) {
            label = new Vantor::Label(0.0f, 0.0f, 300.0f, 30.0f, Vantor::Label::kAutoWidth,
                                      scrapbookFont("dialogscrapbook", "FONT_APPENDIX_SUBTITLES"));
            label->setCharSpacing(1.0f);
        }
        const Subtitle& keys = kSubtitleKeys[index(section)];
        label->setPosition(scrapbookFloat(keys.xKey), scrapbookFloat(keys.yKey));
        label->setText(Vantor::UTF8String(Vantor::gameText(keys.text)));
        label->setVisible(false);
        label->layout();
        placeAboveFlip(label.get());
    }
}

// Can run on any page: the labels are set up and faded out, and fade in again just when the page
// is the appendix or a later one.
void DialogScrapbook::refreshSubtitles()
{
    setUpSubtitles();
    for (auto& label : m_subtitles)
        fadeOut(label.get());
    if (scrapbookPage >= kAppendixPage)
        for (auto& label : m_subtitles)
            fadeIn(label.get());
}

void DialogScrapbook::fillTotals()
{
    const std::shared_ptr<Nookery5Player> player = currentPlayer();
    // Starts at zero, so without a player the appendix shows 0 against each total.
    std::array<int, kCounters> counts{};
    if (player)
        counts = {player->countMarks12x4(), countAll(player->thermometersFound), countAll(player->camerasFound),
                  player->countMarks12x3(), player->countMarks2x6()};
    // The totals are those of fillPageCounters times the 12 locations: 4 becomes 48, 2 becomes 24
    // twice, 3 becomes 36 and 1 becomes 12. The counts above must keep the same order, as
    // setCounters pairs them by position.
    setCounters(counts, {"48", "24", "24", "36", "12"});
}

// The button is made on first use and then kept. Making it places it below the flip, and every
// call raises it again before the fade-in.
void DialogScrapbook::showTrophyRoomButton()
{
    if (!m_trophyRoomButton) {
        m_trophyRoomButton =
            new Vantor::OneFrameButton(126.0f, 403.0f, scrapbookImage("dialogscrapbook", "BUTTON_TROPHY_SCRAPBOOK"));
        m_trophyRoomButton->setCommand("Open trophy room");
        m_trophyRoomButton->setTarget(this);
        m_trophyRoomButton->callback = &onTrophyRoomClicked;
        placeBelowFlip(m_trophyRoomButton.get());
    }
    bringToTop(m_trophyRoomButton.get());
    fadeIn(m_trophyRoomButton.get());
}

void DialogScrapbook::onTrophyRoomClicked(Vantor::ToStringable* dialog, Vantor::ToStringable*)
{
    auto* self = dynamic_cast<DialogScrapbook*>(dialog);
    // A book that is already closing ignores the click, so the attic is not told a second time
    // that it has closed.
    if (!self || self->isClosing())
        return;
    // Keeps the dialog alive to the end of the function: leaveScene may release other references
    // to it, and openTrophyRoom still needs the object.
    Vantor::SmartPtr<DialogScrapbook> hold(self);
    if (SceneAttic* attic = SceneAttic::named()) {
        attic->hideDarkOverlay();
        attic->onScrapbookClosed(false);
    }
    self->leaveScene();
    self->openTrophyRoom();
}

// The press on the trophy-room button and its release both ask for the
// trophy room: the scene made for the first is the one requested again.
void DialogScrapbook::openTrophyRoom()
{
    const std::shared_ptr<Vantor::SceneManager> scenes = Vantor::applicationSceneManager();
    if (!scenes)
        return;
    if (std::shared_ptr<Vantor::ResourceManager> manager = resources())
        manager->startLoading("scenetrophy");
    // A scene from an earlier request is taken again while it is still usable; an empty or
    // obsolete one is replaced.
    if (!m_trophyScene || m_trophyScene->isObsolete())
        m_trophyScene = scenes->createScene("SCENE_TROPHY", "SCENE_TROPHY");
    // Returning here leaves the transition and the next scene untouched, so a failed creation
    // never requests a null scene.
    if (!m_trophyScene) {
        Vantor::log("Scrapbook: the trophy room \"SCENE_TROPHY\" could not be made");
        return;
    }
    scenes->setTransition("TRANSITION_DEFAULT");
    scenes->setNextScene(m_trophyScene.get());
}

void DialogScrapbook::bindSeparators()
{
    // The first slot stands for the whole set: once it is filled, later calls leave the nodes and
    // their places alone.
    if (m_separators[0])
        return;
    for (int i = 0; i < kSeparators; ++i) {
        Vantor::GameNode* separator = nookery_shared::templateChild(*this, "PAGE_SEPARATOR_" + std::to_string(i));
        if (!separator)
            continue;
        m_separators[static_cast<std::size_t>(i)] = separator;
        placeBelowFlip(separator);
        // The template counts separators from 0 and the layout from 1: PAGE_SEPARATOR_0 takes its
        // place from APPENDIX_PAGE_SEP_1_X and _Y.
        const std::string key = "APPENDIX_PAGE_SEP_" + std::to_string(i + 1);
        separator->setPosition(scrapbookFloat(key + "_X"), scrapbookFloat(key + "_Y"));
        separator->setVisible(false);
    }
}

void DialogScrapbook::showSeparators()
{
    // Separator 0 is laid out but never shown.
    const int first = scrapbookPage == kAppendixPage ? 1 : 6;
    // The appendix gets separators 1 to 6, any other page just number 6. The end is fixed, so the
    // array needs at least seven slots, and bindSeparators must have filled them.
    for (int i = first; i <= 6; ++i) {
        Vantor::GameNode* separator = m_separators[static_cast<std::size_t>(i)].get();
        placeBelowFlip(separator);
        fadeIn(separator);
    }
}

// Each slot is tested by itself, so a node that was not found is looked up again on the next call.
void DialogScrapbook::bindCollectablesNodes()
{
    for (int i = 0; i < 2; ++i)
        if (!m_collectablesNodes[static_cast<std::size_t>(i)])
            m_collectablesNodes[static_cast<std::size_t>(i)] =
                nookery_shared::templateChild(*this, "COLLECTABLES_" + std::to_string(i + 1));
}

void DialogScrapbook::showCollectablesNodes()
{
    bindCollectablesNodes();
    for (auto& node : m_collectablesNodes) {
        bringToTop(node.get());
        fadeIn(node.get());
    }
}

void DialogScrapbook::fadeOutAppendix()
{
    for (auto& separator : m_separators)
        fadeOut(separator.get());
    for (auto& key : m_bonusKeys)
        fadeOut(key.get());
    fadeOut(m_trophyRoomButton.get());
    for (auto& button : m_collectableButtons)
        fadeOut(button.get());
    // The enlarged picture goes at once instead of fading: as long as it counts as visible,
    // onLeftDown would use up the next press to close it.
    if (m_zoomedCollectable && m_zoomedCollectable->isVisible())
        m_zoomedCollectable->setVisible(false);
}

} // namespace nookery5
