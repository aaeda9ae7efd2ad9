/*
 * Pins down how the hash table behaves towards its callers: repeated keys, reference counts, text
 * keys, growth, negative hashes and enumeration. Keys and values that live on the stack are
 * declared before the table, so the table is destroyed first and gives back its references while
 * they still exist. Lookups mostly use a fresh key object, which shows that keys match by equality
 * and not by address.
 */
#include "oldengine/util/Hashtable.h"
#include "oldengine/lang/String.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using lang::String;
using util::Hashtable;

namespace {

// A key whose hash the test chooses; equal when the hashes are.
class HashKey : public lang::Object {
public:
    explicit HashKey(int32_t hash) : m_hash(hash) {}
    int32_t hashCode() const override { return m_hash; }
    bool equals(const Object* other) const override
    {
        // The cast gives null for a null argument or another type, and both then compare unequal.
        const auto* key = dynamic_cast<const HashKey*>(other);
        return key && key->m_hash == m_hash;
    }

private:
    int32_t m_hash;
};

} // namespace

TEST(Hashtable, NewerEntriesShadowOlderOnes)
{
    String first("first");
    String second("second");
    Hashtable table;
    table.put("key", &first);
    // Putting an equal key adds a second entry instead of replacing the first, hence the size of
    // 2. Each remove then takes away the newest entry and uncovers the one before.
    table.put(String("key"), &second);
    EXPECT_EQ(table.size(), 2);
    EXPECT_EQ(table.get(String("key")), &second);
    EXPECT_EQ(table.remove(String("key")), &second);
    EXPECT_EQ(table.get(String("key")), &first);
    EXPECT_EQ(table.remove(String("key")), &first);
    EXPECT_EQ(table.get(String("key")), nullptr);
    EXPECT_FALSE(table.containsKey(String("key")));
    EXPECT_EQ(table.remove(String("key")), nullptr);
}

TEST(Hashtable, HoldsReferencesOnKeysAndValues)
{
    auto* key = new String("k");
    auto* value = new String("v");
    {
        Hashtable table;
        table.put(key, value);
        EXPECT_EQ(key->getReferenceCount(), 2);
        EXPECT_EQ(value->getReferenceCount(), 2);
        // The live enumeration accounts for the third reference on the value, after the test's own
        // and the table's.
        Hashtable::HTEnum* values = table.elements();
        EXPECT_EQ(value->getReferenceCount(), 3);
        values->release();
        // The value now sits under two keys. The count of 1 after clear shows that both entries,
        // and the released enumeration, gave their references back.
        table.put(String("other"), value);
        table.clear();
        EXPECT_EQ(value->getReferenceCount(), 1);
        // Stored again so that the end of the scope tests the table's destructor, which must bring
        // both counts back to 1.
        table.put(key, value);
    }
    EXPECT_EQ(key->getReferenceCount(), 1);
    EXPECT_EQ(value->getReferenceCount(), 1);
    key->release();
    value->release();
}

TEST(Hashtable, StringKeysCompareByText)
{
    lang::Object value;
    Hashtable table;
    table.setStringKeys(true);
    table.put(String("sprite_1"), &value);
    // A null value is stored under the text "null". A lookup also returns null for a missing key,
    // so containsKey is what tells the two apart.
    table.put("null", nullptr);
    EXPECT_EQ(table.get(String("sprite_1")), &value);
    EXPECT_EQ(table.get(String("Sprite_1")), nullptr);
    EXPECT_TRUE(table.containsKey(String("null")));
}

TEST(Hashtable, GrowsFourfoldWhenHalfFull)
{
    lang::Object value;
    Hashtable table;
    for (int32_t i = 1; i <= 103; ++i) {
        table.put(String(i), &value);
        // The new size is four times the number of entries, not of buckets. The 51st entry passes
        // half of 100 and gives 4 * 51 = 204; the 103rd passes half of 204 and gives 4 * 103 =
        // 412.
        const int32_t expected = i < 51 ? 100 : i < 103 ? 204 : 412;
        ASSERT_EQ(table.bucketCount(), expected) << i;
    }
    for (int32_t i = 1; i <= 103; ++i)
        ASSERT_EQ(table.get(String(i)), &value) << i;
}

