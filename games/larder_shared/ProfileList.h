#pragma once
#include "games/larder_shared/rules/ProfileRows.h"
#include "oldengine/lang/String.h"
#include "oldengine/sprite/DialogSprite.h"

namespace sprite {
class NewFontSprite;
class User;
} // namespace sprite

namespace larder_shared {

// The profile list of the older games: five rows of the profiles in the
// settings store, with accept, new and delete (confirmed in the child
// dialog "ProfileConfirm"), drawn from the rules of ProfileRows. It only
// turns its buttons into commands for the canvas: "profilechosen" + name,
// "addnewprofile", "addfirstprofile".
//
// Data numbers: the first row's y, then the rows' x (the first is used).
class ProfileList : public sprite::DialogSprite {
public:
    class ProfileListClass : public lang::ClassOf<ProfileList> {
    public:
        ProfileListClass() : ClassOf("ProfileList") {}
    };
    static constexpr int32_t kRows = ProfileRows::kRows;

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
    ProfileRows rows;
    sprite::SpriteBase* acceptButton = nullptr;
    sprite::SpriteBase* deleteButton = nullptr;
    sprite::SpriteBase* newButton = nullptr;
    int32_t rowTop = 0;
    int32_t rowX[3] = {};
    sprite::NewFontSprite* rowTexts[kRows] = {};

private:
    sprite::SpriteBase* rowButton(int32_t row);
    void setButtonState(sprite::SpriteBase* button, int32_t state);
    void enableButton(const char* childName, bool on);
};

} // namespace larder_shared
