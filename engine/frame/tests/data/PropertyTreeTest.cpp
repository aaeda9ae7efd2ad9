/*
 * Builds small property trees in memory and checks how children are added, replaced, ordered,
 * looked up, converted and copied. A node keeps named children in an order that can be walked and
 * also finds them by name, so many tests look at both sides. Values hold text that typed readers
 * convert on demand, vectors hold children by index, and a store is a node that also carries a
 * file name and reading switches. Cloning and copyFrom are told apart by changing a child on one
 * side and reading it on the other.
 */
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Vantor::PropertyNode;
using Vantor::PropertyValue;

// Every name is followed by a space, so expected strings end in one, as in "b a ". It walks
// order() and makes no lookup, so a replaced child that stayed in the order would show up as an
// extra name.
std::string orderOf(const PropertyNode& node)
{
    std::string names;
    for (const auto& child : node.order())
        names += child->name() + " ";
    return names;
}

TEST(PropertyNode, AddOfAnExistingKeyReplacesItAndMovesItToTheEnd)
{
    PropertyNode node("n", "Sprite");
    node.addValue(std::make_unique<PropertyValue>("a", "1"));
    node.addValue(std::make_unique<PropertyValue>("b", "2"));
    // The second "a" drops the first from the order and goes in at the end, so "a b" becomes "b a"
    // and not "a b a".
    node.addValue(std::make_unique<PropertyValue>("a", "3"));
    EXPECT_EQ(orderOf(node), "b a ");
    EXPECT_EQ(node.getText("a"), "3");
    // Removing an unknown key must leave the other children as they are.
    node.remove("missing");
    node.remove("b");
    EXPECT_EQ(orderOf(node), "a ");
    EXPECT_FALSE(node.hasProperty("b"));
}

// Adding many at once gives what adding each in turn gives: the keys in the
// order of their last naming, the last value of each, the children they
// replace gone from the order, null items skipped.
TEST(PropertyNode, AddAllIsAddOfEachInTurn)
{
    // The nodes start as x, a, y. The first list gives x y b a with a=3, and the second gives a y
    // x c b with c=7 and b=8. The third mixes in null items, and the empty list must change
    // nothing.
    const std::vector<std::vector<const char*>> lists = {
        {"a=1", "b=2", "a=3"},
        {"b=4", "c=5", "x=6", "c=7", "b=8"},
        {"", "d=9", "", "a=10"},
        {},
    };
    // An empty entry becomes a null item, and anything else is split at its first '='. A new
    // object is made on every call, so the two nodes never share a child and one cannot hide a
    // mistake in the other.
    const auto item = [](const std::string& entry) -> Vantor::PropertyPtr {
        if (entry.empty())
            return nullptr;
        const std::size_t at = entry.find('=');
        return std::make_shared<PropertyValue>(entry.substr(0, at), entry.substr(at + 1));
    };
    for (const auto& list : lists) {
        // The trace shows the list's length, which is enough to tell the lists apart: 3, 5, 4 and
        // 0.
        SCOPED_TRACE(list.size());
        PropertyNode inTurn("n", "Sprite"), atOnce("n", "Sprite");
        // Both nodes start with the same three children, so the lists replace older children as
        // well as their own earlier entries.
        for (PropertyNode* node : {&inTurn, &atOnce})
            for (const char* entry : {"x=0", "a=0", "y=0"})
                node->add(item(entry));
        Vantor::VtVector<Vantor::PropertyPtr> items;
        for (const char* entry : list) {
            items.push_back(item(entry));
            inTurn.add(item(entry));
        }
        atOnce.addAll(items);
        // The order is compared first, then the text found by name, because a replacement has to
        // reach both the order and the lookup.
        EXPECT_EQ(orderOf(atOnce), orderOf(inTurn));
        for (const auto& child : inTurn.order())
            EXPECT_EQ(atOnce.getText(child->name()), inTurn.getText(child->name())) << child->name();
    }
}

TEST(PropertyNode, LookupsAreExactAndByClass)
{
    PropertyNode node("n", "Sprite");
    node.addNode("child", "Label");
    node.addVector("list");
    node.addValue(std::make_unique<PropertyValue>("Image", "x.png"));
    // Names are compared with their letter case, so "image" does not find "Image".
    EXPECT_FALSE(node.hasProperty("image"));
    EXPECT_TRUE(node.getNode("child"));
    // A typed getter gives nothing when the name exists but belongs to a child of another class.
    EXPECT_FALSE(node.getNode("list"));
    EXPECT_TRUE(node.getVector("list"));
    EXPECT_FALSE(node.getValue("child"));
    EXPECT_EQ(node.getPropertyPtr("nothing"), nullptr);
    EXPECT_EQ(node.getText("child"), "") << "a node has no text";
}

