/*
 * Builds the grid of blitz windows once and refills it from the player's progress on each show.
 * The parts of a window sit in parallel vectors that share the grid index, while the stars lie
 * flat in one vector, five to a window. LEVEL_ORDER turns a grid index into a location number, and
 * arrays and picture frames use that number less one. A click comes back as a text command whose
 * trailing number is the location, and it is checked against the progress again before a round
 * starts.
 */
#include "games/nookery5/screens/SceneBlitzMenu.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/font/ResourceFont.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/rounds/LocationCodes.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/MedalBands.h"
#include "games/nookery_shared/MessageNumber.h"
#include "games/nookery_shared/ScreenBackdrop.h"

#include <algorithm>

namespace nookery5 {

namespace {

// Start of the command each window's button sends. buildWindow appends the location to it and
// startBlitz reads it back, so both must use this one constant.
constexpr const char* kStartBlitz = "START_BLITZ_";
constexpr int kLastRound = Nookery5Player::kRounds - 1;
// The icon of a location the player has not reached yet.
constexpr int kBlankIcon = 12;

std::shared_ptr<Vantor::Image> blitzImage(const std::string& name)
{
    std::shared_ptr<Vantor::ResourceManager> manager = resources();
    return manager ? manager->getImage("blitz", name) : nullptr;
}

// A picture of the section "blitz" as the parent's last child.
Vantor::SmartPtr<Vantor::Sprite> part(Vantor::GameNode* parent, float x, float y, const std::string& image)
{
    Vantor::SmartPtr<Vantor::Sprite> made = new Vantor::Sprite(x, y, blitzImage(image));
    made->becomeChildOf(parent);
    made->setObsolete(false);
    return made;
}

bool isFirstWindow(int location) { return location == LEVEL_ORDER[0]; }

// The location's five story-round scores; none without a player or for
// another number.
const std::array<int, Nookery5Player::kRounds>* roundScores(const Nookery5Player* player, int location)
{
    // Locations count from 1 and the array from 0, so the range check must come before the
    // subtraction: location 12 reads element 11.
    if (!player || location < 1 || location > Nookery5Player::kLocations)
        return nullptr;
    return &player->roundScores[static_cast<std::size_t>(location - 1)];
}

// A single non-zero story score is enough to show the location's icon and button, while isUnlocked
// asks for the last round. With scores 9, 0, 0, 0, 0 a location is reached but still locked.
bool isReached(const Nookery5Player* player, int location)
{
    const auto* scores = roundScores(player, location);
    return isFirstWindow(location)
        || (scores && std::any_of(scores->begin(), scores->end(), [](int s) { return s != 0; }));
}

bool isUnlocked(const Nookery5Player* player, int location)
{
    const auto* scores = roundScores(player, location);
    return isFirstWindow(location) || (scores && (*scores)[kLastRound] != 0);
}

// The star's frame for a round's score: a score above 15 still counts as
// gold.
int starFrame(int score)
{
    const nookery_shared::MedalFrames* frames = nookery_shared::medalFramesOf(Vantor::EngineVariant::Nookery5);
    // Gold stands in whenever medalForScore gives no medal. Without a frame table the star falls
    // back to frame 0.
    const nookery_shared::Medal medal = nookery_shared::medalForScore(score).value_or(nookery_shared::Medal::Gold);
    return frames ? frames->frameOf(medal) : 0;
}

} // namespace

// SceneBlitzTimes also hands this function to its controls, so both screens follow the same rule.
bool isBlitzUnlocked(int location)
{
    if (location < 1 || location > Nookery5Player::kLocations)
        return false;
    return isUnlocked(currentPlayer().get(), location);
}

Vantor::Sprite* SceneBlitzMenu::medalStar(int i, int j) const
{
    // Window 2, star 3 is element 2 * 5 + 3 = 13. The separate checks on i and j matter because a
    // bad pair can still give a valid element: i 0 with j 5 would return the first star of window
    // 1.
    const std::size_t at = static_cast<std::size_t>(i * kStars + j);
    return i >= 0 && j >= 0 && j < kStars && at < m_stars.size() ? m_stars[at].get() : nullptr;
}

void SceneBlitzMenu::onFirstShow()
{
    SceneNookery5::onFirstShow();
    nookery_shared::fillWithBlack(*this);
    // If the template lacks the backdrop, the windows hang on the scene itself, so the parent is
    // never null.
    Vantor::GameNode* backdrop = requiredChild(*this, "DlgBackLarge");
    for (int i = 0; i < static_cast<int>(LEVEL_ORDER.size()); ++i)
        buildWindow(i, backdrop ? backdrop : this);
}

// Appends one entry to every vector and kStars entries to m_stars. It must run once per grid index
// in rising order, or refreshLevels and medalStar would pair parts of different windows.
void SceneBlitzMenu::buildWindow(int i, Vantor::GameNode* backdrop)
{
    const int location = LEVEL_ORDER[static_cast<std::size_t>(i)];
    Vantor::SmartPtr<Vantor::Sprite> window =
        part(backdrop, static_cast<float>(170 * (i % 4) + 62), static_cast<float>(140 * (i / 4) + 103), "blitz_window");
    m_windows.push_back(window);

    Vantor::SmartPtr<Vantor::Button> button =
        new Vantor::Button(10.0f, 69.0f, 0.0f, 0.0f, this, &Vantor::Dialog::dispatchCommand);
    button->setImage(blitzImage("btn_level_" + std::to_string(location)));
    button->becomeChildOf(window.get());
    button->setObsolete(false);
    button->setCommand(kStartBlitz + std::to_string(location));
    button->setSound("click", "SOUND_BUTTON");
    button->setSection("default");
    // The button starts hidden and disabled, and refreshLevels opens it according to the progress.
    button->setEnabled(false);
    button->setVisible(false);
    m_buttons.push_back(button);

    Vantor::SmartPtr<Vantor::Sprite> box = part(window.get(), 20.0f, 5.0f, "blitz_window_besttime");
    box->setFrame(0);
    m_boxes.push_back(box);
    std::shared_ptr<Vantor::Font> font;
    if (std::shared_ptr<Vantor::ResourceManager> manager = resources())
        font = Vantor::getFont(*manager, "blitz", "FONT_BLITZWIN_BESTTIME");
    Vantor::SmartPtr<Vantor::Label> label = new Vantor::Label(86.0f, 5.0f, 0.0f, 0.0f, 0, font);
    label->becomeChildOf(box.get());
    label->setObsolete(false);
    label->setAlignH(2);
    label->setScaleY(0.5f);
    m_labels.push_back(label);

    Vantor::SmartPtr<Vantor::Sprite> icon = part(window.get(), 8.0f, 23.0f, "blitz_window_icon");
    icon->setFrame(kBlankIcon);
    m_icons.push_back(icon);
    // The lock takes the icon's position and is added after it. Both always exist, and
    // refreshLevels only switches the lock's visibility.
    m_locks.push_back(part(window.get(), 8.0f, 23.0f, "blitz_window_lock"));
    for (int j = 0; j < kStars; ++j) {
        Vantor::SmartPtr<Vantor::Sprite> star =
            part(window.get(), static_cast<float>(8 + 30 * j), 103.0f, "blitz_window_star");
        star->setFrame(0);
        m_stars.push_back(star);
    }
}

void SceneBlitzMenu::onShow()
{
    SceneNookery5::onShow();
    crossfadeMusic("Music_Menu_Loop", 0.7f);
    if (std::shared_ptr<Vantor::ResourceManager> manager = resources())
        manager->unloadSection("sceneattic");
    // Done on every show, after onFirstShow has built the windows, so that scores and times gained
    // since then appear.
    refreshLevels();
}

void SceneBlitzMenu::refreshLevels()
{
    std::shared_ptr<Nookery5Player> player = currentPlayer();
    // The loop follows the windows actually built, so a call before onFirstShow changes nothing.
    for (std::size_t i = 0; i < m_windows.size(); ++i) {
        const int location = LEVEL_ORDER[i];
        const bool reached = isReached(player.get(), location);
        const bool unlocked = isUnlocked(player.get(), location);
        // A location that is reached but locked shows its button without letting it be pressed.
        m_buttons[i]->setVisible(reached);
        m_buttons[i]->setEnabled(unlocked);
        m_boxes[i]->setFrame(unlocked ? 1 : 0);
        // A missing player counts as having no time, which gives the dashes below.
        const int time = player ? player->blitzTimes[static_cast<std::size_t>(location - 1)] : Nookery5Player::kNoTime;
        Vantor::Label& label = *m_labels[i];
        label.setVisible(unlocked);
        label.setText(Vantor::UTF8String(
            unlocked && time >= 0 && time < Nookery5Player::kNoTime ? Vantor::formatTime(time) : std::string("--:--")));
        // Locations 1 to 12 use frames 0 to 11, which leaves frame 12 free for the blank icon.
        m_icons[i]->setFrame(reached ? location - 1 : kBlankIcon);
        m_locks[i]->setVisible(!unlocked);
        const auto* scores = roundScores(player.get(), location);
        // The star pointer is used without a test because buildWindow made kStars of them for each
        // window. kStars must not exceed kRounds, since j also indexes the scores.
        for (int j = 0; j < kStars; ++j)
            medalStar(static_cast<int>(i), j)->setFrame(scores ? starFrame((*scores)[static_cast<std::size_t>(j)]) : 0);
    }
}

void SceneBlitzMenu::onActivated()
{
    SceneNookery5::onActivated();
    std::shared_ptr<Nookery5Player> player = currentPlayer();
    if (!player || player->seenTutorial[kTutorial])
        return;
    // Marked first, so that the explanation comes once whatever happens next.
    player->seenTutorial[kTutorial] = true;
    Vantor::SmartPtr<DialogMedium> dialog = DialogMedium::open(
        "DIALOG_MEDIUM", Vantor::UTF8String(Vantor::gameText("BLITZ_MENU_TUTORIAL_HEADER")),
        Vantor::UTF8String(Vantor::gameText("BLITZ_MENU_TUTORIAL_BODY")), true, "BLITZ_MENU_TUTORIAL_CONTINUE", "", "");
    if (!dialog)
        return;
    dialog->becomeChildOf(this);
    dialog->show();
}

void SceneBlitzMenu::startBlitz(const std::string& command)
{
    const int location = nookery_shared::messageNumber(command, kStartBlitz);
    // This test also guards the array access below: only numbers from 1 to kLocations pass it, so
    // location - 1 is a valid index.
    if (!isBlitzUnlocked(location)) {
        Vantor::log("SceneBlitzMenu: \"%s\" names no open location; no round started", command.c_str());
        return;
    }
    SceneAttic::startRound(LOCATION_CODES[static_cast<std::size_t>(location - 1)], 0, 0);
}

void SceneBlitzMenu::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "BLITZ_MENU") {
        changeScene({"SCENE_SELECTION", "sceneselection", true, true});
    } else if (command == "BLITZ_HISCORES") {
        // The prefix is accepted anywhere in the command, not only at its start. Commands that
        // match no branch go on to the base class.
        changeScene({"SCENE_BLITZ_TIMES"});
    } else if (command.find(kStartBlitz) != std::string::npos) {
        startBlitz(command);
    } else {
        SceneNookery5::handleMessage(command, sender);
    }
}

void SceneBlitzMenu::onHide()
{
    SceneNookery5::onHide();
    // Must stay the last statement: the manager may hold the last reference, so the scene may be
    // gone when this call returns.
    leaveSceneManager();
}

} // namespace nookery5
