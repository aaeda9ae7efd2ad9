#include "engine/scenes/SceneTransitionFadeBlack.h"

#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierMethod.h"
#include "platform/system/Clock.h"

namespace Vantor {

SceneTransitionFadeBlack::SceneTransitionFadeBlack()
{
    Point_t<float> size = screenSize();
    setSize(size.x, size.y);
    setDrawKind(kDrawColor);
    Color black;
    black.setRGB(0);
    setColorRGB(black);
    setAlpha(0);
}

void SceneTransitionFadeBlack::readProperties(const PropertyNode* node)
{
    SceneTransition::readProperties(node);
    if (node && node->hasProperty("time"))
        m_time = propertyToInteger(node->getPropertyPtr("time"));
}

void SceneTransitionFadeBlack::readLua(const LuaVar& table)
{
    SceneTransition::readLua(table);
    table.readField("time", m_time);
}

void SceneTransitionFadeBlack::onActivated()
{
    auto toBlack = ModifierAlpha::create(this, color().alpha(), 1.0f, m_time);
    toBlack->addChild(createMethodModifier(this, &SceneTransitionFadeBlack::setPhase, int(kBlack)));
    animate(toBlack);
    if (SmartPtr<Scene> left = sceneLeft())
        left->setVisible(true);
}

bool SceneTransitionFadeBlack::waitForLoader()
{
    // The loader runs on its own thread: give it a little time, but never
    // hold the frame longer than kLoaderWaitMs, and go on as soon as it is
    // done.
    for (int waited = 0; loaderBusy(); ++waited) {
        if (waited == kLoaderWaitMs)
            return true;
        platform::sleepMs(1);
    }
    return false;
}

void SceneTransitionFadeBlack::update(int)
{
    SmartPtr<Scene> left = sceneLeft();
    if (m_phase == kFadingToBlack && left)
        left->setVisible(true);
    if (m_phase != kBlack || waitForLoader())
        return;
    m_phase = kFadingBack;
    swapScenes();
    auto back = ModifierAlpha::create(this, 1.0f, 0.0f, m_time);
    back->addChild(createMethodModifier<SceneTransition>(this, &SceneTransition::finish));
    animate(back);
    if (left)
        left->setVisible(false);
    if (SmartPtr<Scene> entered = sceneEntered())
        entered->setVisible(true);
}

} // namespace Vantor
