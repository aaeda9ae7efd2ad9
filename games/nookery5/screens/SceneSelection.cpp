/*
 * Runs the main menu: it connects the template's buttons to methods, opens the menu's dialogs and
 * chooses the scene to enter next. onFirstShow does the wiring once, while onShow restarts sound
 * and animation, queues the sections of the attic and the blitz menu, and refreshes the greeting.
 * Dialogs are looked up by template name and reused while they exist. onAttic reads the player's
 * progress to choose between the story pictures and the attic itself.
 */
#include "games/nookery5/screens/SceneSelection.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/SoundLookup.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/app/QuitQuestion.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/screens/SceneTrophy.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery_shared/DialogSupport.h"
#include "games/nookery_shared/PlayerName.h"

#include <algorithm>

namespace nookery5 {

namespace {

using nookery_shared::memberCallback;

constexpr const char* kMoreGamesFile = "properties/moregames.xml";

// Pairs a button's name in the template with the callback that runs the matching method on the
// scene.
struct Row {
    const char* button;
    Vantor::iGuiMethod::Callback callback;
};

// True only when a player manager exists and its list is empty. Without a manager the answer is
// false, so onShow does not ask for a new player.
bool noPlayers()
{
    const Vantor::PlayerManager* players = nookery_shared::playerManager();
    return players && players->players().empty();
}

} // namespace

SceneSelection::~SceneSelection() { m_projectorSound = nullptr; }

void SceneSelection::onFirstShow()
{
    SceneNookery5::onFirstShow();
    Vantor::PropertyStore moreGames(kMoreGamesFile);
    // The extra components are optional: if the file cannot be loaded or has no "components"
    // entry, the menu stays as the template made it.
    if (moreGames.canLoad(kMoreGamesFile) && moreGames.loadFile(kMoreGamesFile))
        if (std::shared_ptr<Vantor::PropertyVector> components = moreGames.getVector("components"))
            addComponents(true, *components);
    if (!showMoreGames())
        if (Vantor::GameNode* button = child("BUTTON_MOREGAMES", true))
            button->setVisible(false);

    const Row rows[] = {
        {"BUTTON_CHANGENAME", &memberCallback<SceneSelection, &SceneSelection::onChangeName>},
        {"BUTTON_HOWTOPLAY", &memberCallback<SceneSelection, &SceneSelection::onHowToPlay>},
        {"BUTTON_SETTINGS", &memberCallback<SceneSelection, &SceneSelection::onSettings>},
        {"BUTTON_TROPHY", &memberCallback<SceneSelection, &SceneSelection::onTrophyRoom>},
        {"BUTTON_QUIT", &memberCallback<SceneSelection, &SceneSelection::onQuit>},
        {"BUTTON_BLITZ", &memberCallback<SceneSelection, &SceneSelection::onBlitz>},
        {"BUTTON_ATTIC", &memberCallback<SceneSelection, &SceneSelection::onAttic>},
    };
    for (const Row& row : rows)
        connect(row.button, this, row.callback);

    Vantor::GameNode* welcome = requiredChild(*this, "LABEL_WELCOME");
    Vantor::GameNode* changeName = requiredChild(*this, "BUTTON_CHANGENAME");
    // Lines the greeting up with the left position of the change-name button, which takes both
    // nodes.
    if (welcome && changeName)
        welcome->setX(changeName->x());
    callLua("throbStartButton", {child("BUTTON_ATTIC", true), this});
}

void SceneSelection::playProjector()
{
    // The node is made on the first call and reused afterwards. If the sound is missing the
    // pointer stays null, so the next show tries again and onHide has to test it.
    if (!m_projectorSound) {
        std::shared_ptr<Vantor::Sound> loop = Vantor::getSound("sceneselection", "Music_Projector_Loop");
        if (!loop) {
            Vantor::log("SCENE_SELECTION: no sound \"Music_Projector_Loop\" in section \"sceneselection\"");
            return;
        }
        m_projectorSound = new Vantor::SoundNode(loop);
    }
    // Passes the node's own volume, panning and pitch back in, so a restart keeps whatever values
    // it had.
    m_projectorSound->play(m_projectorSound->volume(), m_projectorSound->panning(), m_projectorSound->pitch(), true);
}

void SceneSelection::onShow()
{
    SceneNookery5::onShow();
    playProjector();
    crossfadeMusic("Attic_Gramophone", 1.0f);
    std::shared_ptr<Vantor::ResourceManager> manager = resources();
    // The loading screen is removed only while m_firstShow is set; otherwise the "preloading"
    // section is removed instead. The flag is cleared at the very end of this method, so the test
    // must come before that.
    if (m_firstShow) {
        if (std::shared_ptr<Vantor::SceneManager> scenes = sceneManager())
            scenes->removeScene(scenes->getScene("SCENE_LOAD"));
    } else if (manager) {
        manager->removeSection("preloading", true);
    }
    if (noPlayers())
        showDialog("DIALOG_NEWPLAYER");
    for (const char* function : {"moveReels", "animateProjectorScreen", "animateProjectionLight"})
        callLua(function, {this});
    if (manager) {
        manager->unloadSection("preloading");
        // Queues the sections that onAttic and onBlitz name when they change scene, so that
        // loading can begin while the player is still in the menu.
        manager->startLoading("sceneattic");
        manager->startLoading("blitz");
    }
    updateWelcome();
    m_firstShow = false;
}

void SceneSelection::onHide()
{
    if (m_projectorSound)
        m_projectorSound->stop(false);
    removeDialog(getDialog("CTEXT_START_SAVEGAME"));
    SceneNookery5::onHide();
    // Kept last, since the scene may not outlive this call.
    leaveSceneManager();
}

void SceneSelection::showDialog(const std::string& templateName)
{
    // An existing dialog of that name is shown again instead of making a second one. The smart
    // pointer keeps a newly made dialog alive until it has become a child of the scene.
    Vantor::SmartPtr<Vantor::Dialog> dialog(getDialog(templateName));
    if (!dialog)
        dialog = createDialog(templateName);
    if (!dialog) {
        Vantor::log("SCENE_SELECTION: no dialog template \"%s\"", templateName.c_str());
        return;
    }
    dialog->becomeChildOf(this);
    dialog->show();
}

// Takes one command only and drops the others without passing them to the base class. The menu's
// own buttons do not come this way, as they are connected in onFirstShow.
void SceneSelection::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command != "REMOVE_PLAYER_YES")
        return;
    // The confirmation arrives at the scene, but the player list has to act on it, so it is passed
    // on while that dialog exists.
    if (Vantor::Dialog* list = getDialog("DIALOG_PLAYERSELECT"))
        list->handleMessage(command, sender);
    else
        Vantor::log("SCENE_SELECTION: \"REMOVE_PLAYER_YES\" without a player list");
}

