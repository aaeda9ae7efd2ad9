#include "engine/scenes/Scene.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/media/Renderer.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scenes/SceneManager.h"

namespace Vantor {

std::shared_ptr<SceneManager> applicationSceneManager()
{
    return gApplication ? gApplication->sceneManager() : nullptr;
}

Scene::Scene(const std::shared_ptr<SceneManager>& owner) : m_components(new GameNode()), m_owner(owner)
{
    if (owner && owner->animationGroup()) {
        m_group = owner->animationGroup()->addPermanentGroup("Scene " + toShortString());
        m_group->setPaused(true);
    }
    setInputActive(false);
    setVisible(false);
    setSuspended(true);
}

Scene::~Scene()
{
    if (m_group)
        m_group->setCancelled(true);
}

void Scene::readProperties(const PropertyNode* node)
{
    Sprite::readProperties(node);
    if (node)
        m_sceneComponents = node->getVector("scenecomponents");
}

void Scene::setInputActive(bool on)
{
    setSelfInputActive(on);
    childrenInputActive = on;
}

void Scene::writeLua(LuaVar& table) const
{
    Sprite::writeLua(table);
    iInputListener::writeLua(table);
}

void Scene::readLua(const LuaVar& table)
{
    Sprite::readLua(table);
    iInputListener::readLua(table);
    LuaVar components = table.getAltField("sceneComponents");
    if (!components.isNil())
        luaTable().field("__sceneComponents").set(components);
}

void Scene::addComponent(const SmartPtr<GameNode>& component)
{
    if (component)
        component->becomeChildOf(m_components.get());
}

void Scene::callHook(const char* name)
{
    LuaTableRef hook = luaTable().field(name);
    if (hook.isFunction())
        hook.callMethod();
}

void Scene::initializeComponents()
{
    if (m_state != kNew)
        return;
    if (!m_components->parent())
        m_components->becomeChildOf(this);
    std::shared_ptr<ObjectFactory> factory = gApplication ? gApplication->objectFactory() : nullptr;
    if (factory) {
        LuaVar described = luaTable().field("__sceneComponents").get();
        if (described.isTable())
            for (const auto& entry : described)
                addComponent(factory->createFromLua(entry.value()));
        if (m_sceneComponents)
            for (const PropertyPtr& element : m_sceneComponents->elements())
                addComponent(factory->create(element));
    }
    callHook("onInitialize");
    onFirstShow();
    m_state = kHidden;
}

void Scene::show()
{
    initializeComponents();
    if (m_state != kHidden)
        return;
    setInputActive(false);
    callHook("onShow");
    onShowing();
    m_state = kShown;
}

void Scene::activate()
{
    show();
    if (m_state != kShown)
        return;
    setVisible(true);
    setSuspended(false);
    if (m_group)
        m_group->setPaused(false);
    setInputActive(true);
    callHook("onActivate");
    onActivated();
    m_state = kActive;
}

void Scene::deactivate()
{
    if (m_state != kActive)
        return;
    setInputActive(false);
    callHook("onDeactivate");
    onDeactivated();
    m_state = kShown;
}

void Scene::hide()
{
    deactivate();
    if (m_state != kShown)
        return;
    // A Direct3D-style renderer frees the textures it manages; the scene
    // shown next loads what it needs.
    if (gApplication && gApplication->renderer())
        gApplication->renderer()->evictResources();
    setVisible(false);
    setSuspended(true);
    if (m_group)
        m_group->setPaused(true);
    setInputActive(false);
    callHook("onHide");
    m_state = kHidden;
}

} // namespace Vantor
