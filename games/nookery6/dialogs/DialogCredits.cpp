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

#include <cstdint>
#include <map>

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

namespace {

// The number n when `name` is "MESSAGE" + n written as the counting loop
// writes it (decimal, no sign, no leading zero); -1 otherwise.
int64_t messageIndex(const std::string& name)
{
    static const std::string prefix = "MESSAGE";
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 10 || name.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const std::string digits = name.substr(prefix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos || (digits.size() > 1 && digits[0] == '0'))
        return -1;
    return std::stoll(digits);
}

// The first node of each "MESSAGE" + n below `parent`, n below `count`, in
// the order that a by-name search of the whole subtree meets them.
void collectMessages(const Vantor::GameNode& parent, int count, std::map<int, Vantor::GameNode*>& found)
{
    for (Vantor::GameNode* node = parent.firstChild(); node; node = node->nextSibling()) {
        if (node->isObsolete())
            continue;
        const int64_t index = messageIndex(node->name());
        if (index >= 0 && index < count)
            found.emplace(static_cast<int>(index), node);
        collectMessages(*node, count, found);
    }
}

} // namespace

void DialogCredits::startScrolling()
{
    const auto& basics = Vantor::gApplication ? Vantor::gApplication->basicProperties() : nullptr;
    const int count = basics ? basics->integerEntry("NUMBER_CREDITS") : 0;
    // The messages there are scroll; a count or a node the data lacks is
    // logged rather than followed. One walk of the dialog finds them, so
    // that a count far beyond its nodes costs no more than the nodes.
    std::map<int, Vantor::GameNode*> found;
    collectMessages(*this, count, found);
    for (const auto& [index, message] : found)
        m_messages.emplace_back(message);
    if (count > 0 && static_cast<int64_t>(found.size()) < count)
        Vantor::log("DialogCredits: \"NUMBER_CREDITS\" is %d but %d of \"MESSAGE0\" to \"MESSAGE%d\" are missing", count,
                    count - static_cast<int>(found.size()), count - 1);
    if (m_messages.empty()) {
        Vantor::log("DialogCredits: no credit messages (\"NUMBER_CREDITS\" %d); nothing scrolls", count);
        return;
    }
    const Vantor::GameNode& last = *m_messages.back();
    const Vantor::BoundsRect bounds = last.localBounds();
    const float height = bounds.isEmpty() ? 0.0f : bounds.bottom - bounds.top;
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
