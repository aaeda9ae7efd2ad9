#pragma once
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/dialogs/DialogNookery6.h"

namespace Vantor {
class Scene;
}
namespace nookery_shared {
class iPlayerMenu;
}

namespace nookery6 {

// Nookery6's row of the shared player dialogs.
struct PlayerDialogs {
    using Dialog = DialogNookery6;
    using Player = Nookery6Player;

    // The dialog becomes its own close action's target and fades out.
    static void close(DialogNookery6& dialog)
    {
        dialog.setTarget(&dialog);
        dialog.fadeOutAndClose();
    }
    // The yes/no notice turned into an OK-only one.
    static void showNameTaken(Vantor::Scene& scene);
    // The menu's entry animation starts (once) and the greeting is renewed.
    static void onPlayerMade(nookery_shared::iPlayerMenu& menu);
    // The removal question, "DIALOG_SMALL" with two buttons, its header a
    // little smaller and lower; Yes sends "REMOVE_PLAYER_YES".
    static void askRemoval();
};

} // namespace nookery6
