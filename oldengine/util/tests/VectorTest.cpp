/*
 * Exercises util::Vector, which holds reference-counted objects, and util::TVector, which holds
 * plain values. Most cases build a short vector from single letters with addLetters, change it,
 * and compare the order read back by textsOf. Others watch reference counts, capacities or the
 * messages of thrown errors. Capacity matters to the setup of several cases, since it decides
 * whether a change finds a free slot at the front or at the end.
 */
#include "oldengine/util/Vector.h"
#include "oldengine/lang/String.h"
#include "oldengine/util/TVector.h"
#include "testing/ThrownMessage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using lang::String;
using util::Vector;

namespace {

// The texts of the vector's elements, in order; "-" for a null element.
std::string textsOf(Vector& vector)
{
    std::string texts;
    for (int32_t i = 0; i < vector.count(); ++i) {
        auto* text = static_cast<String*>(vector.elementAt(i));
        texts += text ? text->c_str() : "-";
    }
    return texts;
}

// Appends one single-letter string per letter.
void addLetters(Vector& vector, const char* letters)
{
    for (; *letters; ++letters) {
        auto* letter = new String(*letters);
        // The new string starts with the creator's reference and addElement takes another.
        // Dropping the first leaves the vector as sole owner, so removal or destruction frees the
        // letter.
        vector.addElement(letter);
        letter->release();
    }
}

using lang_test::thrownMessage;

} // namespace

TEST(Vector, GrowsByHalfAtLeastOneSlot)
{
    Vector vector(0);
    std::vector<int32_t> capacities;
    for (int i = 0; i < 13; ++i) {
        vector.addElement(nullptr);
        // Only changes of capacity are recorded. Growth adds half, rounded down, but at least one:
        // 1 gives 2, 4 gives 6, 9 gives 13.
        if (capacities.empty() || capacities.back() != vector.capacity())
            capacities.push_back(vector.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{1, 2, 3, 4, 6, 9, 13}));
}

TEST(Vector, HoldsAReferenceOnEveryElement)
{
    auto* text = new String("a");
    {
        Vector vector;
        vector.addElement(text);
        vector.insertElementAt(text, 0);
        // One reference from new and one for each of the two slots, though both hold the same
        // object.
        EXPECT_EQ(text->getReferenceCount(), 3);
        vector.removeElementAt(1);
        EXPECT_EQ(text->getReferenceCount(), 2);
    }
    // The inner scope has destroyed the vector, which must give back the reference of the element
    // still in it.
    EXPECT_EQ(text->getReferenceCount(), 1);
    text->release();
}

TEST(Vector, KeepsOrderThroughTheFrontGap)
{
    // Capacity 4: removing the front leaves a gap; the next append fills the
    // last slot, the one after moves the elements to the front.
    Vector vector(4);
    addLetters(vector, "abc");
    vector.removeElementAt(0);
    addLetters(vector, "d");
    addLetters(vector, "e");
    EXPECT_EQ(textsOf(vector), "bcde");
    EXPECT_EQ(vector.capacity(), 4);

    vector.removeElementAt(0);
    vector.insertElementAt(new String("x"), 0);
    vector.elementAt(0)->release(); // the vector keeps its own reference
    // With x, c, d and e in place this is a fifth element, so the vector must outgrow its capacity
    // of 4 in the middle of an insert. The null also has to pass through insertion and removal.
    vector.insertElementAt(nullptr, 2);
    vector.removeElementAt(2);
    addLetters(vector, "f");
    EXPECT_EQ(textsOf(vector), "xcdef");
}

TEST(Vector, RemovalsCloseTheShorterSide)
{
    struct Case {
        int32_t index;
        const char* left;
    } cases[] = {{0, "bcdefg"}, {1, "acdefg"}, {3, "abcefg"}, {5, "abcdeg"}, {6, "abcdef"}};
    for (const Case& c : cases) {
        Vector vector;
        addLetters(vector, "abcdefg");
        // Of seven elements, index 1 has one before it and five after, index 5 the reverse, and
        // index 3 has three on both sides. The append that follows shows that the end is still in
        // the right place.
        vector.removeElementAt(c.index);
        EXPECT_EQ(textsOf(vector), c.left) << c.index;
        addLetters(vector, "h");
        EXPECT_EQ(textsOf(vector), std::string(c.left) + "h") << c.index;
    }
}

