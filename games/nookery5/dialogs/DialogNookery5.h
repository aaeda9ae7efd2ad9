#pragma once
#include "engine/gui/Dialog.h"
#include "engine/scene/Modifier.h"
#include "engine/scene/iGuiMethod.h"
#include "engine/scenes/SceneManager.h"

#include <memory>

namespace nookery5 {

// The base of every dialog of the game: an optional darkened backdrop, a
// fade in and a fade out over "DIALOG_FADE_TIME" ms with the dialog's
// input off meanwhile, and an on-closed callback (the iGuiMethod base: a
// target and a function) that runs once the dialog has faded out and left
// its scene. Made from property data.
//
// The dialog's timed steps form one queue: each starts when the one before
// has finished, so input comes back only once the dialog is fully shown,
// and the callback runs only after the removal. Once the dialog closes,
// a pending fade-in's end does nothing and a second close adds nothing.
class DialogNookery5 : public Vantor::Dialog, public Vantor::iGuiMethod {
public:
    class _Factory : public Vantor::NodeFactory<DialogNookery5> {};

    // Game dialogs belong to the application's scene manager.
    DialogNookery5();
    ~DialogNookery5() override;

    // The dialog's keys, then "dodarkenbackground" when present.
    void readProperties(const Vantor::PropertyNode* node) override;
    // Game dialogs are made from property data only.
    void readLua(const Vantor::LuaVar&) override {}
    // After the engine's show: the darkening when asked for.
    void onShow() override;

    // Not movable, and a half-transparent black cover behind the dialog.
    void setDarkenColor();
    // From alpha 0 to 1; input returns at the end.
    void fadeIn();
    // Input off, from alpha 1 to 0, the scene removes the dialog, then the
    // on-closed callback runs (when one is set). The one way in which a game
    // dialog goes away.
    void close();
    // The on-closed callback: a function of the target.
    void setOnClosed(Vantor::ToStringable* target, Callback callback);

    bool darkenBackground() const { return m_darkenBackground; }
    bool isClosing() const { return m_closing; }

protected:
    // Appends a timed step to the dialog's queue.
    void appendStep(const Vantor::ModifierPtr& step);
    // Input of the dialog and its children off, its hover and press states
    // dropped.
    void blockInput();

private:
    static void onFadedIn(Vantor::ToStringable* dialog, Vantor::ToStringable*);
    static void onRemoved(Vantor::ToStringable* dialog, Vantor::ToStringable*);

    bool m_darkenBackground = false;
    bool m_closing = false;
    // The last step appended; the queue runs with the dialog animations.
    std::weak_ptr<Vantor::Modifier> m_lastStep;
};

} // namespace nookery5
