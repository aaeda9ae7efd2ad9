/*
 * Switches between the four pictures of an upgrade and scatters twinkles over a newly chosen one.
 * sparkle() first drops finished twinkles, then starts the fade and adds new clones; the listener
 * is told when the picture is in and has to hide the old one itself. The twinkle list is shared by
 * all rows of the dialog, so clear() empties it for every row at once.
 */
#include "games/larder2/UpgradeSparkle.h"

#include "games/larder_shared/Completion.h"
#include "games/larder_shared/SparkleSprite.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/ImageSprite.h"
#include "oldengine/util/Random.h"

#include <algorithm>
#include <cstdio>

namespace larder2 {

UpgradeSparkle::~UpgradeSparkle()
{
    for (sprite::SpriteBase* s : m_twinkles)
        s->release();
}

void UpgradeSparkle::showChoice(const lang::String& prefix, int32_t choice, int32_t first)
{
    if (choice < 0 || choice > 3)
        return;
    // With first at 1, option 0's picture is left as it is.
    for (int32_t j = first; j <= 3; ++j)
        if (sprite::SpriteBase* s = m_dialog.sprite(prefix + j))
            s->setVisible(j == choice);
}

sprite::SpriteBase* UpgradeSparkle::oldPicture(const lang::String& prefix, int32_t choice)
{
    // The lowest number wins: with 0 and 2 visible and choice 3, picture 0 is returned.
    for (int32_t j = 0; j <= 3; ++j)
        if (sprite::SpriteBase* s = m_dialog.sprite(prefix + j); j != choice && s && s->isVisible())
            return s;
    return m_dialog.sprite(prefix + 0);
}

int32_t UpgradeSparkle::rowOf(const sprite::SpriteBase* picture, int32_t first, int32_t last,
                              const std::function<lang::String(int32_t)>& prefix)
{
    for (int32_t r = first; picture && r <= last; ++r)
        for (int32_t j = 0; j <= 3; ++j)
            if (m_dialog.sprite(prefix(r) + j) == picture)
                return r;
    return -1;
}

void UpgradeSparkle::dropFinished()
{
    auto finished = [this](sprite::SpriteBase* s) {
        // A twinkle that is no longer visible counts as finished. The reference held here keeps it
        // alive through its removal, so the release comes last.
        if (s->isVisible())
            return false;
        m_dialog.removeSprite(s);
        s->release();
        return true;
    };
    m_twinkles.erase(std::remove_if(m_twinkles.begin(), m_twinkles.end(), finished), m_twinkles.end());
}

bool UpgradeSparkle::sparkle(const lang::String& prefix, int32_t choice, bool fadeOld, sprite::SpriteBase* twinkle,
                             window::Receiver* listener)
{
    auto* picture = dynamic_cast<sprite::ImageSprite*>(m_dialog.sprite(prefix + choice));
    if (!picture) {
        std::fprintf(stderr, "Larder2: no picture %s%d; the choice shows at once\n", prefix.c_str(), choice);
        return false;
    }
    dropFinished();
    picture->setAlphaBalance(0);
    picture->setAlphaDestination(128, kFadeInSteps, false);
    larder_shared::setCompletion(picture, listener, "sparkleInDone");
    picture->setVisible(true);
    sprite::SpriteBase* old = oldPicture(prefix, choice);
    // The last argument leaves the old picture visible at alpha 0, so oldPicture() still finds it
    // when the listener comes to hide it.
    if (old && fadeOld)
        old->setAlphaDestination(0, kFadeOutSteps, false);
    // For choice 0 the fallback can be the new picture itself, which must not be placed below
    // itself.
    if (old && old != picture)
        m_dialog.insertSpriteBelow(picture, old);
    if (!twinkle)
        return true;
    util::Random random;
    // Tries that miss the picture are dropped, so the count follows its opaque area: a tenth of
    // the field gives about 150 twinkles.
    for (int32_t i = 0; i < kTries; ++i) {
        const int32_t x = 10 + random.nextInt(780);
        const int32_t y = 10 + random.nextInt(580);
        if (!picture->hittestPixel(x, y, 1))
            continue;
        sprite::SpriteBase* made = twinkle->clone();
        auto* copy = dynamic_cast<larder_shared::SparkleSprite*>(made);
        if (!copy) {
            made->release();
            // Still true, because the fade has begun and its completion will come.
            return true;
        }
        copy->start(25 + random.nextInt(25), x, y, 10, 0.0, 0.0);
        m_dialog.insertSpriteBelow(copy, picture);
        m_twinkles.push_back(copy);
    }
    return true;
}

void UpgradeSparkle::clear()
{
    for (sprite::SpriteBase* s : m_twinkles) {
        m_dialog.removeSprite(s);
        s->release();
    }
    m_twinkles.clear();
}

} // namespace larder2
