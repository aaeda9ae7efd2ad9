/*
 * Steps through story pictures on a background child and ends with a command of its own. A press
 * goes to the base dialog first, and its command string tells whether the next button was hit. The
 * page logic then either brings up another picture through showPicture or hides the board.
 */
#include "games/larder/StoryBoard.h"

#include "games/larder/LarderCanvas.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/Image.h"

namespace larder {

StoryBoard::StoryBoardClass storyBoardClass;

bool StoryBoard::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "StoryBoard") || DialogSprite::isInstanceOf(className);
}

bool StoryBoard::showPicture(const lang::String& name)
{
    auto* image = new Image(name);
    const bool readable = image->hasPixels();
    Sprite* background = sprite("bg");
    if (readable && background)
        background->setImage(image);
    // The reference from new is given up on both paths, readable or not.
    image->release();
    return readable;
}

void StoryBoard::setVisible(bool flag)
{
    if (flag)
        showPicture(shownName());
    DialogSprite::setVisible(flag);
}

int32_t StoryBoard::mousePressed(Event* e)
{
    if (!isVisible())
        return notTaken;
    getBounds();
    if (!hittest(e->x, e->y))
        return used;
    const int32_t result = DialogSprite::mousePressed(e);
    Sprite* next = sprite("nextbutton");
    const bool onNext = result == command && commandString.equalsIgnoreCase("nextbutton");
    if (!pressTurns(next && next->isVisible(), onNext, true))
        return result;
    if (LarderCanvas* canvas = LarderCanvas::instance())
        canvas->playSound(kPageSound);
    // A name must pass inArchive before showPicture tries it, so absent pages cost no picture.
    if (turn([this](const lang::String& name) { return inArchive(name) && showPicture(name); })) {
        commandString = lang::String();
        return used;
    }
    commandString = "StoryBoardDone";
    DialogSprite::setVisible(false);
    return command;
}

} // namespace larder
