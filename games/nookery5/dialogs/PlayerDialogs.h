#pragma once
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/dialogs/DialogNookery5.h"

namespace Vantor {
class Scene;
}
namespace nookery_shared {
class iPlayerMenu;
}

namespace nookery5 {

// Nookery5's row of the shared player dialogs.
struct PlayerDialogs {
    using Dialog = DialogNookery5;
    using Player = Nookery5Player;

    static void close(DialogNookery5& dialog) { dialog.close(); }
    // A centre-only "DIALOG_SMALL" message.
    static void showNameTaken(Vantor::Scene& scene);
    // The menu's greeting is renewed.
    static void onPlayerMade(nookery_shared::iPlayerMenu& menu);
    // "DIALOG_SMALL" with two buttons; the right one sends "REMOVE_PLAYER_YES".
    static void askRemoval();
};

// Opens a message made by DialogMedium::open on the current scene, in
// front; nothing without one.
class DialogMedium;
void showOnCurrentScene(DialogMedium* dialog);

} // namespace nookery5
