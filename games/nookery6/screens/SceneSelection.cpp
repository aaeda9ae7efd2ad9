/*
 * Runs the main menu, from the airplane flying in to the change to the next scene. onFirstShow
 * finds and layers the nodes once, onShow starts music, scrolling and preloading, and
 * handleMessage takes the commands of buttons and scripts. Leaving for play or the trophy room
 * takes two passes: the first starts the exit movement, and the same command ending in "_now" then
 * changes the scene. Flags for the plane and the vignette decide which script movements are
 * renewed and where a mouse click goes.
 */
#include "games/nookery6/screens/SceneSelection.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/ButtonURL.h"
#include "engine/gui/Label.h"
#include "engine/gui/MarkupScanner.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/SoundLookup.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/app/Nookery6GameSettings.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/dialogs/DialogCredits.h"
#include "games/nookery6/screens/SceneChanges.h"
#include "games/nookery6/screens/SceneMap.h"
#include "games/nookery6/screens/SceneTrophy.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery6/screens/VignetteSkip.h"
#include "games/nookery_shared/QuitQuestion.h"

#include <algorithm>
#include <array>

namespace nookery6 {

namespace {

constexpr const char* kMoreGamesFile = "properties/moregames.xml";

// The buttons that setMenuButtonsEnabled switches together. BUTTON_MORE_GAMES and the vignette's
// close button are not among them and keep their own state.
const std::array<const char*, 9> kMenuButtons = {
    "BUTTON_CHANGENAME", "BUTTON_PLAY",   "BUTTON_SETTINGS", "BUTTON_HOWTOPLAY", "BUTTON_QUIT",
    "BUTTON_BLITZ",      "BUTTON_TROPHY", "BUTTON_EXTRAS",   "BUTTON_CREDIT",
};

// The cloud messages: the first three move the far clouds, the other five
// the near ones; each calls the script function of the same name.
const std::array<const char*, 8> kCloudMessages = {
    "reinitializeFarCloudOne",  "reinitializeFarCloudTwo",    "reinitializeFarCloudThree", "reinitializeNearCloudOne",
    "reinitializeNearCloudTwo", "reinitializeNearCloudThree", "reinitializeNearCloudFour", "reinitializeNearCloudFive",
};

} // namespace

SceneSelection::SceneSelection() = default;
SceneSelection::~SceneSelection() = default;

// Without a player this gives trip 1, so the vignette scripts still get a trip number.
int SceneSelection::currentTrip() const
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    return player ? player->currentTrip : 1;
}

// Finds the nodes and arranges them once. The order counts at the end: the clouds are collected
// before the airplane and the strips are placed, because both are layered against cloud(0).
void SceneSelection::onFirstShow()
{
    setUpMoreGames();
    m_jetSound = new Vantor::SoundNode(Vantor::getSound("sceneselection", "JET_FLYING"));
    m_planeSound = new Vantor::SoundNode(Vantor::getSound("sceneselection", "SFX_PLANE_ENTERING_EXITING"));
    setMenuButtonsEnabled(true);
    // The recorded entries give startEntryChoreography the x and y at which each sprite is put
    // before it flies in.
    m_entryPositions = recordChoreography(*this, "choreographyEntries", 1);
    m_exitPositions = recordChoreography(*this, "choreographyExits", 1);

    // The play and blitz buttons become children of the airplane, so they travel with it when the
    // scripts move it.
    m_airplane = required("MMAIRPLANE");
    if (m_airplane)
        for (const char* name : {"BUTTON_PLAY", "BUTTON_BLITZ"})
            if (Vantor::GameNode* button = required(name))
                button->becomeChildOf(m_airplane.get());
    if (Vantor::GameNode* logo = required("MM_LOGO")) {
        logo->becomeChildOf(this);
        Vantor::callLuaGlobal(luaGlobal("moveLogo"), logo);
    }
    m_vignette = required("VIGNETTE_1");
    if (m_vignette) {
        m_vignette->becomeChildOf(this);
        m_vignette->setVisible(false);
    }
    // A missing node or one of another kind leaves this null, and the vignette is then shown
    // without a close button. A button that is found stays hidden and disabled until
    // showOpeningVignette.
    m_closeVignetteButton = dynamic_cast<Vantor::Button*>(required("BUTTON_CLOSE_VIG_STARTGAME"));
    if (m_closeVignetteButton) {
        m_closeVignetteButton->becomeChildOf(this);
        m_closeVignetteButton->setVisible(false);
        m_closeVignetteButton->setEnabled(false);
    }
    // A cloud that is missing still takes up its place as an empty pointer. The later clouds
    // therefore keep their numbers, which cloud() and the cloud messages rely on.
    for (int i = 1; i <= 3; ++i)
        m_farClouds.push_back(required(numbered("FARCLOUD_", i)));
    for (int i = 1; i <= 5; ++i)
        m_nearClouds.push_back(required(numbered("NEARCLOUD_", i)));
    placeAirplaneAmongClouds();
    buildStrips();
}

