/*
 * Tells the story as a chain of pictures kept in a table. storyStage picks the row, showStep puts
 * its pictures up and writes the next action into the continue button's name, and a click brings
 * onContinue, which reads that name and moves to another stage, changes the scene, starts a round
 * or opens the replay dialog. onContinue itself sets stages 2, 3, 6, 7 and 9, while onShow sets 1;
 * stages 4 and 5 must already be in storyStage when the scene is shown.
 */
#include "games/nookery5/screens/SceneVignette.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/Image.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/DialogSupport.h"

#include <algorithm>
#include <array>

namespace nookery5 {

namespace {

constexpr const char* kVignetteSection = "scenevignette";

// A story stage's pictures and the continue button's next action. An empty
// background keeps the scene's own.
struct Step {
    const char* background;
    const char* overlay;
    // Must match one of the strings compared in onContinue, or the click does nothing.
    const char* nextAction;
};

// Stage n uses row n - 1. In the opening rows the background is the picture before, so the new
// overlay fades in over it: stage 2 lays OPENING_VIGNETTE_2 over OPENING_VIGNETTE_1. The closing
// rows use one picture for both.
const std::array<Step, 7> kSteps = {{
    {"", "OPENING_VIGNETTE_1", "Show_Opening_Vignette_2"},
    {"OPENING_VIGNETTE_1", "OPENING_VIGNETTE_2", "Show_Opening_Vignette_3"},
    {"OPENING_VIGNETTE_2", "OPENING_VIGNETTE_3", "Show_Attic"},
    {"CLOSING_VIGNETTE_1", "CLOSING_VIGNETTE_1", "ClosingVignette_2"},
    {"CLOSING_VIGNETTE_2", "CLOSING_VIGNETTE_2", "ClosingVignette_3"},
    {"CLOSING_VIGNETTE_3", "CLOSING_VIGNETTE_3", "ClosingVignette_4"},
    {"CLOSING_VIGNETTE_4", "CLOSING_VIGNETTE_4", "ClosingVignette_5"},
}};

std::shared_ptr<Vantor::Image> picture(const std::string& section, const std::string& name)
{
    std::shared_ptr<Vantor::ResourceManager> manager = resources();
    std::shared_ptr<Vantor::Image> image = manager ? manager->getImage(section, name) : nullptr;
    if (!image)
        Vantor::log("SCENE_VIGNETTE: no picture \"%s\" in section \"%s\"", name.c_str(), section.c_str());
    return image;
}

// The target is the scene that showStep sets on the button; for any other object the cast gives
// null and the click is ignored.
void continueCallback(Vantor::ToStringable* target, Vantor::ToStringable*)
{
    if (auto* scene = dynamic_cast<SceneVignette*>(target))
        scene->onContinue();
}

} // namespace

SceneVignette::~SceneVignette()
{
    m_overlay = nullptr;
    m_continueButton = nullptr;
}

void SceneVignette::onShow()
{
    SceneNookery5::onShow();
    crossfadeMusic("Music_Menu_Loop", 1.0f);
    std::shared_ptr<Nookery5Player> player = currentPlayer();
    if (!player)
        return;
    const auto& firstLocation = player->roundScores[0];
    // Only zeros at the first location means that the story has not begun, so it starts at stage 1
    // whatever the stage was. One score other than 0 is enough to skip the opening.
    if (std::all_of(firstLocation.begin(), firstLocation.end(), [](int score) { return score == 0; })) {
        storyStage = 1;
        showStep();
        // The third picture's button leads to the attic, so its resources begin to load while the
        // player looks at the opening.
        if (std::shared_ptr<Vantor::ResourceManager> manager = resources())
            manager->startLoading("sceneattic");
    }
    // Entries 14-16 of the bonus games: containers 15, 16 and the unset 17th.
    if (player->bonusRoundCompleted[14] || player->bonusRoundCompleted[15] || player->bonusRoundCompleted[16])
        showStep();
}

void SceneVignette::makeContinueButton()
{
    m_continueButton = new Vantor::Button(kContinueX, kContinueY);
    m_continueButton->setImage(picture(kVignetteSection, "BUTTON_CONTINUE_VIGNETTE"));
    m_continueButton->setSound("section", "default");
    m_continueButton->setSound("click", "SOUND_BUTTON");
    m_continueButton->becomeChildOf(this);
}

void SceneVignette::showStep()
{
    if (storyStage < 1 || storyStage > static_cast<int>(kSteps.size()))
        return;
    // Kept apart because storyStage is reset below for the third picture, while the fade at the
    // end still needs the step.
    const int step = storyStage;
    if (!m_continueButton)
        makeContinueButton();
    // Goes with the fade at the end of the method: an overlay set to 0 here without that call
    // would stay invisible. The first picture appears at once and needs neither.
    if (m_overlay && step != 1) {
        // The script's fade brings them back.
        m_overlay->setAlpha(0.0f);
        m_continueButton->setAlpha(0.0f);
    }
    const Step& row = kSteps[step - 1];
    // Tests the first character, so the empty name of stage 1 leaves the background alone.
    if (*row.background)
        setImage(picture(kVignetteSection, row.background));
    if (m_overlay)
        m_overlay->setImage(picture(kVignetteSection, row.overlay));
    else
        setOverlay(row.overlay);
    // The opening ends with this picture; at 0 a later showStep does nothing.
    if (step == 3)
        storyStage = 0;
    m_continueButton->setTarget(this);
    m_continueButton->callback = &continueCallback;
    // The name is all that onContinue goes by, so it has to be renewed at each step.
    m_continueButton->setName(row.nextAction);
    if (step != 1)
        callLua("fadeInVignette", {m_overlay.get(), m_continueButton.get()});
}

void SceneVignette::setOverlay(const std::string& pictureName)
{
    m_overlay = new Vantor::Sprite(0.0f, 0.0f, picture(kVignetteSection, pictureName));
    m_overlay->setName("VIGNETTE_OVERLAY");
    m_overlay->becomeChildOf(this);
    // Added again after the new overlay, which would otherwise cover it.
    if (m_continueButton)
        m_continueButton->becomeChildOf(this);
    m_overlay->setVisible(true);
}

void SceneVignette::onContinue()
{
    // A copy, since showStep renames the button during the call. At stage 2 the name is
    // "Show_Opening_Vignette_3": stepTo(3) shows the third picture and leaves "Show_Attic" for the
    // next click.
    const std::string action = m_continueButton ? m_continueButton->name() : std::string();
    auto stepTo = [this](int step) {
        storyStage = step;
        showStep();
    };
    if (action == "Show_Opening_Vignette_2")
        stepTo(2);
    else if (action == "Show_Opening_Vignette_3")
        stepTo(3);
    else if (action == "Show_Attic")
        changeScene({"SCENE_ATTIC", "sceneattic", true});
    else if (action == "ClosingVignette_2")
        SceneAttic::startRoundLater("BOO", 3);
    else if (action == "ClosingVignette_3")
        stepTo(6);
    else if (action == "ClosingVignette_4")
        stepTo(7);
    else if (action == "ClosingVignette_5") {
        // Lies beyond the seven rows, so showStep draws no further picture once the dialog is
        // reached.
        storyStage = 9;
        openReplayDialog();
    }
}

void SceneVignette::openReplayDialog()
{
    // The player reads the text of "REPLAY_DIALOG_HEADER" (the template's
    // own header when there is none); "REPLAY DIALOG" only names the dialog.
    constexpr const char* kInstance = "REPLAY DIALOG";
    // Removes a dialog left from an earlier click, so two never stand on top of each other.
    removeDialog(getDialog(kInstance));
    Vantor::SmartPtr<DialogMedium> dialog =
        DialogMedium::open("DIALOG_MEDIUM", Vantor::UTF8String(Vantor::gameText("REPLAY_DIALOG_HEADER")),
                           Vantor::UTF8String(Vantor::gameText("ENDOFENTIREGAME_REPLAYDIALOGTEXT")), false, "",
                           "GO_TO_MAINMENU", "GO_TO_ATTIC");
    if (!dialog)
        return;
    // getDialog looks for this name, so without it the removal above would not find the dialog
    // next time.
    dialog->setName(kInstance);
    // The buttons get their own pictures here; a template without one of them just skips that
    // picture.
    if (dialog->leftButton())
        dialog->leftButton()->setImage(picture("default", "BUTTON_MM"));
    if (dialog->rightButton())
        dialog->rightButton()->setImage(picture("default", "BUTTON_ATTIC_SMALL"));
    dialog->becomeChildOf(this);
    dialog->show();
}

void SceneVignette::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "GO_TO_ATTIC")
        changeScene({"SCENE_ATTIC", "sceneattic", true});
    else if (command == "GO_TO_MAINMENU")
        changeScene({"SCENE_SELECTION", "sceneselection", true, true});
    else
        SceneNookery5::handleMessage(command, sender);
}

void SceneVignette::onHide()
{
    SceneNookery5::onHide();
    leaveSceneManager();
}

} // namespace nookery5
