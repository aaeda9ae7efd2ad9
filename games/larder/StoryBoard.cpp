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

bool StoryBoard::showPicture(int32_t n)
{
    auto* image = new Image(lang::String("+storyboard") + chapter + "_" + n);
    const bool readable = image->hasPixels();
    Sprite* background = sprite("bg");
    if (readable && background)
        background->setImage(image);
    image->release();
    return readable;
}

void StoryBoard::setVisible(bool flag)
{
    if (flag)
        showPicture(picture);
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
    if (result != command || !commandString.equalsIgnoreCase("nextbutton"))
        return result;
    if (LarderCanvas* canvas = LarderCanvas::instance())
        canvas->playSound(kPageSound);
    if (showPicture(picture + 1)) {
        ++picture;
        commandString = lang::String();
        return used;
    }
    commandString = "StoryBoardDone";
    DialogSprite::setVisible(false);
    return command;
}

} // namespace larder
