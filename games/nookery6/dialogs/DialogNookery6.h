#pragma once
#include "engine/gui/Dialog.h"
#include "engine/scene/iGuiMethod.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery_shared/DialogSupport.h"

#include <memory>
#include <string>

namespace Vantor {
class Modifier;
class ModifierGroup;
} // namespace Vantor

namespace nookery6 {

// The base of every dialog of the game: a sound when it shows and when it
// goes, an optional darkening of everything behind it, an alpha fade in
// (for the subclasses that ask for it) and out, with input blocked while
// either runs, and a close action (the iGuiMethod base) that runs once the
// dialog has faded out and been closed. Made only from property data.
class DialogNookery6 : public Vantor::Dialog, public Vantor::iGuiMethod {
public:
    class _Factory : public Vantor::NodeFactory<DialogNookery6> {};

    // Game dialogs belong to the application's scene manager.
    DialogNookery6();
    ~DialogNookery6() override;

    // The dialog's keys, then "dodarkenbackground" when present.
    void readProperties(const Vantor::PropertyNode* node) override;
    // Game dialogs are made from property data only.
    void readLua(const Vantor::LuaVar&) override {}
    // The show sound, then the darkening when asked for.
    void onShow() override;

    // A half-transparent black cover behind the dialog, which can then no
    // longer be dragged.
    void darkenBackground();
    // From alpha 0 to 1 over "DIALOG_FADE_TIME" ms; input returns at the end.
    // The step that gives input back, to which later steps can be chained;
    // null when the dialog was shown at once (no current scene).
    std::shared_ptr<Vantor::Modifier> fadeIn();
    // Blocks input for good, stops a running show fade, fades from 1 to 0,
    // closes the dialog and then runs the close action. The one way in
    // which a game dialog closes itself.
    void fadeOutAndClose();
    // The command callback of "close" buttons: the dialog becomes the close
    // action's target and fades out.
    static void onCloseButton(Vantor::ToStringable* dialog, Vantor::ToStringable* sender);

    bool playSounds = true;
    bool doDarkenBackground = false;

protected:
    // Sets the children's and then the dialog's own input flag.
    void enableInput();
    void blockInput();
    // The named child, logged by name when the template lacks it.
    Vantor::GameNode* requiredChild(const std::string& name) const
    {
        return nookery_shared::templateChild(*this, name);
    }
    template <class T>
    T* requiredChildAs(const std::string& name) const
    {
        return nookery_shared::templateChildAs<T>(*this, name);
    }

private:
    static void enableInputCallback(Vantor::ToStringable* dialog, Vantor::ToStringable* sender);

    // The last show or hide fade. Held weakly: the scene's animations own
    // it, and the close action that follows it holds this dialog.
    std::weak_ptr<Vantor::ModifierGroup> m_fadeGroup;
};

using nookery_shared::dialogFadeTime;
using nookery_shared::memberCallback;
using nookery_shared::playDefaultSound;

} // namespace nookery6
