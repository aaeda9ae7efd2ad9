#pragma once
#include "games/larder_shared/rules/BlitzChoice.h"
#include "oldengine/sprite/DialogSprite.h"

namespace larder_shared {

class BlitzProgress;

// The blitz menu: one button per shop with its best time and five stars,
// one per visit. A shop opens for blitz once reached and completed; while
// none is, the menu explains blitz mode on the canvas's how-to-play page.
// A shop's button hands the canvas "EnterShop" + n + "_0". The game's
// table gives the number of shops and the click; the game's record comes
// through its BlitzProgress.
class BlitzMenu : public sprite::DialogSprite, public BlitzChoice {
public:
    class BlitzMenuClass : public lang::ClassOf<BlitzMenu> {
    public:
        BlitzMenuClass() : ClassOf("BlitzMenu") {}
    };

    BlitzMenu();

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "BlitzMenu"; }

    void handleAction(lang::Object* sender, const lang::String& command) override;
    void setVisible(bool flag) override;
    void setNameTable(sprite::DataLoader* loader) override;
    int32_t dialogAction(const lang::String& command) override;
    int32_t takeCommand(const lang::String& pending, lang::String& out) override;

    // Not owned; the game's canvas sets it once.
    BlitzProgress* progress = nullptr;
    // The canvas's how-to-play page that explains blitz mode.
    sprite::DialogSprite* howToPlay = nullptr;
    bool helpPending = false;

private:
    void showShop(int32_t n);
};

} // namespace larder_shared
