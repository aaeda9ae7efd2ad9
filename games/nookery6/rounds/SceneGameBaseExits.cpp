// The messages every round knows, the ways out of a round and the
// proximity tool's start and end.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/input/CheatManager.h"
#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/SoundNode.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/dialogs/DialogCredits.h"
#include "games/nookery6/rounds/ItemState.h"
#include "games/nookery6/rounds/ProximitySensor.h"
#include "games/nookery6/rounds/SceneGameBase.h"
#include "games/nookery6/screens/LocationNames.h"
#include "games/nookery6/screens/SceneBlitzTimes.h"
#include "games/nookery6/screens/SceneChanges.h"
#include "games/nookery6/screens/SceneMap.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/DialogSupport.h"
#include "games/nookery_shared/PauseSound.h"

#include <array>
#include <cmath>

namespace nookery6 {

namespace {

// The screen of an exit target; a target without one switches nothing.
struct ExitTarget {
    // The number that exitToScene is called with; handleMessage passes 0, 1 or 2. kBestTimesExit
    // has no row here because its scene is created and filled in before it is shown.
    int target;
    const char* section;
    const char* sceneTemplate;
};

constexpr std::array<ExitTarget, 3> kExits{{
    {0, "scenemap", "SCENE_MAP"},
    {1, "sceneselection", "SCENE_SELECTION"},
    {2, "blitz", "SCENE_BLITZ"},
}};

// A proximity cursor's placement by its theme: frame and rotation when
// set (frame -1, rotation 0: kept), then its anchor.
struct CursorPlacement {
    const char* name;
    int frame;
    float rotation;
    bool topLeft;
    float anchorX;
    float anchorY;
};

// Searched by the cursor name that startProximityTool reads from the game texts. A name without a
// row leaves the new sensor's frame, rotation and anchor as they are. The two anchor numbers count
// only where topLeft is false.
constexpr std::array<CursorPlacement, 9> kCursorPlacements{{
    {"CURSOR_PLATYPUS", 0, 0.0f, false, 17.0f, -20.0f},
    {"CURSOR_KOI", 0, 0.0f, false, 30.0f, -25.0f},
    {"CURSOR_MACAW", 0, 0.4f, false, -20.0f, 51.0f},
    {"CURSOR_CORKSCREW", -1, 0.0f, false, 20.0f, -20.0f},
    {"CURSOR_PANFLUTE", -1, 0.0f, false, 8.0f, -20.0f},
    {"CURSOR_DRAGON", -1, 0.0f, false, 42.0f, -19.0f},
    {"CURSOR_LANTERN", -1, 0.0f, true, 0.0f, 0.0f},
    {"CURSOR_POCKETWATCH", -1, 0.0f, true, 0.0f, 0.0f},
    {"CURSOR_RADAR", -1, 0.0f, true, 0.0f, 0.0f},
}};

// The exits and the location-1 script go through the game's scripts.
void callScript(const char* function, Vantor::Scene* scene) { Vantor::callLuaGlobal(luaGlobal(function), scene); }

} // namespace

// The match is exact, case included: "spinner" gives 7 and asks for a needle, while any other
// unlisted word ends as -1 without one. The caller writes the number to both the item and the
// sensor.
ProximityKind proximityKind(const std::string& typeWord)
{
    if (typeWord == "spinner")
        return {7, true};
    if (typeWord == "animator")
        return {8, false};
    if (typeWord == "pointer")
        return {6, false};
    return {-1, false};
}

// Commands are compared by their full text, and whatever is not listed goes on to SceneNookery6,
// so a new message needs its branch before the final else.
void SceneGameBase::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    if (command == "MENU") {
        menuRequested = true;
        std::shared_ptr<Nookery6Player> player = currentNookery6Player();
        // Only location 1 has this script to stop. Without a player the call is skipped, but the
        // menu request above still stands.
        if (player && player->currentContainer == 1)
            callScript("killTheMouse", this);
        if (clockSound)
            clockSound->stop(false);
    } else if (command == "Start credits") {
        DialogCredits::openOnCurrentScene();
    } else if (command == "DelayStamperSound") {
        playRoundSound("SFX_STAMPING");
    } else if (command == "StartBonusMode") {
        startBonusRound();
    } else if (command == "MENU_EXIT_TO_MAP") {
        exitToScene(0);
    } else if (command == "MENU_EXIT_TO_MAINMENU") {
        exitToScene(1);
    } else if (command == "MENU_EXIT_TO_BLITZMENU") {
        exitToScene(2);
    } else {
        SceneNookery6::handleMessage(command, sender);
    }
}

