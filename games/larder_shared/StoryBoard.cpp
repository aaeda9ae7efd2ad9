/*
 * Shows the story's pictures in the dialog's "bg" child. Making the board visible loads the
 * current page, and each press that counts turns to the next one, until turn() finds none and the
 * board hides with its closing command set.
 */
#include "games/larder_shared/StoryBoard.h"

#include "games/larder_shared/SharedGame.h"
#include "oldengine/sprite/ImageSprite.h"
#include "oldengine/window/Event.h"
#include "oldengine/window/ImageWinDX.h"

namespace larder_shared {

bool StoryBoard::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "StoryBoard") || DialogSprite::isInstanceOf(className);
}

bool StoryBoard::showPicture(const lang::String& name)
{
    auto* image = new window::ImageWinDX(name);
    const bool readable = image->getData() != nullptr;
    auto* background = dynamic_cast<sprite::ImageSprite*>(sprite("bg"));
    // Without a "bg" child a readable picture still counts as shown, so the result depends on the
    // pixels alone.
    if (readable && background)
        background->setImage(image);
    image->release();
    return readable;
}

void StoryBoard::setVisible(bool flag)
{
    if (flag)
        showPicture(shownName());
    DialogSprite::setVisible(flag);
}

int32_t StoryBoard::mousePressed(window::Event* e)
{
    if (!isVisible())
        return 0;
    if (!hittest(e->x, e->y))
        return 3;
    const int32_t result = DialogSprite::mousePressed(e);
    sprite::SpriteBase* next = sprite("nextbutton");
    const GameTable& game = SharedGame::table();
    if (!pressTurns(next && next->isShowing(), command.equalsIgnoreCase("nextbutton"), game.storyNeedsNextButton))
        return result;
    SharedGame::playSound(game.storyPageSound);
    // The test given to turn() checks the archive first, so no image is made for a name that is
    // not there.
    if (!turn([this](const lang::String& name) { return inArchive(name) && showPicture(name); })) {
        command = "StoryBoardDone";
        DialogSprite::setVisible(false);
    }
    return 1;
}

} // namespace larder_shared
