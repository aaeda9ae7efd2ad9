/*
 * Shows how many hints are left and places one shared sparkle over shop sprites found by name. The
 * twinkle methods all end in twinkleAt, which restarts that sparkle, so a later target replaces an
 * earlier one. Until setTwinkles has supplied it, twinkleAt does nothing.
 */
#include "games/larder_shared/HintAids.h"

#include "games/larder_shared/SparkleSprite.h"
#include "games/larder_shared/rules/IdleRule.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/NumberSprite.h"
#include "oldengine/util/Random.h"


namespace larder_shared {

HintAids::HintAids(const HintTable& table, sprite::DialogSprite& shop, util::Random& random)
    : m_table(table), m_shop(shop), m_random(random)
{
}

void HintAids::showHints(int32_t stock, bool keepButton)
{
    if (auto* shown = dynamic_cast<sprite::NumberSprite*>(m_shop.sprite("numhints")))
        shown->setValue(stock);
    if (!keepButton)
        if (sprite::SpriteBase* s = m_shop.sprite("buttonhint"))
            if (sprite::ButtonMixin* button = sprite::ButtonMixin::of(s))
                button->enable(stock > 0);
}

void HintAids::twinkleAt(sprite::SpriteBase* target, int32_t period, int32_t alpha)
{
    if (!m_twinkles || !target)
        return;
    m_twinkles->setColorBalance(alpha, 128, 128, 128);
    m_shop.bringToFront(m_twinkles);
    // Spread 1: it fades in at once and stays in place.
    m_twinkles->start(period, target->x(), target->y(), 1, 0.0, 0.0);
}

bool HintAids::twinkleOnFirst(const char* prefix, int32_t last)
{
    // Missing or hidden numbers are skipped and do not end the search, so with only hint_3 visible
    // the twinkle goes there.
    for (int32_t n = 1; n <= last; ++n)
        if (sprite::SpriteBase* s = m_shop.sprite(lang::String(prefix) + n); s && s->isVisible()) {
            twinkleAt(s, kHintPeriod, 128);
            return true;
        }
    return false;
}

void HintAids::autoTwinkle(const SlotCopies& copiesOf)
{
    // Stays empty in a game without thermometers, which tells the chooser to leave that choice
    // out.
    std::function<bool()> thermometer;
    if (m_table.thermometers)
        thermometer = [this] { return twinkleOnFirst("therm_", 2); };
    std::vector<sprite::SpriteBase*> copies;
    chooseIdleSparkle(m_random, [this] { return twinkleOnHint(); }, thermometer, [&](int32_t slot) {
        // The list is reused from slot to slot, so it is cleared before each lookup; otherwise
        // copies from an earlier slot would twinkle too.
        copies.clear();
        if (!copiesOf(slot, copies))
            return false;
        for (sprite::SpriteBase* copy : copies)
            twinkleAt(copy, kItemPeriod, 100);
        return true;
    });
}

} // namespace larder_shared
