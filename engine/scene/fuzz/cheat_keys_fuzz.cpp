// Arbitrary typed keys for the cheat manager: Ctrl+F8, Enter, Escape and
// characters of any code, with cheats of every kind of extra characters,
// some owned by a scene or by a dialog that opens and closes, and callbacks
// that add and remove cheats while they run. Each byte is one key.
#include "engine/frame/input/CheatManager.h"
#include "engine/frame/input/KeyTable.h"
#include "engine/frame/input/KeyboardMessageData.h"
#include "engine/scene/GameNode.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using namespace Vantor;

class Scenes : public iCheatContext {
public:
    GameNode* currentScene() const override { return sceneShown ? scene.get() : nullptr; }
    bool isOpenDialogOf(GameNode* inScene, GameNode* node) const override
    {
        return inScene && inScene == scene.get() && dialogOpen && node == dialog.get();
    }
    SmartPtr<GameNode> scene = new GameNode("scene");
    SmartPtr<GameNode> dialog = new GameNode("dialog");
    bool sceneShown = true;
    bool dialogOpen = false;
};

void key(CheatManager& cheats, int character, int keyCode = 0)
{
    cheats.onKeyDown(KeyboardMessageData(character, keyCode));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto scenes = std::make_shared<Scenes>();
    CheatManager cheats(nullptr, scenes);
    cheats.playSounds = true;
    int sounds = 0;
    cheats.setSounds([&] { ++sounds; }, [&] { --sounds; });
    bool answer = false;
    const CheatManager::Callback plain = [&](GameNode*, void*, const std::string& typed) {
        answer = !answer;
        return answer && !typed.empty();
    };
    cheats.addCheat("ab", plain);
    cheats.addCheat("ca", plain, nullptr, 3);
    cheats.addCheat("e", plain, nullptr, -1);
    cheats.addCheat("dc", plain, nullptr, 2, scenes->dialog.get());
    cheats.addCheat("ce", plain, nullptr, 0, scenes->scene.get());
    // Cheats that change the table while they run.
    cheats.addCheat(
        "bad",
        [&](GameNode*, void*, const std::string& typed) {
            cheats.addCheat(typed.empty() ? "d" : typed, plain, nullptr, static_cast<int>(typed.size()) - 1);
            cheats.removeCheatsFor(scenes->dialog.get());
            return true;
        },
        nullptr, 1);
    cheats.addCheat("dd", [&](GameNode*, void*, const std::string&) {
        cheats.removeCheatsFor(scenes->scene.get());
        cheats.addCheat("dc", plain, nullptr, -1, scenes->dialog.get());
        return false;
    });

    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        switch (b >> 5) {
        case 0:
            SDL_SetModState(KMOD_LCTRL);
            key(cheats, 0, kKeyF8);
            SDL_SetModState(KMOD_NONE);
            break;
        case 1: key(cheats, 13, (b & 1) ? kKeyEnter : kKeyEscape); break;
        case 2:
            scenes->dialogOpen = (b & 1) != 0;
            scenes->sceneShown = (b & 2) != 0;
            if (b & 4)
                cheats.removeCheatsFor((b & 8) ? scenes->scene.get() : scenes->dialog.get());
            break;
        case 3: key(cheats, (b & 31) << 10 | b); break; // codes far beyond ASCII
        default: key(cheats, 'a' + (b & 31) % 5); break;
        }
    }
    return 0;
}