TEST(Vector, InsertsAnywhere)
{
    struct Case {
        int32_t index;
        const char* result;
    } cases[] = {{0, "Xabcd"}, {1, "aXbcd"}, {3, "abcXd"}, {4, "abcdX"}};
    for (const Case& c : cases) {
        // Both rounds start from "abcd" with one slot free of five: at the end without a gap, at
        // the front once "_" is removed. The result must not depend on which.
        for (bool gap : {false, true}) {
            Vector vector(5);
            addLetters(vector, gap ? "_abcd" : "abcd");
            if (gap)
                vector.removeElementAt(0);
            auto* x = new String("X");
            vector.insertElementAt(x, c.index);
            x->release();
            EXPECT_EQ(textsOf(vector), c.result) << c.index << (gap ? " after a gap" : "");
        }
    }
}

TEST(Vector, BadIndexesThrow)
{
    Vector vector;
    addLetters(vector, "ab");
    // An insert may use the index equal to the count, so with two elements 3 is the first one too
    // large. Reading and removing stop at 1 and throw a different message.
    EXPECT_EQ(thrownMessage([&] { vector.insertElementAt(nullptr, 3); }), "Index out of bounds");
    EXPECT_EQ(thrownMessage([&] { vector.insertElementAt(nullptr, -1); }), "Index out of bounds");
    EXPECT_EQ(thrownMessage([&] { vector.elementAt(-1); }), "Index out of range");
    EXPECT_EQ(thrownMessage([&] { vector.elementAt(2); }), "Index out of range");
    EXPECT_EQ(thrownMessage([&] { vector.removeElementAt(2); }), "Index out of range");
    // The errors above must not leave the vector locked.
    EXPECT_EQ(vector.getLockDepth(), 0);
    vector.insertElementAt(nullptr, 2);
    EXPECT_EQ(vector.count(), 3);
}

TEST(Vector, FindsAndRemovesByEquals)
{
    Vector vector;
    vector.addElement(nullptr);
    addLetters(vector, "abab");
    // A separate object from the stored letters, so a match has to come from equal text, not from
    // the same pointer. The null at index 0 must be passed over.
    String b("b");
    EXPECT_EQ(vector.indexOf(&b), 2);
    EXPECT_TRUE(vector.removeElement(&b));
    EXPECT_EQ(textsOf(vector), "-aab");
    String z("z");
    EXPECT_FALSE(vector.removeElement(&z));
    EXPECT_EQ(vector.indexOf(&z), -1);
}

TEST(Vector, CopyIntoHandsOverReferences)
{
    auto* text = new String("a");
    Vector vector;
    vector.addElement(text);
    vector.addElement(nullptr);
    lang::ObjectArray array;
    vector.copyInto(array);
    EXPECT_EQ(array.length(), 2);
    EXPECT_EQ(array[0], text);
    // The test, the vector and the array hold one reference each. Releasing the array's elements
    // and emptying the vector bring the count back to 1.
    EXPECT_EQ(text->getReferenceCount(), 3);
    array.releaseElements();
    vector.removeAllElements();
    EXPECT_EQ(vector.count(), 0);
    EXPECT_EQ(text->getReferenceCount(), 1);
    text->release();
}

TEST(TVector, PlainValuesInOrder)
{
    util::TVector<int> numbers;
    EXPECT_EQ(numbers.capacity(), 10);
    for (int i = 0; i < 12; ++i)
        numbers.addElement(i * 10);
    // The eleventh value outgrows the first 10 slots, and half of 10 is added.
    EXPECT_EQ(numbers.capacity(), 15);
    // Removing 0 leaves 10 to 110, where index 9 is 100. Ten values then remain, so index 10 is
    // past the end and is answered with false, not an exception.
    EXPECT_TRUE(numbers.removeAt(0));
    EXPECT_TRUE(numbers.removeAt(9));
    EXPECT_FALSE(numbers.removeAt(10));
    EXPECT_EQ(numbers.count(), 10);
    EXPECT_EQ(numbers.elementAt(0), 10);
    EXPECT_EQ(numbers.elementAt(8), 90);
    EXPECT_EQ(numbers.elementAt(9), 110);
    EXPECT_EQ(numbers.indexOf(90), 8);
    EXPECT_EQ(numbers.indexOf(100), -1);
    numbers.removeAllElements();
    EXPECT_EQ(numbers.count(), 0);
    EXPECT_STREQ(numbers.getClassName(), "TVectorBase");
}
