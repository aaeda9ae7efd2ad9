/*
 * Checks the class records that stand in for run-time type information: looking them up by name,
 * walking their bases to answer kind questions, and turning a record and an object address into
 * text. The cases rely on records that are already in the table, while the twin test adds two of
 * its own.
 */
#include "games/nookery5/engine/ClassRecord.h"
#include "games/nookery5/engine/ObjectRecords.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

// An unknown name fails the test here but still returns null, and isKindOf then answers false, so
// the test goes on to its next case.
const ClassRecord* record(const char* name)
{
    const ClassRecord* found = ClassRecord::find(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

TEST(ClassRecordTest, KindFollowsEveryBaseDepthFirst)
{
    struct Case {
        const char* record;
        const char* target;
        bool kind;
    };
    for (const Case c : {
             Case{"SceneTransitionAlpha", "SceneTransitionAlpha", true},
             Case{"SceneTransitionAlpha", "Dialog", true},
             Case{"SceneTransitionAlpha", "BaseObject", true},
             // Through the second base of "Dialog".
             Case{"SceneTransitionAlpha", "iInputListener", true},
             Case{"Sprite", "iClippable", true},
             Case{"ImageDataBufferD3D", "ImageData", true},
             Case{"Label", "iInputListener", false},
             Case{"Scene", "SceneTransition", false},
             Case{"BaseObject", "Interface", false},
         })
        EXPECT_EQ(ClassRecord::isKindOf(record(c.record), record(c.target)), c.kind) << c.record << " / " << c.target;
    EXPECT_FALSE(ClassRecord::isKindOf(nullptr, record("BaseObject")));
    EXPECT_FALSE(ClassRecord::isKindOf(record("BaseObject"), nullptr));
}

TEST(ClassRecordTest, RecordsAreKnownByAddressNotByName)
{
    // Defining the same name twice gives two separate records. Neither is a kind of the other,
    // though both lead to the same base.
    const ClassRecord& first = ClassRecordTable::instance().define("TwinRecord", {"MessageData"});
    const ClassRecord& second = ClassRecordTable::instance().define("TwinRecord", {"MessageData"});
    EXPECT_NE(&first, &second);
    EXPECT_FALSE(ClassRecord::isKindOf(&first, &second));
    EXPECT_TRUE(ClassRecord::isKindOf(&second, record("MessageData")));
    // The list of bases ends with a null entry, so a root class has null in first place.
    EXPECT_EQ(std::string(record("BaseObject")->bases()[0] ? "base" : "none"), "none");
}

TEST(ClassRecordTest, TextFormsNameTheRecordAndTheAddress)
{
    int object = 0;
    char address[32];
    // The expected address is printed with the same "%p" form, because its look differs between
    // platforms.
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(&object));
    EXPECT_EQ(toShortString(record("Sprite"), &object), std::string("Sprite: ") + address);
    EXPECT_EQ(toString(record("Sprite"), &object), std::string("Sprite: ") + address + "; ");
}

} // namespace
} // namespace Vantor
