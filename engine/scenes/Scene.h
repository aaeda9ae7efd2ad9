#pragma once
#include "engine/frame/core/VtVector.h"
#include "engine/gui/Dialog.h"

#include <memory>
#include <string>

namespace Vantor {

class ModifierGroup;
class SceneManager;

// The application's scene manager, when there is one.
std::shared_ptr<SceneManager> applicationSceneManager();

// One screen of a game (a title, a menu, a round, a transition): a dialog
// that the scene manager shows one at a time. A scene moves through four
// states and tells its Lua table and its subclass about each move:
//   new -> (first show: components, "onInitialize", onFirstShow) -> hidden
//   hidden -> show ("onShow") -> shown -> activate ("onActivate") -> active
//   active -> deactivate ("onDeactivate") -> shown -> hide ("onHide") -> hidden
// A new or hidden scene is invisible and suspended, so it is neither drawn
// nor ticked, and its own animation group is paused; only an active scene
// takes input. It keeps the dialogs it creates and opens. Main thread only.
class Scene : public Dialog {
public:
    enum State { kNew = 0, kHidden = 1, kShown = 2, kActive = 3 };

    class _Factory : public NodeFactory<Scene> {};

    // The owner is the scene manager that switches to and from the scene;
    // transitions hand it their scene entered. The scene's animation group
    // joins the owner's; without an owner the scene has none.
    explicit Scene(const std::shared_ptr<SceneManager>& owner = applicationSceneManager());
    ~Scene() override;

    // The dialog's keys and "sceneComponents", kept for the first show.
    void readLua(const LuaVar& table) override;
    // A screen is the background of what it holds, not a panel.
    void reportDrawn(platform::FrameReport&, const Graphics&) const override {}

    // Shows a new or hidden scene (a shown or active one stays as it is).
    void show() override;
    // Shows, then makes a shown scene visible, ticked and listening.
    void activate();
    void deactivate();
    // Deactivates, then makes a shown scene invisible and suspended.
    void hide() override;

    // Asked when the player closes the game window: true keeps the game
    // running.
    virtual bool onCloseRequest() { return false; }
    virtual void onFirstShow() {}
    virtual void onActivated() {}
    virtual void onDeactivated() {}

    // A dialog of the data manager's dialog templates, named after the
    // template and kept in the scene's list; not yet in the tree. Null when
    // the template makes no dialog.
    SmartPtr<Dialog> createDialog(const std::string& templateName);
    // The first dialog of the list with that node name; null when none.
    Dialog* getDialog(const std::string& name) const;
    // Links the dialog as the scene's last child (in front) and shows it.
    void openDialog(Dialog* dialog);
    void openDialog(const std::string& name) { openDialog(getDialog(name)); }
    // Hides the dialog, marks it obsolete and drops it from the list.
    void removeDialog(Dialog* dialog);
    const VtVector<SmartPtr<Dialog>>& dialogs() const { return m_dialogs; }

    State state() const { return m_state; }
    // The scene manager that owns the scene; empty when it has gone.
    std::shared_ptr<SceneManager> sceneManager() const;
    // The modifiers that belong to the scene: they run only while it is
    // active.
    const std::shared_ptr<ModifierGroup>& animationGroup() const { return m_group; }
    // A new named group under the scene's animation group, cancelled with
    // the scene; empty without a scene.
    static std::shared_ptr<ModifierGroup> addAnimationGroup(Scene* scene, const std::string& name);
    // The same under the scene manager's current scene.
    static std::shared_ptr<ModifierGroup> addCurrentSceneGroup(const std::string& name);

protected:
    // Off: the scene forgets pressed buttons and neither it nor its
    // children receive input.
    void setInputActive(bool on);

private:
    void initializeComponents();

    State m_state = kNew;
    VtVector<SmartPtr<Dialog>> m_dialogs;
    std::shared_ptr<ModifierGroup> m_group;
};

} // namespace Vantor
