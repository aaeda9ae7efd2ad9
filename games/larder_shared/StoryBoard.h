#pragma once
#include "games/larder_shared/rules/StoryPages.h"
#include "oldengine/sprite/DialogSprite.h"

namespace larder_shared {

// The story: full pictures "+storyboard<chapter>_<picture>" shown one per
// press inside the dialog while "nextbutton" shows (or, as the game's table
// says, one per press on that button); after the last picture the dialog
// hides and sends "StoryBoardDone".
class StoryBoard : public sprite::DialogSprite, public StoryPages {
public:
    class StoryBoardClass : public lang::ClassOf<StoryBoard> {
    public:
        StoryBoardClass() : ClassOf("StoryBoard") {}
    };

    StoryBoard() : DialogSprite(true) {}
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "StoryBoard"; }

    void setVisible(bool flag) override;
    int32_t mousePressed(window::Event* e) override;

private:
    // False, the shown picture kept, when the picture has no pixels.
    bool showPicture(const lang::String& name);
};

} // namespace larder_shared
