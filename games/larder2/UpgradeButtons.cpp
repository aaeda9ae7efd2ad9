/*
 * Finds one row's button and its three options by name and sets their state cells, passing over a
 * name the dialog lacks.
 */
#include "games/larder2/UpgradeButtons.h"

#include "oldengine/lang/String.h"
#include "oldengine/sprite/ButtonSprite.h"
#include "oldengine/sprite/DialogSprite.h"

namespace larder2 {

void setUpgradeRowLooks(sprite::DialogSprite& dialog, int32_t row)
{
    if (auto* b = dynamic_cast<sprite::ButtonSprite*>(dialog.sprite(lang::String("btnupgrade") + row)))
        b->setStateFrames(2, 0, 1, 3, 1, -2, -2);
    for (int32_t c = 1; c <= 3; ++c) {
        sprite::SpriteBase* option = dialog.sprite(lang::String("upgrade") + row + "-" + c);
        if (!option)
            continue;
        if (auto* b = dynamic_cast<sprite::ButtonSprite*>(option))
            b->setStateFrames(0, 0, 1, 2, -1, -2, -2);
        // Outside the button test on purpose: an option that is no ButtonSprite is hidden too.
        option->setVisible(false);
    }
}

} // namespace larder2
