/*
 * Moves a screen through its states with steps that check the current state and call the step they
 * build on: activate() calls show(), which sets up the components once, and hide() calls
 * deactivate(). A step asked for in the wrong state does nothing. Each step stores the new state
 * last, so Lua hooks and subclass callbacks still see the old one. Input, visibility, ticking and
 * the scene's animation group are switched along the way, and the group is missing when there is
 * no owner to supply one.
 */
#include "engine/scenes/Scene.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/DataManager.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/media/Renderer.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scenes/SceneLua.h"
#include "engine/scenes/SceneManager.h"

namespace Vantor {

std::shared_ptr<SceneManager> applicationSceneManager()
{
    return gApplication ? gApplication->sceneManager() : nullptr;
}

Scene::Scene(const std::shared_ptr<SceneManager>& owner) : Dialog(owner)
{
    if (owner && owner->animationGroup()) {
        m_group = owner->animationGroup()->addPermanentGroup("Scene " + toShortString());
        m_group->setPaused(true);
    }
    modal = false;
    setInputActive(false);
    setAutoCenter(false);
    setVisible(false);
    setSuspended(true);
    bindSceneLuaMethods(*this);
}

Scene::~Scene()
{
    // The group was added to the owner's group, so letting go of this pointer alone would not stop
    // it.
    if (m_group)
        m_group->setCancelled(true);
    // Members are destroyed in reverse order, which would end m_group first; clearing the list
    // here releases the dialogs while the group pointer is still held.
    m_dialogs = {};
}

std::shared_ptr<SceneManager> Scene::sceneManager() const
{
    // Empty as well when the owner is some other kind of object.
    return std::dynamic_pointer_cast<SceneManager>(getOwner());
}

void Scene::setInputActive(bool on)
{
    setSelfInputActive(on);
    childrenInputActive = on;
}

void Scene::readLua(const LuaVar& table)
{
    Dialog::readLua(table);
    LuaVar components = table.getAltField("sceneComponents");
    // Stored in the scene's own Lua table, where initializeComponents() picks it up. A later table
    // without the key leaves the stored value alone.
    if (!components.isNil())
        luaTable().field("__sceneComponents").set(components);
}

namespace {

// A hook is optional: a missing field, or one that is not a function, is passed over.
void callHook(const LuaVar& table, const char* name)
{
    LuaTableRef hook = table.field(name);
    if (hook.isFunction())
        hook.callMethod();
}

} // namespace

void Scene::initializeComponents()
{
    if (m_state != kNew)
        return;
    attachContent();
    std::shared_ptr<ObjectFactory> factory = gApplication ? gApplication->objectFactory() : nullptr;
    // Components from Lua are added first, then those of the description, and both are in place
    // before "onInitialize" runs.
    LuaVar described = luaTable().field("__sceneComponents").get();
    if (factory && described.isTable())
        for (const LuaVar& value : described.values())
            addComponent(factory->createFromLua(value), true);
    if (description())
        if (std::shared_ptr<PropertyVector> components = description()->getVector("scenecomponents"))
            addComponents(true, *components);
    callHook(luaTable(), "onInitialize");
    onFirstShow();
    m_state = kHidden;
}

void Scene::show()
{
    initializeComponents();
    if (m_state != kHidden)
        return;
    // Input is off before the dialog shows itself, and is switched off once more afterwards.
    setInputActive(false);
    Dialog::show();
    // A shown scene takes no input until it is activated.
    setInputActive(false);
    m_state = kShown;
}

void Scene::activate()
{
    // Brings a new or hidden scene to kShown. An active scene passes through unchanged and stops
    // at the check below, so its hooks do not run twice.
    show();
    if (m_state != kShown)
        return;
    setVisible(true);
    setSuspended(false);
    if (m_group)
        m_group->setPaused(false);
    setInputActive(true);
    callHook(luaTable(), "onActivate");
    onActivated();
    m_state = kActive;
}

void Scene::deactivate()
{
    if (m_state != kActive)
        return;
    // Input stops before the hooks run. The scene stays visible and ticked, and its group is not
    // paused here; hide() does that.
    setInputActive(false);
    callHook(luaTable(), "onDeactivate");
    onDeactivated();
    m_state = kShown;
}

void Scene::hide()
{
    // An active scene drops to kShown here; a new or hidden one stays as it is and leaves at the
    // check.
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
    Dialog::hide();
    m_state = kHidden;
}

SmartPtr<Dialog> Scene::createDialog(const std::string& templateName)
{
    const std::shared_ptr<DataManager> data = gApplication ? gApplication->dataManager() : nullptr;
    SmartPtr<Dialog> dialog = data ? data->createDialog<Dialog>(templateName) : SmartPtr<Dialog>();
    if (!dialog)
        return {};
    dialog->setName(templateName);
    // The list keeps the dialog alive while it is not in the tree. Two dialogs of one template
    // share a name, and getDialog() then finds the one made first.
    m_dialogs.push_back(dialog);
    return dialog;
}

Dialog* Scene::getDialog(const std::string& name) const
{
    for (const SmartPtr<Dialog>& dialog : m_dialogs)
        if (dialog->name() == name)
            return dialog.get();
    return nullptr;
}

void Scene::openDialog(Dialog* dialog)
{
    // Opening by a name that getDialog() does not find ends here without effect.
    if (!dialog)
        return;
    dialog->becomeChildOf(this);
    dialog->show();
}

void Scene::removeDialog(Dialog* dialog)
{
    if (!dialog)
        return;
    // Erasing the list entry may drop the last other reference, so this one keeps the dialog alive
    // until the function ends. A dialog that is not in the list is still hidden and marked
    // obsolete.
    SmartPtr<Dialog> hold(dialog);
    dialog->hide();
    dialog->setObsolete(true);
    for (std::size_t i = 0; i < m_dialogs.size(); ++i) {
        if (m_dialogs[i].get() == dialog) {
            m_dialogs.erase(i);
            break;
        }
    }
}

std::shared_ptr<ModifierGroup> Scene::addAnimationGroup(Scene* scene, const std::string& name)
{
    if (!scene || !scene->animationGroup())
        return nullptr;
    return AnimTree::addGroup(scene->animationGroup(), name);
}

std::shared_ptr<ModifierGroup> Scene::addCurrentSceneGroup(const std::string& name)
{
    // Holding the manager keeps it alive while its current scene is used.
    const std::shared_ptr<SceneManager> scenes = applicationSceneManager();
    return addAnimationGroup(scenes ? scenes->currentScene() : nullptr, name);
}

} // namespace Vantor