// Switches the screen first and then unloads the sections of the round being left. A target below
// 0 or above kBestTimesExit does neither.
void SceneGameBase::exitToScene(int target)
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    // Going to the map ends a replay; the other targets leave the flag as it was.
    if (target == 0 && player)
        player->replayingRound = false;
    for (const ExitTarget& exit : kExits)
        if (exit.target == target)
            gotoSceneWithDefaultTransition(exit.section, exit.sceneTemplate);
    if (target == kBestTimesExit) {
        // The prepared screen itself is the one shown: no second one is made.
        std::shared_ptr<Vantor::SceneManager> scenes = sceneManager();
        Vantor::SmartPtr<Vantor::Scene> made = scenes ? scenes->createScene("SCENE_BLITZ_TIMES", "") : nullptr;
        // The fields are filled in before the scene is shown. A scene of another type is still
        // shown, just without them.
        if (auto* times = dynamic_cast<SceneBlitzTimes*>(made.get())) {
            times->newBestTime = true;
            times->newBestLocation = player ? player->currentContainer : 0;
        }
        if (made)
            gotoSceneWithDefaultTransition("blitz", *made);
    }
    if (target < 0 || target > kBestTimesExit)
        return;
    // The round's own sections go: "scenegame_" + its name and its extras,
    // the bonus round's "section_bonus".
    const auto& resources = Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    if (!resources)
        return;
    // Both must hold: bonus mode and a name that starts with "SCENE_BONUS_" (rfind from position 0
    // tests the prefix only). Otherwise the sections named after the scene are unloaded below.
    if (mode == kBonusMode && name().rfind("SCENE_BONUS_", 0) == 0) {
        resources->unloadSection("section_bonus");
        return;
    }
    resources->unloadSection("scenegame_" + name());
    // The extras are optional, so they are unloaded only if the section exists.
    if (resources->hasSection("scenegame_" + name() + "_ani"))
        resources->unloadSection("scenegame_" + name() + "_ani");
}

void SceneGameBase::replayRound()
{
    // The cheats tied to this scene go first, before the next round takes its place, and they go
    // even when there is no player to replay for.
    if (Vantor::gApplication && Vantor::gApplication->cheatManager())
        Vantor::gApplication->cheatManager()->removeCheatsFor(this);
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    if (!player)
        return;
    // Set before the round is started, so that the start already finds the player marked as
    // replaying.
    player->replayingRound = true;
    SceneMap::startLocationRound(player->currentContainer, this, true);
}

// Asks for the scene change, then starts loading the dialog section of the coming trip. Nothing is
// loaded ahead at the last trip or once the rounds done reach kAllRounds.
void SceneGameBase::goToVignette()
{
    gotoSceneWithDefaultTransition("scenevignette", "SCENE_VIGNETTE");
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    if (!player || player->currentTrip == Nookery6Player::kTrips
        || player->countDoneRounds() >= Nookery6Player::kAllRounds)
        return;
    // Section names count one higher than currentTrip: a currentTrip of 2 loads
    // "scenevignetteDialog_Trip3".
    if (const auto& resources = Vantor::gApplication->resourceManager())
        resources->startLoading("scenevignetteDialog_Trip" + std::to_string(player->currentTrip + 1));
}

// Builds the sensor from texts keyed by the location number. Location 3 reads "PS_3" for the
// cursor and "TYPE_3" for the type, and "PS_3a" for the needle if that type is "spinner". Without
// a player the number is 0.
void SceneGameBase::startProximityTool(FindableItem& item, const Vantor::MouseMessageData& at)
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    const int n = player ? player->currentContainer : 0;
    const std::string cursorName = Vantor::gameText("PS_" + std::to_string(n));
    const ProximityKind kind = proximityKind(Vantor::gameText("TYPE_" + std::to_string(n)));
    const std::string needle = kind.hasNeedle ? Vantor::gameText("PS_" + std::to_string(n) + "a") : std::string();
    setItemType(item, kind.kind);
    const auto& resources = Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    proximitySensor = new ProximitySensor(at.x, at.y, cursorName, needle, kind.kind,
                                          resources ? resources->getImage("scenegame", cursorName) : nullptr);
    // Hidden while its frame, anchor and parent are still being set.
    proximitySensor->setVisible(false);
    for (const CursorPlacement& placement : kCursorPlacements) {
        if (cursorName != placement.name)
            continue;
        // Frame 0 is a real choice, so -1 marks "keep"; for the rotation, 0 itself means keep.
        if (placement.frame >= 0)
            proximitySensor->setFrame(placement.frame);
        if (placement.rotation != 0.0f)
            proximitySensor->setRotation(placement.rotation);
        if (placement.topLeft) {
            proximitySensor->setAnchorPoint(Vantor::AnchorPoint::kTopLeft);
        } else {
            proximitySensor->setAnchorPoint(Vantor::AnchorPoint({placement.anchorX, placement.anchorY}));
        }
    }
    // Placed just behind the bar under the same parent, so the bar is drawn over the cursor.
    // Without the bar or its parent the sensor gets no parent here.
    if (Vantor::GameNode* bar = required("UIBAR"); bar && bar->parent()) {
        proximitySensor->becomeChildOf(bar->parent());
        proximitySensor->moveBehind(bar);
    }
    proximitySensor->reset();
    proximitySensor->kind = kind.kind;
    proximitySensor->round = this;
    // The goal is the item's centre: an item at x 100 with a width of 40 gives 120. This comes
    // last, after the reset and once kind and round are set.
    proximitySensor->activate(item.x() + item.width() / 2.0f, item.y() + item.height() / 2.0f, n);
}

// Does nothing without a sensor, so it may be called twice.
void SceneGameBase::endProximityTool()
{
    if (!proximitySensor)
        return;
    proximitySensor->reset();
    // Hidden before the member is cleared, since nothing here detaches the node from the bar's
    // parent.
    proximitySensor->setVisible(false);
    proximitySensor = nullptr;
}

} // namespace nookery6
