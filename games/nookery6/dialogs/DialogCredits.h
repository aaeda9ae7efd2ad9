#pragma once
#include "engine/frame/core/RefCountable.h"
#include "games/nookery6/dialogs/DialogNookery6.h"

#include <string>
#include <vector>

namespace nookery6 {

// The credits: the message nodes "MESSAGE0" to "MESSAGE" + ("NUMBER_CREDITS"
// - 1), which the script scrolls up together until the bottom of the last
// one reaches y 315. Sound comes back on when the credits go;
// "GO_TO_MAINMENU" closes them, and once the player has completed the whole
// game leads to a new main menu.
class DialogCredits : public DialogNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<DialogCredits> {};

    static constexpr int kScrollTimeMs = 45000;
    // Where the bottom of the last message comes to rest.
    static constexpr float kScrollEndY = 55.0f + 100.0f + 160.0f;

    // Opens the credits from "DIALOG_CREDITS" over the scene manager's
    // current scene, in front of everything; false, logged, without a scene
    // or a template.
    static bool openOnCurrentScene();

    void onShow() override;
    void onHide() override;
    void handleMessage(const std::string& message, Vantor::GameNode* sender) override;

    const std::vector<Vantor::SmartPtr<Vantor::GameNode>>& messages() const { return m_messages; }
    int scrollTime = kScrollTimeMs;

private:
    void startScrolling();

    std::vector<Vantor::SmartPtr<Vantor::GameNode>> m_messages;
};

} // namespace nookery6
