#pragma once

namespace nookery_shared {

// What the player dialogs ask of the main menu, which opens them: the main
// menu implements it, and the dialogs find it as the current scene.
class iPlayerMenu {
public:
    virtual ~iPlayerMenu() = default;

    // Renews the greeting with the current player's name.
    virtual void updateWelcomeLabels() = 0;
    // Whether the menu's entry animation has begun; a menu without one has
    // nothing to begin.
    virtual bool entryChoreographyStarted() const { return true; }
    // Begins it, once the first player exists.
    virtual void startEntryChoreography() {}
};

} // namespace nookery_shared
