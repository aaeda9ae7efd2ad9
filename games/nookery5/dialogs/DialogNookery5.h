#pragma once
#include "engine/gui/Dialog.h"
#include "engine/scenes/SceneManager.h"

namespace nookery5 {

// The base of every dialog of the game; usable as a plain dialog. Until it is built it behaves as its base.
class DialogNookery5 : public Vantor::Dialog {
public:
    class _Factory : public Vantor::NodeFactory<DialogNookery5> {};

    // Game dialogs belong to the application's scene manager.
    DialogNookery5() : Dialog(Vantor::applicationSceneManager()) {}

    // Until the dialog base is built a dialog shows at once, without a fade.
    void fadeIn() {}
};

} // namespace nookery5