void SceneSelection::updateWelcome()
{
    std::shared_ptr<Nookery5Player> player = currentPlayer();
    // Without a player the greeting is followed by an empty name.
    const std::string name = player ? player->name().str() : std::string();
    nookery_shared::setPlayerNameText(child("LABEL_WELCOME", true),
                                      Vantor::UTF8String(Vantor::gameText("CTEXT_WELCOME") + " " + name));
}

void SceneSelection::onChangeName() { showDialog("DIALOG_PLAYERSELECT"); }

void SceneSelection::onHowToPlay() { showDialog("DIALOG_HELP"); }

void SceneSelection::onSettings() { showDialog("DIALOG_SETTINGS"); }

void SceneSelection::onQuit() { askQuitQuestion(); }

void SceneSelection::onTrophyRoom()
{
    Vantor::SmartPtr<Vantor::Scene> room = changeScene({"SCENE_TROPHY", "scenetrophy"});
    // The cast gives null both when the scene change returned nothing and when the scene is of
    // another type, so the flag is set only on a real trophy room. It is set after changeScene has
    // returned.
    if (auto* trophies = dynamic_cast<SceneTrophy*>(room.get()))
        trophies->fromMainMenu = true;
}

void SceneSelection::onBlitz() { changeScene({"SCENE_BLITZ", "blitz", true}); }

// The tests run in order: no player, story not begun, closing game still to be won, and last the
// attic. Each earlier case returns, so the later ones can rely on a player who has begun.
void SceneSelection::onAttic()
{
    std::shared_ptr<Nookery5Player> player = currentPlayer();
    if (!player) {
        showDialog("DIALOG_NEWPLAYER");
        return;
    }
    const auto& firstLocation = player->roundScores[0];
    // An opened first container or one non-zero score at the first location counts as begun.
    // Scores of 0, 0, 7, 0, 0 are enough.
    const bool started = player->openedContainer[0]
        || std::any_of(firstLocation.begin(), firstLocation.end(), [](int score) { return score != 0; });
    if (!started) {
        changeScene({"SCENE_VIGNETTE", "scenevignette", true});
        return;
    }
    // A player who left between the fifteenth container's bonus game and
    // the closing game's win goes on from the first closing picture, which
    // starts the closing game: the attic offers no way to it.
    if (player->isBonusRoundCompleted(Nookery5Player::kContainers - 1)
        && !player->isBonusRoundCompleted(Nookery5Player::kContainers)) {
        // Set before the scene change so that the vignette scene can find it when it starts. The
        // path for a new story above leaves storyStage as it is.
        storyStage = 4;
        changeScene({"SCENE_VIGNETTE", "scenevignette", true});
        return;
    }
    // Only the way into the attic unloads the menu's section here; the vignette, trophy and blitz
    // paths leave it loaded.
    if (std::shared_ptr<Vantor::ResourceManager> manager = resources())
        manager->unloadSection("sceneselection");
    changeScene({"SCENE_ATTIC", "sceneattic", true});
}

} // namespace nookery5