// Either removes the "more games" button or fills in the offer: extra components from the
// properties file and the address from the settings.
void SceneSelection::setUpMoreGames()
{
    Vantor::GameNode* button = child("BUTTON_MORE_GAMES", true);
    std::shared_ptr<Nookery6GameSettings> settings = gameSettings();
    // All three must agree before the offer is shown: settings that exist, their switch, and the
    // text "Yes".
    if (!settings || !settings->getShowMoreGames() || Vantor::gameText("SHOW_EXTRAS_BUTTON") != "Yes") {
        if (button)
            button->setObsolete(true);
        return;
    }
    Vantor::PropertyStore offer(kMoreGamesFile);
    // The file is optional: when it cannot be loaded, no components are added and the address is
    // still set below.
    if (offer.canLoad(kMoreGamesFile) && offer.loadFile(kMoreGamesFile))
        if (std::shared_ptr<Vantor::PropertyVector> components = offer.getVector("components"))
            addComponents(true, *components);
    // The address may come from the player's stored settings: only the URL
    // button opens it, for http and https alone, never through a shell.
    const std::string url = settings->getMoreGamesUrl();
    // An empty address leaves the button with the one it already has.
    if (auto* urlButton = dynamic_cast<Vantor::ButtonURL*>(button); urlButton && !url.empty())
        urlButton->setUrl(url);
}

void SceneSelection::placeAirplaneAmongClouds()
{
    if (!m_airplane)
        return;
    // Each move only applies when its cloud is there; the airplane ends
    // directly above the last near cloud.
    if (Vantor::SmartPtr<Vantor::GameNode> first = cloud(0))
        m_airplane->moveInFrontOf(first.get());
    // Each move replaces the place given by the move before it, so the order of these loops
    // decides where the airplane ends.
    for (std::size_t i = 1; i < m_farClouds.size(); ++i)
        if (Vantor::SmartPtr<Vantor::GameNode> farCloud = cloud(i))
            m_airplane->moveBehind(farCloud.get());
    for (std::size_t i = 0; i < m_nearClouds.size(); ++i)
        if (Vantor::SmartPtr<Vantor::GameNode> nearCloud = cloud(m_farClouds.size() + i))
            m_airplane->moveInFrontOf(nearCloud.get());
}

// Numbers both groups in one row, far clouds first. With three far and five near clouds, index 4
// becomes 4 - 3 = 1, the second near cloud. The result is empty when the cloud is gone or the
// index is past the end.
Vantor::SmartPtr<Vantor::GameNode> SceneSelection::cloud(std::size_t index) const
{
    if (index < m_farClouds.size())
        return m_farClouds[index].lock();
    index -= m_farClouds.size();
    return index < m_nearClouds.size() ? m_nearClouds[index].lock() : Vantor::SmartPtr<Vantor::GameNode>();
}

// Gives the x of tile k when the row begins with tile start. With 12 tiles and start 9, tile 9 has
// slot 0, tile 11 slot 2, tile 0 slot 12 - 9 + 0 = 3 and tile 8 slot 11. The slot is multiplied by
// the tile's own width, so the tiles meet edge to edge when they are equally wide.
float SceneSelection::groundTileX(int k, int start, const std::vector<float>& widths)
{
    // Tiles start..11 come first, then 0..start-1: the ground wraps round.
    const int slot = k >= start ? k - start : kGroundTiles - start + k;
    return static_cast<float>(slot) * widths[static_cast<std::size_t>(k)];
}

