/*
 * Runs the credits dialog from opening to the way out. openOnCurrentScene makes it from its
 * template; showing it collects the numbered message nodes in m_messages and hands them to the
 * script, which does the moving. The same list serves to stop those scrolls when the closing
 * message comes, before the fade-out and, for a player who has finished the game, the change to
 * the menu scene.
 */
#include "games/nookery6/dialogs/DialogCredits.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/scene/GameNode.h"
#include "engine/scenes/Scene.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/NumberedNodes.h"

#include <cstdint>

namespace nookery6 {

bool DialogCredits::openOnCurrentScene()
{
    Vantor::Scene* scene = nookery_shared::currentScene();
    Vantor::SmartPtr<Vantor::Dialog> credits = scene ? scene->createDialog("DIALOG_CREDITS") : nullptr;
    if (!credits) {
        Vantor::log("DialogCredits: no scene or no template \"DIALOG_CREDITS\"; the credits stay closed");
        return false;
    }
    scene->openDialog(credits.get());
    return true;
}

void DialogCredits::onShow()
{
    DialogNookery6::onShow();
    startScrolling();
}

void DialogCredits::startScrolling()
{
    const auto& basics = Vantor::gApplication ? Vantor::gApplication->basicProperties() : nullptr;
    // Without an application or its properties the count is 0, which ends below in a log line and
    // no scrolling.
    const int count = basics ? basics->integerEntry("NUMBER_CREDITS") : 0;
    // The messages there are scroll; a count or a node the data lacks is
    // logged rather than followed. One walk of the dialog finds them, so
    // that a count far beyond its nodes costs no more than the nodes.
    const nookery_shared::NumberedNodes messages(*this, "MESSAGE");
    int found = 0;
    for (int64_t index : messages.numbersBelow(count))
        if (Vantor::GameNode* message = messages.find(index)) {
            m_messages.emplace_back(message);
            ++found;
        }
    // With a count of 10 and 8 nodes found, the log reports 2 missing of "MESSAGE0" to "MESSAGE9";
    // the 8 still scroll.
    if (count > 0 && found < count)
        Vantor::log("DialogCredits: \"NUMBER_CREDITS\" is %d but %d of \"MESSAGE0\" to \"MESSAGE%d\" are missing", count,
                    count - found, count - 1);
    if (m_messages.empty()) {
        Vantor::log("DialogCredits: no credit messages (\"NUMBER_CREDITS\" %d); nothing scrolls", count);
        return;
    }
    const Vantor::GameNode& last = *m_messages.back();
    const Vantor::BoundsRect bounds = last.localBounds();
    const float height = bounds.isEmpty() ? 0.0f : bounds.bottom - bounds.top;
    // The messages all move by the same distance, so their spacing holds. With the last at y 2000
    // and 40 high it is 2000 + 40 - 315 = 1725: that message stops at 275, its bottom at 315.
    // Empty bounds count as height 0.
    const float distance = last.y() + height - kScrollEndY;
    for (const Vantor::SmartPtr<Vantor::GameNode>& message : m_messages)
        Vantor::callLuaGlobal(luaGlobal("scrollCredits"), message.get(), message->x(), message->y(),
                              message->y() - distance, scrollTime);
}

void DialogCredits::onHide()
{
    if (std::shared_ptr<Vantor::SoundManager> sounds = gameSoundManager()) {
        sounds->setMuted(false);
        sounds->applyVolumes();
    }
}

void DialogCredits::handleMessage(const std::string& message, Vantor::GameNode*)
{
    if (message != "GO_TO_MAINMENU")
        return;
    for (const Vantor::SmartPtr<Vantor::GameNode>& node : m_messages)
        Vantor::callLuaGlobal(luaGlobal("stopScrolling"), node.get());
    fadeOutAndClose();
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    std::shared_ptr<Vantor::SceneManager> scenes = Vantor::applicationSceneManager();
    // The dialog is already closing here, so a missing player or an unfinished game just leaves
    // the scene as it is.
    if (!player || !player->completedEntireGame || !scenes)
        return;
    // The new menu itself, whatever else still bears its name.
    Vantor::SmartPtr<Vantor::Scene> menu = scenes->createScene("SCENE_SELECTION", "");
    if (!menu) {
        Vantor::log("DialogCredits: no main menu scene \"SCENE_SELECTION\"");
        return;
    }
    scenes->setNextScene(menu.get());
}

} // namespace nookery6
