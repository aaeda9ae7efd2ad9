#pragma once
#include "engine/frame/runtime/iMessageListener.h"
#include "games/nookery5/screens/SceneNookery5.h"

#include <string>

namespace nookery5 {

// The round frame, as far as the in-round menu and the pause need it: the
// command "MENU" and the pause key (Ctrl+P) open the menu or the pause
// dialog on the next update, the first loss of the window's focus in an
// unpaused round opens the pause; while either is open the round and its
// animations stand still, until the dialog's on-closed callback resumes
// them. The menu's exits lead to a new main menu, attic or blitz menu. The
// starter tells the round its mode and round before its first show; for now
// the round shows its code, round and mode in "LABEL_ROUND_INFO". A round
// scene is used once: it leaves the scene manager when hidden.
class SceneGameBase : public SceneNookery5, public Vantor::iMessageListener {
public:
    class _Factory : public Vantor::NodeFactory<SceneGameBase> {};

    SceneGameBase();
    ~SceneGameBase() override;

    void show() override;
    void onShow() override;
    void hide() override;
    void update(int elapsedMs) override;
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;
    // 518 (focus lost) and 1537 (the pause key).
    void onMessage(const Vantor::Message& message) override;

    // After the pause or the menu has closed: the round runs on.
    void resumeRound();
    // The dialogs' on-closed callback: resumeRound of the target scene; a
    // target that is no round frame is ignored.
    static void resumeRoundCallback(Vantor::ToStringable* scene, Vantor::ToStringable*);

    // The start setting, given before the first show.
    virtual void setMode(int newMode, int newRound);

    // 0 blitz, 1-4 the bonus games, 5 a story round.
    int mode = 5;
    // The round of the location; 0 for blitz and bonus games.
    int round = 0;
    bool roundPaused = false;
    bool pauseRequested = false;
    bool menuRequested = false;
    // How often the round was resumed.
    int resumeCount = 0;

private:
    void openRequestedDialog();
    void exitTo(const char* sceneTemplate, const char* section, bool firstFound);
    void listen(bool on);

    bool m_listening = false;
};

} // namespace nookery5
