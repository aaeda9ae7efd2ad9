#pragma once
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/SpriteBase.h"

namespace larder_shared {

// Shows or hides the sprite, when there is one.
inline void showSprite(sprite::SpriteBase* s, bool shown)
{
    if (s)
        s->setVisible(shown);
}

// Shows or hides the dialog's child of that name, when there are both.
inline void showChild(sprite::DialogSprite* dialog, const char* childName, bool shown)
{
    showSprite(dialog ? dialog->sprite(childName) : nullptr, shown);
}

} // namespace larder_shared
