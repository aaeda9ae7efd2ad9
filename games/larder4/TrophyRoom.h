#pragma once
#include "oldengine/sprite/DialogSprite.h"

namespace larder4 {

// The trophy room. For now a plain screen whose ways back are its
// "TrophyMainMenu_btn" and "TrophyBack_btn"; the trophies come later.
class TrophyRoom : public sprite::DialogSprite {
public:
    class TrophyRoomClass : public lang::ClassOf<TrophyRoom> {
    public:
        TrophyRoomClass() : ClassOf("TrophyRoom") {}
    };

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "TrophyRoom"; }
};

} // namespace larder4
