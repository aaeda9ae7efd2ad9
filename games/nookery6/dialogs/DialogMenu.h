#pragma once
#include "games/nookery6/dialogs/DialogNookery6.h"

namespace nookery6 {

// The in-round menu: how to play and the settings open over it, Continue
// closes it and has the scripts resume the round, and each of the three
// exits is asked first (a two-button "DIALOG_SMALL" whose right button
// sends the exit command to the round; its left one only closes the
// question and leaves the menu up).
class DialogMenu : public DialogNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<DialogMenu> {};

    // The show sound and darkening, then the fade in.
    void onShow() override;
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;

private:
    static void openOnCurrentScene(const std::string& templateName);
    static void askExit(const char* messageKey, const char* command);
};

} // namespace nookery6
