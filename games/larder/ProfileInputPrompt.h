#pragma once
#include "games/larder/engine/DialogSprite.h"

namespace larder {

// The name prompt: up to nine name characters typed into its "name" field;
// Enter or "bsubmitprofile" submits a name that is not only spaces. In
// first-profile mode (addMode 0) there is no cancel button.
class ProfileInputPrompt : public DialogSprite {
public:
    class ProfileInputPromptClass : public lang::ClassOf<ProfileInputPrompt> {
    public:
        ProfileInputPromptClass() : ClassOf("ProfileInputPrompt") {}
    };
    static constexpr int32_t kLongestName = 9;
    // The engine's key codes.
    static constexpr int32_t kBackspace = 8;
    static constexpr int32_t kEnter = 13;
    static constexpr int32_t kDelete = 1046;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "ProfileInputPrompt"; }

    // True when Enter submits (the dialog's command is "bsubmitprofile").
    bool keyTyped(Event* e) override;
    void setVisible(bool flag) override;
    int32_t takeCommand(const lang::String& pending, lang::String& out) override;

    // The typed name without its outer spaces.
    lang::String typedName();

    int32_t addMode = 0;

private:
    void enableSubmit();
    bool m_submitted = false;
};

} // namespace larder