TEST(PropertyNode, GetBoolean)
{
    struct Case {
        const char* text;
        bool expected;
    };
    // Text counts as true unless it is empty or exactly "false". So "0", "no" and "FALSE" all read
    // as true, which is easy to break by adding a more usual conversion.
    const Case cases[] = {{"0", true}, {"", false}, {"false", false}, {"FALSE", true}, {"no", true}, {"true", true}};
    for (const auto& c : cases) {
        PropertyNode node("n", "Node");
        node.addValue(std::make_unique<PropertyValue>("flag", c.text));
        EXPECT_EQ(node.getBoolean("flag"), c.expected) << '"' << c.text << '"';
    }
    // A missing key reads as false, just like an empty text.
    EXPECT_FALSE(PropertyNode("n", "Node").getBoolean("flag"));
}

TEST(PropertyNode, GetEnumMatchesExactWordsOrGivesTheDefault)
{
    // The null pointer ends the list. getEnum is given no length, so a word list without it would
    // be read past its end.
    static const char* const words[] = {"left", "center", "right", nullptr};
    PropertyNode node("n", "Label");
    node.addValue(std::make_unique<PropertyValue>("align", "right"));
    node.addValue(std::make_unique<PropertyValue>("capital", "Center"));
    node.addNode("node", "Node");
    // The result is the word's index: "right" stands at 2. "Center" differs from "center" by a
    // capital and falls back to the default.
    EXPECT_EQ(node.getEnum("align", words, -1), 2);
    EXPECT_EQ(node.getEnum("capital", words, -1), -1);
    EXPECT_EQ(node.getEnum("missing", words, 7), 7);
    // A child that is a node has no text to match, so it gives the default just as a missing key
    // does.
    EXPECT_EQ(node.getEnum("node", words, 7), 7);
}

TEST(PropertyValue, Conversions)
{
    struct Case {
        const char* text;
        int integer;
        float single;
        double dual;
    };
    // The readers differ on purpose-made input: "#ff" is 255 as an integer but 0 as a float or
    // double, while "0x10" is 16 for all three. Trailing letters end the number, so "1.5abc" gives
    // 1 and 1.5, and text without a leading number gives 0.
    const Case cases[] = {
        {"", 0, 0.0f, 0.0},      {"42", 42, 42.0f, 42.0},  {"0x10", 16, 16.0f, 16.0},
        {"#ff", 255, 0.0f, 0.0}, {"1.5abc", 1, 1.5f, 1.5}, {"abc", 0, 0.0f, 0.0},
    };
    for (const auto& c : cases) {
        PropertyValue value("v", c.text);
        EXPECT_EQ(Vantor::propertyToInteger(&value), c.integer) << c.text;
        EXPECT_FLOAT_EQ(Vantor::propertyToFloat(&value), c.single) << c.text;
        EXPECT_DOUBLE_EQ(Vantor::propertyToDouble(&value), c.dual) << c.text;
    }
    PropertyNode node("n", "Node");
    // A node and a null pointer are accepted too and give the neutral result, 0 or an empty text.
    EXPECT_EQ(Vantor::propertyToInteger(&node), 0);
    EXPECT_EQ(Vantor::propertyToString(nullptr), "");
    // The constructor taking an int writes the number as text and sets the type name to "Integer".
    // Passing true as the third argument leaves the type name empty.
    EXPECT_EQ(PropertyValue("n", -7).text(), "-7");
    EXPECT_EQ(PropertyValue("n", -7).typeName(), "Integer");
    EXPECT_EQ(PropertyValue("n", "t", true).typeName(), "");
}

TEST(PropertyNode, CloneIsDeepAndKeepsTheOrder)
{
    PropertyNode node("n", "Sprite");
    node.addValue(std::make_unique<PropertyValue>("z", "1"));
    // addNode and addVector return the new child, so it can be filled in the same statement.
    node.addNode("a", "Node")->addValue(std::make_unique<PropertyValue>("inner", "x"));
    node.addVector("m")->addBoolean(true);
    auto copy = std::static_pointer_cast<PropertyNode>(node.clone());
    EXPECT_EQ(orderOf(*copy), "z a m ");
    EXPECT_EQ(copy->typeName(), "Sprite");
    // The change is made two levels down in the copy. If the clone shared the inner node, the
    // source would read "changed" as well.
    copy->getNode("a")->getValue("inner")->setText("changed");
    EXPECT_EQ(node.getNode("a")->getText("inner"), "x");
    EXPECT_EQ(copy->getVector("m")->get(0)->typeName(), "Boolean");
}

TEST(PropertyNode, CopyFromSharesTheChildren)
{
    auto source = std::make_shared<PropertyNode>("src", "Sprite");
    source->addValue(std::make_unique<PropertyValue>("x", "1"));
    PropertyNode target("t", "Node");
    target.copyFrom(source);
    EXPECT_EQ(target.name(), "src");
    EXPECT_EQ(target.typeName(), "Sprite");
    // The value is changed through the source after the copy, and the target sees "2" because both
    // hold the same child object. The name and type name were taken over too, replacing "t" and
    // "Node".
    source->getValue("x")->setText("2");
    EXPECT_EQ(target.getText("x"), "2");
}

