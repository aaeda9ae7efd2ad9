/*
 * Holds the splash for the time read from the scene's properties, then calls the Lua function
 * "onSplashDone", doing so once however often the scene is activated.
 */
#include "games/nookery5/screens/SceneSplash.h"

#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "games/nookery5/app/Nookery5Main.h"
#include "games/nookery5/engine/Lua.h"

namespace nookery5 {

void SceneSplash::readProperties(const Vantor::PropertyNode* node)
{
    Scene::readProperties(node);
    if (node && node->hasProperty("time"))
        m_time = Vantor::propertyToInteger(node->getPropertyPtr("time"));
}

void SceneSplash::onActivated()
{
    // Without an animation group m_started stays false, so a later activation can still start the
    // delay.
    if (m_started || !animationGroup())
        return;
    m_started = true;
    auto delay = Vantor::ModifierDelay::create(m_time);
    delay->addChild(Vantor::createMethodModifier(this, &SceneSplash::splashDone));
    animationGroup()->addChild(delay);
}

void SceneSplash::splashDone()
{
    Nookery5Main* app = application();
    if (app && app->lua())
        app->lua()->callFunction0("onSplashDone");
}

} // namespace nookery5
