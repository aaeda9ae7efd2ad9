/*
 * Builds a grid of sixteen location windows and starts blitz rounds from it. The windows are made
 * once, on the first show; afterwards refresh() brings their state in line with the current
 * player's progress and best times. The vectors of buttons, locks, plaques and labels share the
 * grid position as their index, and blitzGridOrder turns that position into a location number. A
 * click comes back to handleMessage() as a text command, whose number startBlitz() reads and
 * checks again before it asks for the round.
 */
#include "games/nookery6/screens/SceneBlitzMenu.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/font/ResourceFont.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/dialogs/DialogMedium.h"
#include "games/nookery6/screens/SceneChanges.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/ScreenBackdrop.h"

#include <algorithm>

namespace nookery6 {

namespace {

constexpr const char* kStartBlitz = "START_BLITZ_";
constexpr int kNoTime = Nookery6Player::kNoTime;

// Null when there is no application or no resource manager. Binding the conditional's result to a
// const reference keeps a temporary pointer alive until the function returns.
std::shared_ptr<Vantor::Image> blitzImage(const std::string& name)
{
    const auto& resources = Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    return resources ? resources->getImage("blitz", name) : nullptr;
}

// A picture of the section "blitz" as the window's last child.
Vantor::SmartPtr<Vantor::Sprite> windowPart(Vantor::Button& window, float x, float y, const std::string& image)
{
    Vantor::SmartPtr<Vantor::Sprite> part = new Vantor::Sprite(x, y, blitzImage(image));
    part->becomeChildOf(&window);
    part->setObsolete(false);
    return part;
}

} // namespace

// The first entry of the unlock order passes even with highestTrip 0. For highestTrip 3 the search
// covers 6, 1 and 7, so location 7 is open and 13 is not. A finished game skips the search but
// still rejects numbers outside 1 to kLocations.
bool isBlitzLocationAvailable(int location, int highestTrip, bool completedEntireGame)
{
    if (location == blitzUnlockOrder[0] || completedEntireGame)
        return location >= 1 && location <= Nookery6Player::kLocations;
    // The clamp keeps begin() + open inside the array: a negative trip searches nothing, and one
    // above 16 searches all sixteen entries.
    const int open = std::clamp(highestTrip, 0, static_cast<int>(blitzUnlockOrder.size()));
    return std::find(blitzUnlockOrder.begin(), blitzUnlockOrder.begin() + open, location)
        != blitzUnlockOrder.begin() + open;
}

bool isBlitzLocationAvailable(int location)
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    return player ? isBlitzLocationAvailable(location, player->highestTrip, player->completedEntireGame)
                  : location == blitzUnlockOrder[0];
}

void SceneBlitzMenu::onFirstShow()
{
    SceneNookery6::onFirstShow();
    nookery_shared::fillWithBlack(*this);
    Vantor::GameNode* backdrop = required("DlgBackLarge");
    for (int i = 0; i < static_cast<int>(blitzGridOrder.size()); ++i)
        buildWindow(i, backdrop);
}

// Position i runs row by row: i = 5 lands in column 1, row 1, at x 186 + 32 = 218 and y 116 + 30 =
// 146, and shows location 1. A call appends one entry to each of the five vectors, which keeps
// their indices in step for refresh().
void SceneBlitzMenu::buildWindow(int i, Vantor::GameNode* backdrop)
{
    const int n = blitzGridOrder[static_cast<std::size_t>(i)];
    const float x = static_cast<float>(186 * (i % 4) + 32);
    const float y = static_cast<float>(116 * (i / 4) + 30);
    Vantor::SmartPtr<Vantor::Button> window =
        new Vantor::Button(x, y, 0.0f, 0.0f, this, &Vantor::Dialog::dispatchCommand);
    window->setImage(blitzImage("blitz_button_" + std::to_string(n)));
    // Each window goes right after the backdrop, so later ones come first
    // among the siblings.
    if (backdrop && backdrop->parent())
        window->moveInFrontOf(backdrop);
    else
        window->becomeChildOf(this);
    window->setObsolete(false);
    window->setCommand(kStartBlitz + std::to_string(n));
    window->setSound("click", "SOUND_BUTTON");
    window->setSection("default");
    window->setEnabled(true);
    window->setVisible(true);
    m_buttons.push_back(window);

    Vantor::SmartPtr<Vantor::Sprite> icon = windowPart(*window, 97.0f, -2.0f, "blitz_window_icon");
    // The frame is the grid position, not the location number, so the order of the frames is tied
    // to blitzGridOrder; changing one means changing the other.
    icon->setFrame(i);
    m_icons.push_back(icon);
    Vantor::SmartPtr<Vantor::Sprite> lock = windowPart(*window, 0.0f, -8.0f, "blitz_window_lock");
    m_locks.push_back(lock);
    Vantor::SmartPtr<Vantor::Sprite> plaque = windowPart(*window, 17.0f, 42.0f, "blitz_window_besttime");
    plaque->setFrame(0);
    m_bestTimeFrames.push_back(plaque);

    std::shared_ptr<Vantor::Font> font;
    if (const auto& resources = Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr)
        font = Vantor::getFont(*resources, "blitz", "FONT_BLITZWIN_BESTTIME");
    Vantor::SmartPtr<Vantor::Label> label = new Vantor::Label(16.0f, 50.0f, 0.0f, 0.0f, 0, font);
    // Drawn between the lock and the plaque.
    label->moveInFrontOf(lock.get());
    label->setObsolete(false);
    label->setAlignH(2);
    m_bestTimeLabels.push_back(label);
}

