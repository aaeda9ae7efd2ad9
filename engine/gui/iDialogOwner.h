#pragma once

namespace Vantor {

class Dialog;

// Whoever shows the screens (the scene manager): a dialog that closes
// itself asks it to take the dialog off the screen shown now.
class iDialogOwner {
public:
    virtual ~iDialogOwner() = default;

    // Hides the dialog, marks it obsolete and drops it from the current
    // scene's dialogs; false, touching nothing, when no scene is shown.
    virtual bool removeFromCurrentScene(Dialog& dialog) = 0;
};

} // namespace Vantor
