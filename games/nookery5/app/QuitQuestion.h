#pragma once

namespace Vantor {
class Scene;
}

namespace nookery5 {

// Opens the quit question over the current screen (during a transition,
// over the scene being entered), unless it is open there already: a yes/no
// dialog "CTEXT_QUESTION_QUIT" from the template "DIALOG_YESNO", header
// "QUIT_HEADER"; Yes sends the close request, No takes the dialog away.
// The section "default" is loaded first. Asked by the main menu's quit
// button; closing the window asks nothing.
void askQuitQuestion();

// The scene the question goes on: the current scene, or the scene a
// running transition enters; null without one.
Vantor::Scene* quitQuestionTarget();

} // namespace nookery5