// Puts the mountain and ground tiles on two long sprites, so that the scripts scroll a whole strip
// by moving one node.
void SceneSelection::buildStrips()
{
    // Both strips end at y 600: 145 + 455 for the mountains and 248 + 352 for the ground.
    m_mountainStrip = new Vantor::Sprite(0.0f, 145.0f, 6400.0f, 455.0f);
    for (int i = 0; i < kMountainTiles; ++i) {
        auto* tile = dynamic_cast<Vantor::Sprite*>(required(numbered("SCROLLING_MOUNTAIN_", i + 1)));
        if (!tile)
            continue;
        tile->setPosition(static_cast<float>(i) * tile->width(), 0.0f);
        tile->setVisible(true);
        tile->becomeChildOf(m_mountainStrip.get());
    }
    // The mountains belong behind the first far cloud. Without that cloud they go straight into
    // the scene's content, so that they are still part of the scene.
    if (Vantor::SmartPtr<Vantor::GameNode> first = cloud(0))
        m_mountainStrip->moveBehind(first.get());
    else
        m_mountainStrip->becomeChildOf(content());

    m_groundStrip = new Vantor::Sprite(0.0f, 248.0f, 6684.0f, 352.0f);
    // The ground is placed relative to the mountain strip, which therefore has to have its own
    // place first.
    m_groundStrip->moveInFrontOf(m_mountainStrip.get());
    std::vector<Vantor::Sprite*> tiles;
    std::vector<float> widths;
    for (int k = 0; k < kGroundTiles; ++k) {
        tiles.push_back(dynamic_cast<Vantor::Sprite*>(required(numbered("SCROLLING_LAND_", k + 1))));
        // A missing tile is stored as null with width 0, so that tiles and widths keep the same
        // index.
        widths.push_back(tiles.back() ? tiles.back()->width() : 0.0f);
    }
    const int start = randomInt(0, kGroundStarts);
    for (int n = 0; n < kGroundTiles; ++n) {
        // Visits the tiles from the left: start 9 gives 9, 10, 11, 0 and so on up to 8, the order
        // in which groundTileX numbers the slots.
        const int k = (start + n) % kGroundTiles;
        Vantor::Sprite* tile = tiles[static_cast<std::size_t>(k)];
        if (!tile)
            continue;
        tile->setPosition(groundTileX(k, start, widths), 0.0f);
        tile->setVisible(true);
        tile->becomeChildOf(m_groundStrip.get());
    }
}

// Starts what belongs to a visit: music, preloading, the airplane or the new player dialog, and
// the scrolling with its clouds. The strips and clouds it hands to the scripts were set up in
// onFirstShow.
void SceneSelection::onShow()
{
    SceneNookery6::onShow();
    const std::shared_ptr<Vantor::ResourceManager> resources =
        Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    if (std::shared_ptr<Vantor::SoundManager> sounds = gameSoundManager(); sounds && resources)
        sounds->crossfadeTo(resources->getSoundStream("music", "MUSIC_SELECTION_LOOP"), 1000, 1.0f, 100, 600,
                            Vantor::SoundManager::kStreamLooped);
    if (resources)
        resources->removeSection("preloading", true);
    if (std::shared_ptr<Vantor::SceneManager> scenes = sceneManager())
        scenes->removeScene(scenes->getScene("SCENE_LOAD"));
    // Both possible destinations start loading while the menu is open. The way taken later drops
    // the other one: playSequence unloads "blitz" and goToBlitzMenu unloads "scenemap".
    if (resources) {
        resources->startLoading("scenemap");
        resources->startLoading("blitz");
    }
    // A missing application or player manager counts as having no player, so the dialog for a new
    // player opens.
    const bool noPlayer = !Vantor::gApplication || !Vantor::gApplication->playerManager()
        || Vantor::gApplication->playerManager()->players().empty();
    if (noPlayer) {
        openDialogFromTemplate("DIALOG_NEWPLAYER");
    } else {
        // Set before the flight starts, so that a "floatPlane" message is ignored until
        // "TurnOffPlaneFlyingIn" arrives.
        m_planeFlyingIn = true;
        startEntryChoreography();
    }
    updateWelcomeLabels();
    m_vignetteSequencing = false;
    Vantor::callLuaGlobal(luaGlobal("startMountainScrolling"), m_mountainStrip);
    Vantor::callLuaGlobal(luaGlobal("startGroundScrolling"), m_groundStrip);
    Vantor::callLuaGlobal(luaGlobal("triggerScrollingUpdateTimer"), this);
    for (std::size_t i = 0; i < m_farClouds.size(); ++i)
        Vantor::callLuaGlobal(luaGlobal("initialFarCloudMovement"), this, cloud(i).get(), static_cast<int>(i));
    // The script counts near clouds from 0 again, while cloud() counts on after the far ones: with
    // three far clouds, the first near cloud is cloud(3) but is passed as 0.
    for (std::size_t i = 0; i < m_nearClouds.size(); ++i)
        Vantor::callLuaGlobal(luaGlobal("initialNearCloudMovement"), this, cloud(m_farClouds.size() + i).get(),
                              static_cast<int>(i));
}

