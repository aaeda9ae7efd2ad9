/*
 * Runs the fades, sounds and input blocking that the game's dialogs share, and the close action at
 * the end. fadeIn and fadeOutAndClose each block input and put an alpha modifier into a new group
 * on the current scene; what must happen after the fade is chained to that modifier as a child.
 * m_fadeGroup remembers the latest group, so that a close can cancel a fade in that is still
 * running. Without a current scene both methods go to the end state at once.
 */
#include "games/nookery6/dialogs/DialogNookery6.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/media/Color.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierGuiMethod.h"
#include "engine/scenes/Scene.h"

namespace nookery6 {

namespace {

// The close action's step. It holds the closed dialog, so that an action
// aimed at the dialog itself still finds it after the scene has let it go;
// the action's own target is the one it had when the dialog began to close.
class CloseActionStep : public Vantor::Modifier {
public:
    CloseActionStep(DialogNookery6* dialog, Vantor::ToStringable* target, Vantor::iGuiMethod::Callback callback)
        : m_dialog(dialog), m_target(target), m_callback(callback)
    {
    }

    void update(int) override { finishOnUpdate(); }
    void finish() override
    {
        // The finished bit makes the action run at most once, even if finish is called again.
        if (hasFinishedBit())
            return;
        Vantor::Modifier::finish();
        // Moved into a local, so the step no longer holds the dialog, yet the dialog lives until
        // the callback has returned.
        Vantor::SmartPtr<DialogNookery6> dialog = std::move(m_dialog);
        m_callback(m_target.target(), dialog.get());
    }
    // A cancelled step gives up its hold on the dialog without running the action; otherwise it
    // would keep the dialog alive for as long as the step itself exists.
    void setCancelled(bool cancelled) override
    {
        Vantor::Modifier::setCancelled(cancelled);
        if (cancelled)
            m_dialog = nullptr;
    }

private:
    Vantor::SmartPtr<DialogNookery6> m_dialog;
    Vantor::iGuiMethod m_target;
    Vantor::iGuiMethod::Callback m_callback;
};

} // namespace

DialogNookery6::DialogNookery6() : Dialog(Vantor::applicationSceneManager()) {}

DialogNookery6::~DialogNookery6() = default;

void DialogNookery6::readProperties(const Vantor::PropertyNode* node)
{
    Dialog::readProperties(node);
    // A template without the key leaves the flag as it was, which is false unless something has
    // set it.
    if (node && node->hasProperty("dodarkenbackground"))
        doDarkenBackground = Vantor::propertyToBoolean(node->getPropertyPtr("dodarkenbackground"));
}

void DialogNookery6::onShow()
{
    if (playSounds)
        playDefaultSound("SOUND_DIALOG_SHOW");
    if (doDarkenBackground)
        darkenBackground();
}

void DialogNookery6::darkenBackground()
{
    setCoverColor(Vantor::Color(0.5f, 0.0f, 0.0f, 0.0f));
    setMovable(false);
}

void DialogNookery6::blockInput()
{
    if (selfInputActive)
        setSelfInputActive(false);
    childrenInputActive = false;
}

void DialogNookery6::enableInput()
{
    childrenInputActive = true;
    setSelfInputActive(true);
}

void DialogNookery6::enableInputCallback(Vantor::ToStringable* dialog, Vantor::ToStringable*)
{
    if (auto* self = dynamic_cast<DialogNookery6*>(dialog))
        self->enableInput();
}

std::shared_ptr<Vantor::Modifier> DialogNookery6::fadeIn()
{
    blockInput();
    // Set before the modifier's first update, so that the dialog is not drawn opaque for a moment.
    setAlpha(0.0f);
    std::shared_ptr<Vantor::ModifierGroup> group = Vantor::Scene::addCurrentSceneGroup("DialogNookery6.Show");
    m_fadeGroup = group;
    if (!group) {
        // Nothing would ever run the fade: show the dialog as it ends.
        Vantor::log("DialogNookery6 %s: no current scene, shown without a fade", name().c_str());
        setAlpha(1.0f);
        enableInput();
        return nullptr;
    }
    auto fade = Vantor::ModifierAlpha::create(this, 0.0f, 1.0f, dialogFadeTime());
    group->addChild(fade);
    std::shared_ptr<Vantor::Modifier> inputBack =
        Vantor::ModifierGuiMethod::create(this, &DialogNookery6::enableInputCallback);
    fade->addChild(inputBack);
    // The step that gives input back is returned, not the fade, so whatever a caller chains to it
    // runs after input is on again.
    return inputBack;
}

void DialogNookery6::fadeOutAndClose()
{
    blockInput();
    // Must come before m_fadeGroup is overwritten below, which would lose the old group. Left
    // running, a fade in would work against the fade out and switch input back on at its end.
    if (std::shared_ptr<Vantor::ModifierGroup> running = m_fadeGroup.lock())
        running->setCancelled(true);
    std::shared_ptr<Vantor::ModifierGroup> group = Vantor::Scene::addCurrentSceneGroup("DialogNookery6.Hide" + name());
    m_fadeGroup = group;
    if (playSounds)
        playDefaultSound("SOUND_DIALOG_HIDE");
    if (!group) {
        Vantor::log("DialogNookery6 %s: no current scene, closed without a fade", name().c_str());
        // Closing may release the last reference from outside, and the callback is still handed
        // this dialog afterwards.
        Vantor::SmartPtr<DialogNookery6> hold(this);
        close();
        if (callback)
            callback(target(), this);
        return;
    }
    auto fade = Vantor::ModifierAlpha::create(this, 1.0f, 0.0f, dialogFadeTime());
    group->addChild(fade);
    fade->addChild(Vantor::ModifierGuiMethod::create(this, &Vantor::Dialog::closeCommand));
    // A follower of the group itself, not a member: it runs once the fade
    // and the close have finished.
    if (callback)
        group->Vantor::Modifier::addChild(std::make_shared<CloseActionStep>(this, target(), callback));
}

void DialogNookery6::onCloseButton(Vantor::ToStringable* dialog, Vantor::ToStringable*)
{
    auto* self = dynamic_cast<DialogNookery6*>(dialog);
    if (!self)
        return;
    // Set before the fade starts, because fadeOutAndClose reads the target right away and passes
    // it to the close step.
    self->setTarget(self);
    self->fadeOutAndClose();
}

} // namespace nookery6