TEST(Hashtable, NegativeHashesFindTheirBucket)
{
    // In C++ the remainder of a negative number is negative: -12345 % 100 is -45, which is no
    // bucket index. INT32_MIN also has no positive counterpart in 32 bits, so negating it would
    // not help.
    HashKey negative(-12345);
    HashKey minimum(INT32_MIN);
    lang::Object a;
    lang::Object b;
    Hashtable table;
    table.put(&negative, &a);
    table.put(&minimum, &b);
    HashKey probe(-12345);
    EXPECT_EQ(table.get(&probe), &a);
    EXPECT_EQ(table.get(&minimum), &b);
}

TEST(Hashtable, EnumerationsVisitEveryEntryOnce)
{
    String one("1");
    String two("2");
    Hashtable table;
    table.put("a", &one);
    table.put("b", &two);
    table.put("a", &two);
    Hashtable::HTEnum* keys = table.keys();
    // A multiset, because the shadowed "a" must show up as well as the newer one.
    std::multiset<std::string> seen;
    while (keys->hasMoreElements())
        seen.insert(static_cast<String*>(keys->nextElement())->c_str());
    EXPECT_EQ(seen, (std::multiset<std::string>{"a", "a", "b"}));
    EXPECT_EQ(keys->nextElement(), nullptr);
    keys->release();
}

// Names that differ in their digits share a few buckets (a string's hash
// ORs its bytes): each is still found by its text, a duplicate shadows the
// first until removed, and what a lookup finds is what a walk of its bucket,
// in the enumerations' order, meets first, also after the table grew.
TEST(Hashtable, NumberedNamesAreFoundAsABucketWalkFindsThem)
{
    constexpr int32_t kNames = 3000;
    // The two extra values belong to the duplicates: index 3000 to the early "item_7", index 3001
    // to the late "item_9".
    std::vector<lang::Object> values(kNames + 2);
    Hashtable table;
    table.setStringKeys(true);
    table.put(String("item_7"), &values[kNames]);
    for (int32_t i = 0; i < kNames; ++i)
        table.put(String("item_") + String(i), &values[size_t(i)]);
    for (int32_t i = 0; i < kNames; ++i)
        ASSERT_EQ(table.get(String("item_") + String(i)), &values[size_t(i)]) << i;
    // Neither the bare prefix nor the first number past the end was stored, though their hashes
    // may lead to occupied buckets.
    EXPECT_EQ(table.get(String("item_")), nullptr);
    EXPECT_EQ(table.get(String("item_3000")), nullptr);

    // The earlier "item_7" and the later one met in one bucket again as the
    // table grew; the lookup finds the one the enumeration shows first.
    Hashtable::HTEnum* keys = table.keys();
    // Two enumerations are advanced in step, one call each per round, so that each value is paired
    // with the key of the same entry.
    Hashtable::HTEnum* elements = table.elements();
    lang::Object* firstSeven = nullptr;
    while (keys->hasMoreElements() && !firstSeven) {
        lang::Object* value = elements->nextElement();
        if (std::string(static_cast<String*>(keys->nextElement())->c_str()) == "item_7")
            firstSeven = value;
    }
    keys->release();
    elements->release();
    EXPECT_EQ(table.get(String("item_7")), firstSeven);

    // The same shadowing as in a small table, now in a shared bucket: two removals are needed
    // before the name is gone, and its neighbour "item_10" must survive them.
    table.put(String("item_9"), &values[kNames + 1]);
    EXPECT_EQ(table.get(String("item_9")), &values[kNames + 1]);
    EXPECT_EQ(table.remove(String("item_9")), &values[kNames + 1]);
    EXPECT_EQ(table.get(String("item_9")), &values[9]);
    EXPECT_EQ(table.remove(String("item_9")), &values[9]);
    EXPECT_FALSE(table.containsKey(String("item_9")));
    EXPECT_EQ(table.get(String("item_10")), &values[10]);
    table.clear();
    EXPECT_EQ(table.get(String("item_10")), nullptr);
}