void SceneSelection::onHide()
{
    SceneNookery6::onHide();
    removeDialog(getDialog("CTEXT_START_SAVEGAME"));
    if (m_jetSound)
        m_jetSound->stop(false);
    // Removal comes last, because the scene manager may hold the scene's last reference.
    leaveSceneManager();
}

// Looks the buttons up with child rather than required, so a menu without one of them is not
// logged on each switch.
void SceneSelection::setMenuButtonsEnabled(bool on)
{
    for (const char* name : kMenuButtons)
        if (auto* button = dynamic_cast<Vantor::Button*>(child(name, true)))
            button->setEnabled(on);
}

// Shows the player's name beside the welcome text and centres the pair on the change-name button.
// The name is empty when there is no player, and nothing is moved unless all three nodes are
// found.
void SceneSelection::updateWelcomeLabels()
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    const bool anyPlayer = Vantor::gApplication && Vantor::gApplication->playerManager()
        && !Vantor::gApplication->playerManager()->players().empty();
    // A player's name is shown as text, never read as mark-up.
    const std::string name = anyPlayer && player ? Vantor::escapeMarkup(player->name().str()) : std::string();
    auto* nameLabel = dynamic_cast<Vantor::Label*>(required("LABEL_PLAYERNAME"));
    auto* welcome = dynamic_cast<Vantor::Sprite*>(required("LABEL_WELCOME"));
    auto* button = dynamic_cast<Vantor::Sprite*>(required("BUTTON_CHANGENAME"));
    if (!nameLabel || !welcome || !button)
        return;
    // The text is set before anything is measured, because the name's width goes into the
    // centring.
    nameLabel->setText(Vantor::UTF8String(name));
    const float welcomeWidth = welcome->width();
    // Example: a button at x 300 and 200 wide has its centre at 400. A welcome of 100 and a name
    // of 60 then put the welcome at 400 - 80 = 320 and the name at 320 + 100 + 2 = 422.
    const float centre = button->x() + button->width() * 0.5f;
    welcome->setX(centre - (welcomeWidth + nameLabel->width()) * 0.5f);
    nameLabel->setX(welcome->x() + welcomeWidth + 2.0f);
}

// The index counts in m_entryPositions; one past its end or a null sprite is ignored.
void SceneSelection::resetEntryPosition(std::size_t index, Vantor::GameNode* sprite)
{
    if (index < m_entryPositions.size() && sprite)
        sprite->setPosition(m_entryPositions[index]->x, m_entryPositions[index]->y);
}

// Sends the airplane in with its sounds, then puts each recorded sprite at its entry position and
// lets the script move it by name.
void SceneSelection::startEntryChoreography()
{
    std::shared_ptr<Nookery6GameSettings> settings = gameSettings();
    const bool moreGames = settings && settings->getShowMoreGames();
    Vantor::callLuaGlobal(luaGlobal("flyMMPlaneOnScreen"), this, m_airplane);
    if (m_jetSound)
        m_jetSound->play(m_jetSound->volume(), m_jetSound->panning(), m_jetSound->pitch(), true);
    if (m_planeSound)
        m_planeSound->play(m_planeSound->volume(), m_planeSound->panning(), m_planeSound->pitch(), false);
    m_entryChoreographyStarted = true;
    for (std::size_t i = 0; i < m_entryPositions.size(); ++i) {
        const std::string name = m_entryPositions[i]->name.str();
        Vantor::GameNode* sprite = child(name, true);
        if (!sprite)
            continue;
        resetEntryPosition(i, sprite);
        // With more games on, the extras button flies in and the credits
        // button is hidden; with more games off, the reverse.
        const bool extras = name == "BUTTON_EXTRAS";
        const bool credit = name == "BUTTON_CREDIT";
        if ((extras && !moreGames) || (credit && moreGames))
            continue;
        Vantor::callLuaGlobal(luaGlobal("choreographSprite"), "entry", sprite, name, 1);
        if (extras || credit)
            if (Vantor::GameNode* other = child(extras ? "BUTTON_CREDIT" : "BUTTON_EXTRAS", true))
                other->setVisible(false);
    }
}

