#pragma once
#include "games/nookery5/dialogs/DialogNookery5.h"

#include <string>

namespace nookery5 {

// The in-round menu: how-to-play and settings open over it, Continue
// closes it and resumes the round, and each of the three exits asks first
// (a two-button "DIALOG_SMALL"; its right button sends the exit command to
// the round, its left one only closes the question).
class DialogMenu : public DialogNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<DialogMenu> {};

    // The darkening, then the fade in.
    void onShow() override;
    void handleMessage(const std::string& name, Vantor::GameNode* sender) override;
};

// Shows the scene's dialog of that template, made when it has none, in
// front of everything of the scene; null (logged) without a scene or template.
Vantor::Dialog* showSceneDialog(const std::string& templateName);

} // namespace nookery5
