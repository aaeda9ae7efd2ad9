// The round's named messages (from its scripts and dialogs) and its input
// hooks.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/input/KeyTable.h"
#include "engine/frame/input/KeyboardMessageData.h"
#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/Sprite.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/rounds/RoundScript.h"
#include "games/nookery6/rounds/SceneGame.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/PauseSound.h"
#include "games/nookery_shared/StreamMode.h"

namespace nookery6 {

namespace {

using nookery_shared::kLoopedStream;
constexpr int kGagLocation = 9;
constexpr int kPassportLocation = 15;
// The customer's number follows this text, as in "animateStarDone_3".
constexpr const char* kStarDone = "animateStarDone_";

// Matches the part anywhere in the text, not just at its start.
bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The number of a message of a numbered family: the rest of the text once
// every occurrence of the family's text is gone.
int numberOf(const std::string& command, const char* family)
{
    // For "animateStarDone_3" and the family "animateStarDone_", the rest is "3" and the result 3.
    Vantor::UTF8String rest(command);
    rest.replaceAll(family, "");
    return Vantor::stringToInt(rest.str());
}

} // namespace

// The tools get each message first, and one they accept goes no further. The round's own messages
// come next, and whatever is left goes to the base class. A new message must therefore not share a
// name with one the tools accept.
void SceneGame::handleMessage(const std::string& command, Vantor::GameNode* sender)
{
    // The hints' and tools' messages, tool tutorials included.
    if (tools.handleMessage(command))
        return;
    if (command == "END_ROUND_REPLAY") {
        replayRound();
    } else if (command == "Cow no long sucking") {
        // Frees the gag that onKeyDown started, so that the key can start it again.
        gagRunning = false;
    } else if (command == "closeAndUnpauseGame") {
        resumeRound();
    } else if (command == "END_ROUND_GOTOMAP") {
        exitToScene(0);
    } else if (command == "DO_ENDROUNDDIALOGAGAIN") {
        endRound();
    } else if (command == "END_ROUND_BLITZ") {
        endBlitzRound();
    } else if (command == "SHARE_BLITZ_ONLINE_CONTINUE") {
        answerShareQuestion(sender);
    } else if (command == "animatePictureFrameDone") {
        playActive = true;
    } else if (command == "animateFoundItemDone") {
        // Only a findable item can arrive; the message from any other sender, or from none, has no
        // effect.
        if (auto* item = dynamic_cast<FindableItem*>(sender))
            onFoundItemArrived(*item);
    } else if (contains(command, kStarDone)) {
        onStarDone(command);
    } else if (command == "TUTORIAL_PLAY") {
        startRound();
        // Cleared after startRound, so the player has control whatever state that call left the
        // flag in.
        inputPaused = false;
    } else if (command == "NEW_TROPHY_CLOSE") {
        resumeSounds();
        awardTrophy();
    } else {
        SceneGameBase::handleMessage(command, sender);
    }
}

void SceneGame::onStarDone(const std::string& command)
{
    // Only a served customer whose star is on its way counts, and once.
    const int n = numberOf(command, kStarDone);
    // The erase both tests the number and uses it up. If 2 and 4 are awaited, the first message
    // for 4 removes it and goes on, while a second one removes nothing and is ignored, so no
    // customer is counted twice.
    if (m_starsAwaited.erase(n) == 0) {
        Vantor::log("SceneGame: \"%s\" names no star awaited; ignored", command.c_str());
        return;
    }
    onCustomerServed(n);
    highlightStar(child("UIBAR_Star_" + std::to_string(n), true));
}

void SceneGame::resumeRound()
{
    resumeAfterPause(true);
    // Without a sound manager the music and stream calls are skipped, but the game is still
    // unmuted below.
    if (Vantor::SoundManager* sound = nookery_shared::roundSoundManager()) {
        sound->fadeMusicTo(1.0f);
        sound->playStream(nullptr, false, kLoopedStream);
    }
    nookery_shared::setGameMuted(false);
}

// Ctrl starts the gag at its one location and only while none is running. The flag takes the
// script call's result, so after a failed call the next key press tries again.
bool SceneGame::onKeyDown(const Vantor::KeyboardMessageData& key)
{
    // The script ends the gag with "Cow no long sucking"; without it the gag
    // never starts.
    if (key.keyCode == Vantor::kKeyCtrl && roundLocation() == kGagLocation && !gagRunning)
        gagRunning = callRoundScript("doCowSucking", static_cast<Vantor::GameNode*>(this));
    return false;
}

bool SceneGame::onMouseMove(const Vantor::MouseMessageData& at)
{
    // The base class handles the move before the tools get the position.
    SceneGameBase::onMouseMove(at);
    tools.onMouseMove(at.x, at.y);
    return false;
}

// At the passport's location a click also calls the script's fade-out, but only while both the
// passport and the stamps exist and are visible. The click goes on to the base class in either
// case.
bool SceneGame::onLeftDown(const Vantor::MouseMessageData& at)
{
    if (roundLocation() == kPassportLocation && stampPassport && stamps && stampPassport->isVisible()
        && stamps->isVisible())
        Vantor::callLuaGlobal(luaGlobal("fadeOutPassport"), static_cast<Vantor::GameNode*>(stampPassport.get()),
                              static_cast<Vantor::GameNode*>(stamps.get()));
    return SceneGameBase::onLeftDown(at);
}

void SceneGame::resetIdleDelay(bool shortDelay) { tools.hints.resetIdleDelay(shortDelay); }

void SceneGame::onIdle(int) { tools.hints.onIdle(); }

void SceneGame::updateBubbleHeat(nookery_shared::RequestBubble& bubble) { tools.updateBubbleHeat(bubble); }

} // namespace nookery6
