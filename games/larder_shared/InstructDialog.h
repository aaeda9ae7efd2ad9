#pragma once
#include "games/larder_shared/rules/InstructionPages.h"
#include "oldengine/sprite/DialogSprite.h"

namespace larder_shared {

// The instructions: pages "pg1", "pg2", ... (a gap ends them) shown one at
// a time with next and back buttons, cross-faded, and the version text.
// Its sounds and version text are the game's (GameTable).
class InstructDialog : public sprite::DialogSprite {
public:
    class InstructDialogClass : public lang::ClassOf<InstructDialog> {
    public:
        InstructDialogClass() : ClassOf("InstructDialog") {}
    };

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "InstructDialog"; }

    using DialogSprite::setNameTable;
    void setNameTable(sprite::DataLoader* loader) override;
    void setVisible(bool flag) override;
    int32_t mousePressed(window::Event* e) override;

    larder_shared::InstructionPages pages;

private:
    sprite::SpriteBase* pageSprite(int32_t n);
    // Cross-fades from one page to the other.
    void turnTo(int32_t from, int32_t to);
    // Next (forward) or Back.
    void turn(bool forward);
    void enableButton(const char* childName, bool on);
};

} // namespace larder_shared
