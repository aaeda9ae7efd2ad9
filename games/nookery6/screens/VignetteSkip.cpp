/*
 * Silences the game on a click during a vignette and hands the rest of the text to the script
 * function that matches the last visible line. Progress is read from the visibility of the scene's
 * text nodes, so no state is kept here.
 */
#include "games/nookery6/screens/VignetteSkip.h"

#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/scene/GameNode.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/screens/ScreenServices.h"

#include <array>
#include <string>

namespace nookery6 {

namespace {

// The script function that goes on after line 1, 2, 3 and 4.
const std::array<const char*, 4> kSkipFunctions = {
    "startVignetteSequenceFromOne",
    "startVignetteSequenceFromTwo",
    "startVignetteSequenceFromThree",
    "startVignetteSequenceFromFour",
};

bool lineShown(const Vantor::GameNode& scene, int line)
{
    const Vantor::GameNode* text = scene.child("VIGNETTE_TEXT_FONT_" + std::to_string(line), true);
    return text && text->isVisible();
}

} // namespace

void skipVignetteAhead(Vantor::GameNode& scene, Vantor::GameNode* vignette, int story, Vantor::GameNode* closeButton)
{
    std::shared_ptr<Vantor::SoundManager> sounds = gameSoundManager();
    if (sounds && sounds->isSoundAvailable())
        sounds->stopAllSounds();
    if (lineShown(scene, 5))
        return;
    for (int line = 4; line >= 1; --line)
        if (lineShown(scene, line)) {
            Vantor::callLuaGlobal(luaGlobal(kSkipFunctions[static_cast<std::size_t>(line - 1)]), &scene, vignette,
                                  story, closeButton);
            return;
        }
}

} // namespace nookery6