// Unlike the entry, this does not reset positions, so the sprites leave from wherever they are.
void SceneSelection::startExitChoreography()
{
    for (const std::shared_ptr<ChoreogaphyCoordinates>& record : m_exitPositions)
        if (Vantor::GameNode* sprite = child(record->name.str(), true))
            Vantor::callLuaGlobal(luaGlobal("choreographSprite"), "exit", sprite, record->name, 1);
}

// Has the script delay the second pass: "click_button_play" is handed over as
// "click_button_play_now", which playSequence answers by changing the scene.
void SceneSelection::delayExit(const std::string& command)
{
    Vantor::callLuaGlobal(luaGlobal("delayExitChoreography"), this, command + "_now");
}

bool SceneSelection::isVignetteShown() const { return m_vignette && m_vignette->isVisible(); }

// The scrolling is over when the strip's right edge reaches x 800; a strip 6684 wide then stands
// at x -5884. The comparison is exact, so the script has to end at precisely that x. Without a
// strip the ground counts as standing still.
bool SceneSelection::isGroundScrolling() const
{
    return m_groundStrip && m_groundStrip->x() != 800.0f - m_groundStrip->width();
}

void SceneSelection::disableInput() { setInputActive(false); }

void SceneSelection::openDialogFromTemplate(const std::string& templateName)
{
    Vantor::SmartPtr<Vantor::Dialog> dialog = createDialog(templateName);
    if (!dialog) {
        Vantor::log("SceneSelection: no dialog template \"%s\"", templateName.c_str());
        return;
    }
    openDialog(dialog.get());
}

// Sorts the commands of buttons, dialogs and scripts.
void SceneSelection::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    // A command may remove the scene from its manager; this reference keeps it alive until the
    // method returns.
    Vantor::SmartPtr<SceneSelection> hold(this);
    // Menu commands that test this do nothing while the vignette covers the menu. The play command
    // does not test it, because the vignette's close button sends that very command.
    const bool vignetteShown = isVignetteShown();
    if (command == "REMOVE_PLAYER_YES") {
        if (!vignetteShown)
            if (Vantor::Dialog* select = getDialog("DIALOG_PLAYERSELECT"))
                select->handleMessage(command, sender);
    } else if (command == "click_button_more_games") {
        if (!vignetteShown)
            if (std::shared_ptr<Nookery6Player> player = currentNookery6Player())
                player->clickedMoreGames = true;
    } else if (command == "stopAnsweringMachineLight") {
        Vantor::callLuaGlobal(luaGlobal("stopAnsweringMachineLight"), m_answeringMachineLight);
    } else if (command == "turnOffVignetteSequencing") {
        // From here on onLeftDown treats clicks normally again instead of using them to skip the
        // vignette.
        m_vignetteSequencing = false;
    } else if (command == "Start credits") {
        DialogCredits::openOnCurrentScene();
    } else if (command == "click_button_changename") {
        if (!vignetteShown)
            openDialogFromTemplate("DIALOG_PLAYERSELECT");
    } else if (command == "click_button_settings") {
        if (!vignetteShown)
            openDialogFromTemplate("DIALOG_SETTINGS");
    } else if (command == "click_button_howtoplay") {
        if (!vignetteShown)
            openDialogFromTemplate("DIALOG_HELP");
    } else if (command == "click_button_quit") {
        if (!vignetteShown)
            nookery_shared::askQuitQuestion();
    } else if (command == "click_button_blitz") {
        if (!vignetteShown)
            goToBlitzMenu();
    } else if (command == "TurnOffPlaneFlyingIn") {
        // The flight in is over, so the first floating movement starts; later "floatPlane"
        // messages renew it.
        m_planeFlyingIn = false;
        Vantor::callLuaGlobal(luaGlobal("floatPlane"), this, m_airplane);
    } else if (command == "floatPlane") {
        // Floating goes on just as long as each message renews it, so it ends once the plane flies
        // off or the ground stops.
        if (m_airplane && !m_planeFlyingOff && !m_planeFlyingIn && isGroundScrolling())
            Vantor::callLuaGlobal(luaGlobal("floatPlane"), this, m_airplane);
    } else if (const auto message = std::find(kCloudMessages.begin(), kCloudMessages.end(), command);
               message != kCloudMessages.end()) {
        // The place in kCloudMessages is the cloud's number, so both must keep the same order:
        // "reinitializeNearCloudTwo" is at index 4 and gives the second near cloud.
        const Vantor::SmartPtr<Vantor::GameNode> node =
            cloud(static_cast<std::size_t>(message - kCloudMessages.begin()));
        // Once the ground stands still, clouds are no longer sent on a new round.
        if (node && isGroundScrolling())
            Vantor::callLuaGlobal(luaGlobal(command), this, node.get());
    } else if (command.compare(0, 17, "click_button_play") == 0) {
        // The prefix of 17 characters catches both "click_button_play" and its "_now" form.
        playSequence(command);
    } else if (command == "click_button_more") {
        openDialogFromTemplate("DIALOG_EXTRAS");
    } else if (command.compare(0, 19, "click_button_trophy") == 0) {
        if (!vignetteShown)
            trophySequence(command);
    }
}

