#pragma once
#include "engine/gui/Dialog.h"
#include "engine/scenes/SceneManager.h"

namespace nookery6 {

// The base of every dialog of the game; usable as a plain dialog. Until it is built it behaves as its base.
class DialogNookery6 : public Vantor::Dialog {
public:
    class _Factory : public Vantor::NodeFactory<DialogNookery6> {};

    // Game dialogs belong to the application's scene manager.
    DialogNookery6() : Dialog(Vantor::applicationSceneManager()) {}
};

} // namespace nookery6
