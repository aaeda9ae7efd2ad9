/*
 * Checks that the class names written in manifests lead to the right objects. Each name is looked
 * up as a class record, the record makes an instance, and the instance is asked for its own class
 * name and for one it inherits from. The two names can differ: "Sprite" makes an ImageSprite.
 */
#include "oldengine/lang/Class.h"
#include "oldengine/sprite/ButtonSprite.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/RectButtonSprite.h"
#include "oldengine/sprite/TransitionBase.h"

#include <gtest/gtest.h>

TEST(SpriteClassRecords, ManifestNamesMakeTheirKinds)
{
    const struct {
        const char* name;
        const char* className;
        // A base class, which shows that isInstanceOf looks beyond the object's own name.
        const char* alsoA;
    } cases[] = {
        {"Sprite", "ImageSprite", "SpriteBase"},
        {"AnimateSprite", "AnimateSprite", "ImageSprite"},
        {"ButtonSprite", "ButtonSprite", "AnimateSprite"},
        {"BoundsSprite", "BoundsSprite", "SpriteBase"},
        {"FancyContainer", "FancyContainer", "BoundsSprite"},
        {"DialogSprite", "DialogSprite", "FancyContainer"},
        {"RectButtonSprite", "RectButtonSprite", "BoundsSprite"},
        {"TransitionBase", "TransitionBase", "Object"},
    };
    for (const auto& c : cases) {
        lang::Class* record = lang::Class::forName(lang::String(c.name));
        ASSERT_NE(record, nullptr) << c.name;
        lang::Object* made = record->newInstance();
        EXPECT_STREQ(made->getClassName(), c.className);
        EXPECT_TRUE(made->isInstanceOf(c.className));
        EXPECT_TRUE(made->isInstanceOf(c.alsoA)) << c.name;
        // newInstance leaves the caller a reference to release.
        made->release();
    }
    EXPECT_EQ(lang::Class::forName(lang::String("ImageSprite")), nullptr); // known as "Sprite"
}
