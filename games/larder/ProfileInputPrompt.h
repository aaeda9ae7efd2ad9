#pragma once
#include "games/larder/engine/DialogSprite.h"

namespace larder {

// The name prompt: the name typed into its "name" field by the rules of
// NameEntry; Enter or "bsubmitprofile" submits it. In first-profile mode
// (addMode 0) there is no cancel button and submit sits in the middle.
class ProfileInputPrompt : public DialogSprite {
public:
    class ProfileInputPromptClass : public lang::ClassOf<ProfileInputPrompt> {
    public:
        ProfileInputPromptClass() : ClassOf("ProfileInputPrompt") {}
    };
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "ProfileInputPrompt"; }

    void setNameTable(lang::Object* table) override;
    // True when Enter submits (the dialog's command is "bsubmitprofile").
    bool keyTyped(Event* e) override;
    void setVisible(bool flag) override;

    // The typed name without its outer spaces.
    lang::String typedName();

    int32_t addMode = 0;
    int32_t submitX = 0;

private:
    void enableSubmit();
};

} // namespace larder
