/*
 * Waits for the loader if asked to, then in a single update takes the picture, starts its fade and
 * swaps the scenes. The snapshot sprite doubles as the mark that this has happened, so later
 * updates only run the base class.
 */
#include "games/nookery5/engine/SceneTransitionAlpha.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/Graphics.h"
#include "engine/media/Image.h"
#include "engine/media/Renderer.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierMethod.h"
#include "engine/scene/TaskRender.h"

namespace Vantor {

void SceneTransitionAlpha::readProperties(const PropertyNode* node)
{
    SceneTransition::readProperties(node);
    if (node && node->hasProperty("time"))
        m_time = propertyToInteger(node->getPropertyPtr("time"));
}

bool SceneTransitionAlpha::loaderStillBusy() const
{
    const std::shared_ptr<ResourceManager> resources = gApplication ? gApplication->resourceManager() : nullptr;
    return waitsForLoader() && resources && resources->isRunning() && !resources->isLoadingDone();
}

std::shared_ptr<Image> SceneTransitionAlpha::pictureOfSceneLeft() const
{
    const std::shared_ptr<Renderer> renderer = gApplication ? gApplication->renderer() : nullptr;
    const SmartPtr<Scene> left = sceneLeft();
    const Point_t<float> size = screenSize();
    // A side below 1 would be cut to 0 by the conversion to int.
    if (!renderer || !left || size.x < 1 || size.y < 1)
        return {};
    std::shared_ptr<Image> picture =
        renderer->createRenderImage("Transition snapshot", static_cast<int>(size.x), static_cast<int>(size.y), true);
    const std::shared_ptr<Graphics> graphics = picture ? picture->createGraphics() : nullptr;
    // Without a begun frame nothing is drawn, and the caller gets no picture.
    if (!graphics || !graphics->beginFrame())
        return {};
    TaskRender::drawNode(*left, *graphics);
    graphics->endFrame();
    return picture;
}

void SceneTransitionAlpha::update(int milliseconds)
{
    SceneTransition::update(milliseconds);
    if (m_snapshot || loaderStillBusy())
        return;
    // Made even when no picture can be taken: the sprite still carries the fade, and the fade
    // carries the call to finish that ends the transition.
    m_snapshot = SmartPtr<Sprite>(new Sprite());
    m_snapshot->setName("TransitionSnapshot");
    if (std::shared_ptr<Image> picture = pictureOfSceneLeft())
        m_snapshot->setImage(picture);
    m_snapshot->becomeChildOf(this);
    auto fade = ModifierAlpha::create(m_snapshot.get(), 1.0f, 0.0f, m_time);
    fade->addChild(createMethodModifier<SceneTransition>(this, &SceneTransition::finish));
    animate(fade);
    // Comes after the picture is taken, which needs the scene being left still in its place.
    swapScenes();
    if (SmartPtr<Scene> entered = sceneEntered())
        entered->setVisible(true);
}

} // namespace Vantor
