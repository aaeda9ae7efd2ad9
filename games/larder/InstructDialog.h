#pragma once
#include "games/larder/engine/DialogSprite.h"
#include "games/larder_shared/rules/InstructionPages.h"

namespace larder {

class Sprite;

// The instructions: pages "pg1", "pg2", ... cross-faded by
// "bInstructionsNext" and "bInstructionsBack" (the old page fades out but
// stays shown), closed by "bInstructionsClose"; the "version" text shows
// the game's version. No sounds.
class InstructDialog : public DialogSprite {
public:
    class InstructDialogClass : public lang::ClassOf<InstructDialog> {
    public:
        InstructDialogClass() : ClassOf("InstructDialog") {}
    };
    static constexpr const char* kVersion = "1.0.1.1";
    static constexpr int32_t kFadeFrames = 10;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "InstructDialog"; }

    void setNameTable(lang::Object* table) override;
    void setVisible(bool flag) override;
    int32_t mousePressed(Event* e) override;

    larder_shared::InstructionPages pages;

private:
    Sprite* pageSprite(int32_t n);
    void enableButton(const char* childName, bool on);
    // Cross-fades from one page to the other.
    void turnTo(int32_t from, int32_t to);
    // Next (forward) or Back.
    void turn(bool forward);
};

} // namespace larder
