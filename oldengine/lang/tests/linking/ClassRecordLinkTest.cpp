// Linked as a game links: this program names nothing of the game library nor
// of the engine library below it, so only their class records can keep them.
#include "oldengine/lang/Class.h"

#include <gtest/gtest.h>

TEST(ClassRecords, SurviveLinkingFromLibrariesThatNothingNames)
{
    for (const char* name : {"EngineSprite", "GameCustomer"}) {
        lang::Class* record = lang::Class::forName(lang::String(name));
        ASSERT_NE(record, nullptr) << name;
        lang::Object* made = record->newInstance();
        EXPECT_STREQ(made->getClassName(), name);
        made->release();
    }
}