// Takes the play command through up to three stages. A new player first sees the opening vignette;
// the next play command closes it and flies the airplane off; the "_now" command then opens the
// bonus round or the map. A player who has seen the vignette starts at the second stage.
void SceneSelection::playSequence(const std::string& command)
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    if (!m_vignetteSequencing)
        Vantor::callLuaGlobal(luaGlobal("fadeVignetteText"), this, currentTrip());
    // A player who has finished rounds has been on the road before: the
    // opening vignette counts as seen even when the flag never got set.
    const bool seenVignette = player && (player->seenOpeningVignette || player->countDoneRounds() > 0);
    if (player && !seenVignette) {
        showOpeningVignette(command);
        // Marked as seen at once, so that the same command sent by the close button passes this
        // branch and goes on.
        player->seenOpeningVignette = true;
        return;
    }
    if (isVignetteShown()) {
        disableInput();
        dismissVignette();
    }
    if (command == "click_button_play_now") {
        if (Vantor::gApplication && Vantor::gApplication->resourceManager())
            Vantor::gApplication->resourceManager()->unloadSection("blitz");
        // Input goes off before the scene is left, so a further click cannot start a second
        // change.
        disableInput();
        if (player)
            player->loadTripRounds();
        // A bonus round that is due goes before the map. If startBonusRound returns false, the way
        // falls through to the map.
        if (player && player->isBonusRoundDue()) {
            startExitChoreography();
            if (startBonusRound())
                return;
        }
        std::shared_ptr<Vantor::SceneManager> scenes = sceneManager();
        // When the map is already the current scene, a repeated command does not open it again.
        if (scenes && !dynamic_cast<SceneMap*>(scenes->currentScene()))
            goToTravelMap();
    } else if (command == "click_button_play" && seenVignette) {
        disableInput();
        // Keeps a late "floatPlane" message from moving the airplane while it flies off.
        m_planeFlyingOff = true;
        Vantor::callLuaGlobal(luaGlobal("flyMMPlaneOffScreen"), m_airplane);
        // The sound of the flight in may still be playing, so it is stopped before it starts again
        // for the flight out.
        if (m_planeSound) {
            m_planeSound->stop(false);
            m_planeSound->play(m_planeSound->volume(), m_planeSound->panning(), m_planeSound->pitch(), false);
        }
        startExitChoreography();
        // The scene does not change here; that waits for the delayed "_now" command.
        delayExit(command);
    }
}

