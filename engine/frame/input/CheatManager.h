#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/input/iInputListener.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace Vantor {

class GameNode;
class InputHandler;

// What the cheat manager asks the scene manager: where the player is now.
class iCheatContext {
public:
    virtual ~iCheatContext() = default;
    // The scene shown now; null when there is none.
    virtual GameNode* currentScene() const = 0;
    // Whether the node is a dialog (not a scene) in the scene's dialog list
    // that is open now.
    virtual bool isOpenDialogOf(GameNode* scene, GameNode* node) const = 0;
};

// A developer aid: while cheat mode is on (Ctrl+F8), typed keys are matched
// against the registered cheat words; a completed word runs its callback,
// optionally after extra characters that become its parameter. It listens
// ahead of every node and gives no feedback but two optional sounds.
class CheatManager : public BaseObject, public iInputListener {
public:
    // The context (the current scene, or the open dialog that owns the
    // cheat), the registration's user data and the extra characters; true
    // when the cheat did something.
    using Callback = std::function<bool(GameNode* context, void* userData, const std::string& typed)>;

    struct CheatEntry {
        Callback callback;
        std::string word;
        void* userData = nullptr;
        // 0 none; above 0 exactly that many extra characters; below 0 any
        // number, ended by Enter.
        int extraCount = 0;
        // The scene or dialog the cheat is valid in; null: everywhere.
        GameNode* owner = nullptr;
    };

    // Listens ahead of every other listener of the input handler.
    CheatManager(const std::shared_ptr<InputHandler>& inputHandler, std::weak_ptr<iCheatContext> sceneManager);
    ~CheatManager() override;

    bool onKeyDown(const KeyboardMessageData& key) override;

    // Words are matched without case; a word registered again replaces the
    // earlier cheat.
    void addCheat(const std::string& word, Callback callback, void* userData = nullptr, int extraCount = 0,
                  GameNode* owner = nullptr);
    // The play scenes drop their cheats when they close.
    void removeCheatsFor(GameNode* owner);

    // Played at full volume on a cheat that ran and on one not valid here,
    // when playSounds is set (the manifest's "playsound").
    void setSounds(std::function<void()> success, std::function<void()> failure);

    bool isCheatModeOn() const { return m_state != kOff; }
    bool cheatUsed() const { return m_cheatUsed; }
    bool playSounds = false;

private:
    enum State { kOff, kTypingWord, kCollectingExtra };

    void matchWord();
    void collectExtra();
    void activate(std::shared_ptr<CheatEntry> entry, std::string parameter);
    void cancel();
    bool isProperPrefixOfWord(const std::string& text) const;

    std::weak_ptr<InputHandler> m_inputHandler;
    std::weak_ptr<iCheatContext> m_sceneManager;
    std::unordered_map<std::string, std::shared_ptr<CheatEntry>> m_cheats;
    std::string m_typed;
    std::function<void()> m_successSound;
    std::function<void()> m_failureSound;
    State m_state = kOff;
    std::shared_ptr<CheatEntry> m_pending;
    bool m_cheatUsed = false;
};

} // namespace Vantor
