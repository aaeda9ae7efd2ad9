#pragma once
#include "oldengine/sprite/DialogSprite.h"

namespace larder_shared {

// The name prompt of the older games: the name typed into its "name" field
// by the rules of NameEntry; Enter or "bsubmitprofile" submits it. In
// first-profile mode (addMode 0) there is no cancel button and submit sits
// in the middle.
class ProfileInputPrompt : public sprite::DialogSprite {
public:
    class ProfileInputPromptClass : public lang::ClassOf<ProfileInputPrompt> {
    public:
        ProfileInputPromptClass() : ClassOf("ProfileInputPrompt") {}
    };
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "ProfileInputPrompt"; }

    using DialogSprite::setNameTable;
    void setNameTable(sprite::DataLoader* loader) override;
    int32_t keyTyped(window::Event* e) override;
    void setVisible(bool flag) override;

    int32_t addMode = 0;
    int32_t submitX = 0;
    int32_t cancelX = 0;

private:
    void enableSubmit();
};

} // namespace larder_shared