void SceneBlitzMenu::onShow()
{
    SceneNookery6::onShow();
    playMenuMusic();
    refresh();
}

// Without a player the times count as kNoTime and only the first location of the unlock order is
// open. Button, lock, plaque and label all follow the one flag, so they cannot disagree about a
// window.
void SceneBlitzMenu::refresh()
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const int n = blitzGridOrder[i];
        const bool open = isBlitzLocationAvailable(n);
        const int time = player ? player->blitzBestTime[static_cast<std::size_t>(n - 1)] : kNoTime;
        m_buttons[i]->setVisible(true);
        m_buttons[i]->setEnabled(open);
        m_bestTimeFrames[i]->setFrame(open ? 1 : 0);
        m_locks[i]->setVisible(!open);
        Vantor::Label& label = *m_bestTimeLabels[i];
        label.setVisible(open);
        // kNoTime is an exclusive upper end: it, anything above it and a negative value show the
        // placeholder text, while a time of 0 is formatted as a real one.
        const bool timed = open && time >= 0 && time < kNoTime;
        label.setText(Vantor::UTF8String(timed ? Vantor::formatTime(time) : Vantor::gameText("BUNCH_OF_ZEROS")));
    }
}

void SceneBlitzMenu::onActivated()
{
    SceneNookery6::onActivated();
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    if (!player || player->seenTutorial[kTutorial])
        return;
    // Marked first, so that the explanation comes once whatever happens next.
    player->seenTutorial[kTutorial] = true;
    Vantor::SmartPtr<DialogMedium> dialog =
        DialogMedium::open(Vantor::UTF8String(Vantor::gameText("BLITZ_MENU_TUTORIAL_HEADER")),
                           Vantor::UTF8String(Vantor::gameText("BLITZ_MENU_TUTORIAL_BODY")), true,
                           "BLITZ_MENU_TUTORIAL_CONTINUE", "", "", "DIALOG_MEDIUM");
    if (!dialog)
        return;
    dialog->becomeChildOf(this);
    dialog->show();
}

// The location is checked here as well as in refresh(), because the number comes out of a text
// command and not from the button's state. Input is switched off only after startBlitzRound()
// succeeds, so a failed start leaves the menu usable.
void SceneBlitzMenu::startBlitz(const std::string& command)
{
    const int location = messageNumber(command, kStartBlitz);
    if (location < 1 || location > Nookery6Player::kLocations || !isBlitzLocationAvailable(location)) {
        Vantor::log("SceneBlitzMenu: \"%s\" names no open location; no round started", command.c_str());
        return;
    }
    if (startBlitzRound(location))
        setInputActive(false);
}

void SceneBlitzMenu::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "BLITZ_MENU") {
        setInputActive(false);
        // Old progress is cleared before the call below starts loading the next section.
        if (Vantor::gApplication && Vantor::gApplication->resourceManager())
            Vantor::gApplication->resourceManager()->clearLoadProgress();
        gotoSceneWithDefaultTransition("sceneselection", "SCENE_SELECTION");
        return;
    }
    if (command == "BLITZ_HISCORES") {
        std::shared_ptr<Vantor::SceneManager> scenes = sceneManager();
        Vantor::SmartPtr<Vantor::Scene> times = scenes ? scenes->createScene("SCENE_BLITZ_TIMES", "") : nullptr;
        if (!times) {
            Vantor::log("SceneBlitzMenu: no scene \"SCENE_BLITZ_TIMES\"");
            return;
        }
        setInputActive(false);
        scenes->setTransition("TRANSITION_DEFAULT");
        scenes->setNextScene(times.get());
        return;
    }
    if (command.find(kStartBlitz) != std::string::npos) {
        startBlitz(command);
        return;
    }
    SceneNookery6::handleMessage(command, sender);
}

void SceneBlitzMenu::onHide()
{
    SceneNookery6::onHide();
    leaveSceneManager();
}

} // namespace nookery6
