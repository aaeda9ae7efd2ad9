#pragma once
#include "games/larder/engine/DialogSprite.h"
#include "games/larder_shared/rules/BlitzChoice.h"

namespace larder {

class ProgressRecord;

// The blitz menu ("BlitzMode"): a button per shop ("blitz_" + n) with its
// best blitz time in whole seconds ("BestTime_" + n, "time_" + n) or, while
// it has none, six stars of its days' results ("star_" + n + "_" + d). A
// shop can be played once open and finished; while none can, the menu
// explains blitz mode on the canvas's how-to-play page. A shop's button
// hands the canvas "EnterShop" + n + "_0"; "BlitzMainMenu_btn" goes back
// to the main menu (the canvas's).
class BlitzMenu : public DialogSprite, public larder_shared::BlitzChoice {
public:
    class BlitzMenuClass : public lang::ClassOf<BlitzMenu> {
    public:
        BlitzMenuClass() : ClassOf("BlitzMenu") {}
    };
    static constexpr int32_t kShops = 12;
    static constexpr int32_t kClickSound = 44;
    // Logic steps before the explanation shows.
    static constexpr int32_t kHelpDelay = 12;

    BlitzMenu();
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "BlitzMenu"; }

    void setNameTable(lang::Object* table) override;
    void setVisible(bool flag) override;
    void handleAction(lang::Object* sender, const lang::String& command) override;
    int32_t dialogAction(const lang::String& text) override;
    int32_t takeCommand(const lang::String& pending, lang::String& out) override;

    // Not owned; the canvas sets it before showing the menu.
    ProgressRecord* record = nullptr;
    bool helpPending = false;

private:
    // True when the shop can be played.
    bool showShop(int32_t n);
    void showChild(const lang::String& childName, bool shown);
};

} // namespace larder
