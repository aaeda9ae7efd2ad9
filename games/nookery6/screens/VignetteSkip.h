#pragma once

namespace Vantor {
class GameNode;
}

namespace nookery6 {

// A click on a story vignette (the main menu's opening story or a trip's)
// while its text lines are being revealed: the sounds playing stop, and the
// script goes on after the last line shown ("VIGNETTE_TEXT_FONT_1" to "_4",
// anywhere below the scene) through "startVignetteSequenceFromOne" ...
// "FromFour" (scene, vignette, story, close button). With line 5 shown, or
// none, the script is not called.
void skipVignetteAhead(Vantor::GameNode& scene, Vantor::GameNode* vignette, int story, Vantor::GameNode* closeButton);

} // namespace nookery6