TEST(PropertyStore, CloneKeepsTheSettings)
{
    Vantor::PropertyStore store("a.xml");
    // The mode and file name belong to the store and not to its children, so a clone that copied
    // the node part alone would lose them.
    store.setArchiveMode(4);
    store.addValue(std::make_unique<PropertyValue>("x", "1"));
    auto copy = std::static_pointer_cast<Vantor::PropertyStore>(store.clone());
    EXPECT_EQ(copy->fileName(), "a.xml");
    EXPECT_EQ(copy->archiveMode(), 4);
    EXPECT_EQ(copy->files().size(), 1u);
    EXPECT_EQ(copy->getText("x"), "1");
}

// The reading switches travel with a clone and with copyFrom: a copy reads
// the next file as the original would.
TEST(PropertyStore, CopiesReadAsTheOriginalWould)
{
    // The text needs both switches: the comment is kept as a child because of the first, and the
    // Label element becomes a value because of the second. The value is found under its element
    // name "Label", not under its id.
    const std::string text = "<root><!-- note --><Label id='title'>Hello</Label></root>";
    auto store = std::make_shared<Vantor::PropertyStore>("a.xml");
    store->setKeepComments(true);
    store->setOtherElementsAsNodes(false);
    auto cloned = std::static_pointer_cast<Vantor::PropertyStore>(store->clone());
    // It starts without a file name or changed switches, so whatever the checks find there came
    // through copyFrom.
    Vantor::PropertyStore copied;
    copied.copyFrom(store);
    EXPECT_EQ(copied.fileName(), "a.xml");
    for (Vantor::PropertyStore* copy : {cloned.get(), &copied}) {
        ASSERT_TRUE(copy->parseBuffer(text));
        // The two children are the comment and the Label. ASSERT stops the test here, before later
        // checks build on a failed read.
        ASSERT_EQ(copy->order().size(), 2u) << "the comment is kept";
        EXPECT_EQ(copy->getText("Label"), "Hello") << "a text element is a value";
    }
}

TEST(PropertyNode, SetBooleanWritesTrueOrFalseAndReplacesTheKey)
{
    PropertyNode node("n", "Settings");
    node.addValue(std::make_unique<PropertyValue>("fullscreen", "1"));
    node.addValue(std::make_unique<PropertyValue>("volume", "5"));
    struct Case {
        const char* name;
        bool flag;
        bool untyped;
        const char* text;
        const char* typeName;
    };
    // The first case replaces an existing key and gets the type name "Boolean". The second adds a
    // new key, and its untyped flag leaves the type name empty.
    const Case cases[] = {{"fullscreen", false, false, "false", "Boolean"}, {"usehints", true, true, "true", ""}};
    for (const Case& c : cases) {
        node.setBoolean(c.name, c.flag, c.untyped);
        auto value = node.getValue(c.name);
        ASSERT_TRUE(value) << c.name;
        EXPECT_EQ(value->text(), c.text) << c.name;
        EXPECT_EQ(value->typeName(), c.typeName) << c.name;
        // Both the replaced and the new value must be last in the order, and be the very object
        // that the lookup returns.
        EXPECT_EQ(node.order().back(), value) << c.name;
    }
    EXPECT_EQ(orderOf(node), "volume fullscreen usehints ");
}

TEST(PropertyItems, CopyFromTakesAValuesTextAndSharesAVectorsElements)
{
    auto source = std::make_shared<PropertyValue>("src", "text");
    PropertyValue value("v", "old");
    value.copyFrom(source);
    EXPECT_EQ(value.name(), "src");
    EXPECT_EQ(value.text(), "text");

    auto list = std::make_shared<Vantor::PropertyVector>("list");
    list->addValue(std::make_unique<PropertyValue>("", "a"));
    Vantor::PropertyVector copy("other");
    copy.copyFrom(list);
    EXPECT_EQ(copy.name(), "list");
    ASSERT_EQ(copy.size(), 1u);
    // Pointers are compared, not texts, since a cloned element would have the same text and pass.
    EXPECT_EQ(copy.get(0), list->get(0)) << "shared, not cloned";
}

TEST(PropertyVector, IndexOutOfRangeGivesNothing)
{
    Vantor::PropertyVector vector("v");
    vector.addNode("", "Sprite");
    vector.addValue(std::make_unique<PropertyValue>("", "t"));
    EXPECT_TRUE(vector.getNode(0));
    // Index 1 is in range but holds a value, so getNode gives nothing. With two elements, -1 and 2
    // are the nearest indexes outside either end.
    EXPECT_FALSE(vector.getNode(1));
    EXPECT_FALSE(vector.get(-1));
    EXPECT_FALSE(vector.get(2));
}

} // namespace
