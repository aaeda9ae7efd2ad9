// The Larder program links the older sprite library as well (settings
// store, loading frame): both engines' classes of one name live side by
// side in one program.
#include "games/larder/engine/AnimateSprite.h"
#include "games/larder/engine/DialogSprite.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/DialogSprite.h"

#include <gtest/gtest.h>

TEST(LarderBesideOlderEngine, SameClassNamesStayApart)
{
    auto* larderSprite = new larder::AnimateSprite();
    auto* olderSprite = new sprite::AnimateSprite();
    auto* larderDialog = new larder::DialogSprite();
    auto* olderDialog = new sprite::DialogSprite();
    EXPECT_STREQ(larderSprite->getClassName(), olderSprite->getClassName());
    EXPECT_TRUE(larderDialog->isInstanceOf("FancyContainer"));
    EXPECT_TRUE(olderDialog->isInstanceOf("DialogSprite"));
    larderSprite->setPlaying(1, true);
    EXPECT_EQ(larderSprite->getFrameCount(), 0);
    for (lang::Object* o : {static_cast<lang::Object*>(larderSprite), static_cast<lang::Object*>(olderSprite),
                            static_cast<lang::Object*>(larderDialog), static_cast<lang::Object*>(olderDialog)})
        o->release();
}
