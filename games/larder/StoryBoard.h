#pragma once
#include "games/larder/engine/DialogSprite.h"
#include "games/larder_shared/rules/StoryPages.h"

namespace larder {

// The story before the first shop day: pictures "+storyboard" + chapter +
// "_" + n shown on its "bg" child, turned by "nextbutton" (sound 42); past
// the last picture it hides itself and sends "StoryBoardDone".
class StoryBoard : public DialogSprite, public larder_shared::StoryPages {
public:
    class StoryBoardClass : public lang::ClassOf<StoryBoard> {
    public:
        StoryBoardClass() : ClassOf("StoryBoard") {}
    };
    static constexpr int32_t kPageSound = 42;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "StoryBoard"; }

    void setVisible(bool flag) override;
    int32_t mousePressed(Event* e) override;

private:
    // False, the shown picture kept, when the picture has no pixels.
    bool showPicture(const lang::String& name);
};

} // namespace larder
