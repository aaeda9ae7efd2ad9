/*
 * Passes a value to a sprite whose kind the caller need not know: each function casts to the one
 * class that takes it, and a failed cast, like a null sprite, changes nothing.
 */
#include "oldengine/sprite/SpriteValues.h"

#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/NumberSprite.h"

namespace sprite {

void setText(SpriteBase* sprite, const lang::String& text)
{
    if (auto* font = dynamic_cast<NewFontSprite*>(sprite))
        font->setText(text);
}

void setNumber(SpriteBase* sprite, int32_t value)
{
    if (auto* number = dynamic_cast<NumberSprite*>(sprite))
        number->setValue(value);
}

void setFrame(SpriteBase* sprite, int32_t frame)
{
    if (auto* animated = dynamic_cast<AnimateSprite*>(sprite))
        animated->setFrame(frame);
}

} // namespace sprite
