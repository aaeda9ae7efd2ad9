#pragma once
#include "oldengine/sprite/DialogSprite.h"

namespace larder_shared {

class BlitzProgress;

// The blitz menu: one button per shop with its best time and five stars,
// one per visit. A shop opens for blitz once reached and completed; while
// none is, the menu explains blitz mode on the canvas's how-to-play page.
// A shop's button hands the canvas "EnterShop" + n + "_0". The game's
// table gives the number of shops and the click; the game's record comes
// through its BlitzProgress.
class BlitzMenu : public sprite::DialogSprite {
public:
    class BlitzMenuClass : public lang::ClassOf<BlitzMenu> {
    public:
        BlitzMenuClass() : ClassOf("BlitzMenu") {}
    };

    // Frames of the shop buttons.
    static constexpr int32_t kDisabledFrame = 3;
    static constexpr int32_t kReachedFrame = 2;

    BlitzMenu();

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "BlitzMenu"; }

    void handleAction(lang::Object* sender, const lang::String& command) override;
    void setVisible(bool flag) override;
    void setNameTable(sprite::DataLoader* loader) override;
    int32_t dialogAction(const lang::String& command) override;
    int32_t takeCommand(const lang::String& pending, lang::String& out) override;

    // The star of a visit's best number served (of 15): 0 below 10, 1 for
    // 10-12, 2 for 13-14, 3 for 15; -1 above 15 leaves the star as it is.
    static int32_t starFrame(int32_t served);

    // Not owned; the game's canvas sets it once.
    BlitzProgress* progress = nullptr;
    // The canvas's how-to-play page that explains blitz mode.
    sprite::DialogSprite* howToPlay = nullptr;
    bool helpPending = false;

private:
    void showShop(int32_t n);
};

} // namespace larder_shared
