#pragma once
#include "games/larder/engine/DialogSprite.h"
#include "games/larder_shared/rules/ProfileRows.h"

#include <vector>

namespace sprite {
class User;
}

namespace larder {

class ButtonSprite;
class NewFontSprite;

// The profile list: five rows of the profiles in the settings store, with
// accept, new and delete (confirmed in the child dialog "ProfileConfirm"),
// drawn from the shared rules of ProfileRows. It turns its buttons into
// commands for the canvas: "profilechosen" + name, "addnewprofile",
// "addfirstprofile".
//
// Data numbers: the first row's y, then the rows' x (the first is used).
class ProfileList : public DialogSprite {
public:
    class ProfileListClass : public lang::ClassOf<ProfileList> {
    public:
        ProfileListClass() : ClassOf("ProfileList") {}
    };
    static constexpr int32_t kRows = larder_shared::ProfileRows::kRows;

    ~ProfileList() override;
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "ProfileList"; }

    void setNameTable(lang::Object* table) override;
    int32_t mousePressed(Event* e) override;
    int32_t mouseReleased(Event* e) override;
    bool update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& area) override;

    void setStore(sprite::User* newStore);
    void refresh();
    void setCurrentName(const lang::String& name);
    void addProfile(const lang::String& name);

    sprite::User* store = nullptr;
    larder_shared::ProfileRows rows;
    int32_t rowTop = 0;
    int32_t rowX = 0;
    NewFontSprite* rowTexts[kRows] = {};

private:
    ButtonSprite* button(const lang::String& childName);
    ButtonSprite* rowButton(int32_t row) { return button(lang::String("bprofilename") + (row + 1)); }
    void setState(ButtonSprite* b, int32_t state);
    std::vector<lang::String> storedNames() const;
};

} // namespace larder