// Leaves in two passes like playSequence: the click starts the exit movement, and the "_now"
// command creates the trophy room. Input is switched off in both.
void SceneSelection::trophySequence(const std::string& command)
{
    disableInput();
    if (command != "click_button_trophy_now") {
        startExitChoreography();
        delayExit(command);
        return;
    }
    if (Vantor::gApplication && Vantor::gApplication->resourceManager())
        Vantor::gApplication->resourceManager()->startLoading("scenetrophy");
    std::shared_ptr<Vantor::SceneManager> scenes = sceneManager();
    if (!scenes)
        return;
    // The cast gives an empty pointer when the template makes another kind of scene; the menu then
    // logs this and makes no change of scene.
    Vantor::SmartPtr<SceneTrophy> trophy = scenes->createScene("SCENE_TROPHY", "").cast<SceneTrophy>();
    if (!trophy) {
        Vantor::log("SceneSelection: the template \"SCENE_TROPHY\" makes no trophy room");
        return;
    }
    // Set before the room is handed over as the next scene, so that it is already known when the
    // room is shown.
    trophy->fromMainMenu = true;
    scenes->setTransition("TRANSITION_DEFAULT");
    scenes->setNextScene(trophy.get());
}

// Changes to the blitz menu at once, without the exit movement and second pass that play and
// trophy use.
void SceneSelection::goToBlitzMenu()
{
    const std::shared_ptr<Vantor::ResourceManager> resources =
        Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    // The map's section was preloaded by onShow and is not needed on this way.
    if (resources)
        resources->unloadSection("scenemap");
    disableInput();
    std::shared_ptr<Vantor::SceneManager> scenes = sceneManager();
    if (!scenes)
        return;
    Vantor::SmartPtr<Vantor::Scene> blitz = scenes->createScene("SCENE_BLITZ", "");
    if (resources) {
        resources->clearLoadProgress();
        resources->startLoading("blitz");
    }
    scenes->setTransition("TRANSITION_DEFAULT");
    scenes->setNextScene(blitz.get());
}

// Shows the vignette and its close button over the menu and starts the scripts that fade and
// advance it. The parts that are missing are skipped.
void SceneSelection::showOpeningVignette(const std::string& command)
{
    if (m_jetSound)
        m_jetSound->stop(false);
    if (m_vignette) {
        if (auto* picture = dynamic_cast<Vantor::Sprite*>(m_vignette.get()))
            picture->setAlpha(0.1f);
        m_vignette->setVisible(true);
    }
    if (m_closeVignetteButton) {
        // Clicking it repeats the command that opened the vignette.
        m_closeVignetteButton->setCommand(command);
        m_closeVignetteButton->setAlpha(0.0f);
        m_closeVignetteButton->setVisible(true);
        m_closeVignetteButton->setEnabled(true);
    }
    // The menu underneath must not react while the vignette is open; the close button is not in
    // that list and stays enabled.
    setMenuButtonsEnabled(false);
    // While this is set, onLeftDown uses a click to skip ahead; "turnOffVignetteSequencing" clears
    // it.
    m_vignetteSequencing = true;
    Vantor::callLuaGlobal(luaGlobal("fadeInVignette"), m_vignette, m_closeVignetteButton);
    Vantor::callLuaGlobal(luaGlobal("startVignetteSequence"), this, m_vignette, currentTrip(), m_closeVignetteButton);
    // The light becomes a child of the vignette, so that it belongs to the picture and moves with
    // it.
    m_answeringMachineLight = required("ANSWERINGMACHINE_LIGHT1");
    if (m_answeringMachineLight && m_vignette)
        m_answeringMachineLight->becomeChildOf(m_vignette.get());
    Vantor::callLuaGlobal(luaGlobal("blinkAnsweringMachineLight"), m_answeringMachineLight);
}

// Fades out the text, the picture, the close button and the light. The menu buttons stay disabled,
// because playSequence goes on to leave the menu.
void SceneSelection::dismissVignette()
{
    Vantor::callLuaGlobal(luaGlobal("fadeVignetteText"), this, currentTrip());
    setMenuButtonsEnabled(false);
    Vantor::callLuaGlobal(luaGlobal("fadeOut"), m_vignette);
    Vantor::callLuaGlobal(luaGlobal("fadeOut"), m_closeVignetteButton);
    Vantor::callLuaGlobal(luaGlobal("fadeOut"), m_answeringMachineLight);
}

// During the vignette sequence a click anywhere that reaches the scene skips ahead and is reported
// as handled, so the base class does not see it. At other times the base class handles it.
bool SceneSelection::onLeftDown(const Vantor::MouseMessageData& at)
{
    if (!m_vignetteSequencing)
        return SceneNookery6::onLeftDown(at);
    skipVignetteAhead(*this, m_vignette.get(), currentTrip(), m_closeVignetteButton.get());
    return true;
}

} // namespace nookery6
