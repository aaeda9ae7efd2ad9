/*
 * Common ground of the transitions: it remembers the two scenes of a switch, reads the "wait"
 * setting and offers the steps a derived class combines. The manager calls setScenes before it
 * shows the transition; the derived class later calls swapScenes and, at its end, finish, which
 * hands control back to the manager.
 */
#include "engine/scenes/SceneTransition.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/input/GameWindow.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scenes/SceneManager.h"

namespace Vantor {

SceneTransition::SceneTransition()
{
    setName("TransitionScene");
    if (animationGroup())
        animationGroup()->setName("TransitionScene");
}

void SceneTransition::readProperties(const PropertyNode* node)
{
    Scene::readProperties(node);
    if (const AbstractProperty* item = node ? node->getPropertyPtr("wait") : nullptr) {
        std::string text = propertyToString(item);
        // Without the property the default, true, stays. Empty text and "false" turn waiting off;
        // any other text, even "0", turns it on.
        m_wait = !text.empty() && text != "false";
    }
}

void SceneTransition::readLua(const LuaVar& table)
{
    Scene::readLua(table);
    table.readField("wait", m_wait);
}

void SceneTransition::onShow()
{
    if (SmartPtr<Scene> left = sceneLeft())
        left->setSelfInputActive(false);
}

void SceneTransition::setScenes(Scene* left, Scene* entered)
{
    // Weak references, so a transition does not keep a removed scene alive.
    m_sceneLeft = WeakPtr<Scene>(left);
    m_sceneEntered = WeakPtr<Scene>(entered);
}

void SceneTransition::swapScenes()
{
    if (SmartPtr<Scene> left = sceneLeft())
        left->hide();
    if (SmartPtr<Scene> entered = sceneEntered())
        entered->show();
}

void SceneTransition::finish()
{
    std::shared_ptr<SceneManager> manager = sceneManager();
    SmartPtr<Scene> entered = sceneEntered();
    if (manager && entered)
        manager->setNextScene(entered.get());
}

bool SceneTransition::loaderBusy() const
{
    if (!m_wait || !gApplication || !gApplication->resourceManager())
        return false;
    return !gApplication->resourceManager()->isLoadingDone();
}

void SceneTransition::animate(const std::shared_ptr<Modifier>& modifier)
{
    // The manager cancels this group when the transition finishes, which reaches modifiers added
    // here but not those in the application's tree.
    if (animationGroup())
        animationGroup()->addChild(modifier);
    else if (gApplication && gApplication->animTree())
        gApplication->animTree()->addChild(modifier);
}

Point_t<float> SceneTransition::screenSize()
{
    if (!gApplication || !gApplication->gameWindow())
        return {0, 0};
    const GameWindow& window = *gApplication->gameWindow();
    return {static_cast<float>(window.width), static_cast<float>(window.height)};
}

} // namespace Vantor
