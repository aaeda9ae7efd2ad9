#pragma once
#include "oldengine/lang/String.h"
#include "oldengine/sprite/DialogSprite.h"

#include <vector>

namespace sprite {
class NewFontSprite;
class User;
} // namespace sprite

namespace larder_shared {

// The profile list of the older games: five rows of the profiles in the
// settings store, scrolled by "bsup" and "bsdown" (a held arrow repeats
// after 10 logic steps), with accept, new and delete (confirmed in the
// child dialog "ProfileConfirm"). It only turns its buttons into commands
// for the canvas: "profilechosen" + name, "addnewprofile",
// "addfirstprofile".
//
// Data numbers: the first row's y, then the rows' x (the first is used).
class ProfileList : public sprite::DialogSprite {
public:
    class ProfileListClass : public lang::ClassOf<ProfileList> {
    public:
        ProfileListClass() : ClassOf("ProfileList") {}
    };
    static constexpr int32_t kRows = 5;
    static constexpr int32_t kRepeatDelay = 10;

    ~ProfileList() override;
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "ProfileList"; }

    using DialogSprite::setNameTable;
    void setNameTable(sprite::DataLoader* loader) override;
    int32_t mousePressed(window::Event* e) override;
    int32_t mouseReleased(window::Event* e) override;
    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;

    void setStore(sprite::User* store);
    void refresh();
    void setCurrentName(const lang::String& name);
    void loadNames();
    void addProfile(const lang::String& name);
    void deleteProfile(const lang::String& name);

    sprite::User* store = nullptr;
    lang::String selectedName;
    sprite::SpriteBase* acceptButton = nullptr;
    sprite::SpriteBase* deleteButton = nullptr;
    sprite::SpriteBase* newButton = nullptr;
    int32_t rowTop = 0;
    int32_t rowX[3] = {};
    sprite::NewFontSprite* rowTexts[kRows] = {};
    int32_t firstRow = 0;
    int32_t repeatDelay = 0;
    bool arrowHeld = false;
    std::vector<lang::String> names;

private:
    sprite::SpriteBase* rowButton(int32_t row);
    void setButtonState(sprite::SpriteBase* button, int32_t state);
    void enableButton(const char* childName, bool on);
    int32_t count() const { return int32_t(names.size()); }
    // One row towards the held arrow, while possible.
    void scroll(bool up);

    bool scrollingUp = false;
};

} // namespace larder_shared
