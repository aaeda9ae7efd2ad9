/*
 * Checks how a score entry turns a time into a score and back, how it is stored, and how two
 * entries are ranked. The time is the value that counts: the score is 1048575 minus the time, held
 * within the range of int.
 */
#include "games/nookery5/app/Nookery5ScoreEntry.h"
#include "engine/frame/data/PropertyValue.h"

#include <gtest/gtest.h>

#include <climits>

using nookery5::Nookery5ScoreEntry;
using Vantor::PropertyNode;
using Vantor::PropertyValue;

namespace {

// Builds an entry from just the keys given, so a case can leave out the time and force the reader
// to use the score.
Nookery5ScoreEntry fromNode(const std::vector<std::pair<std::string, std::string>>& values)
{
    PropertyNode node("entry", "Nookery5Score");
    for (const auto& [key, text] : values)
        node.add(std::make_shared<PropertyValue>(key, text, true));
    Nookery5ScoreEntry entry;
    entry.readProperties(&node);
    return entry;
}

} // namespace

TEST(Nookery5ScoreEntryTest, TheTimeComesFromTimeElseFromTheScore)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> values;
        int time, score;
    };
    // A score of 983575 gives 1048575 - 983575 = 65000. A stored time wins even when it is 0, so
    // the score of 5 beside it is ignored. At the extremes the exact result does not fit an int
    // and is cut to INT_MAX.
    const Case cases[] = {
        {{{"playername", "Ada"}, {"time", "65000"}}, 65000, 983575},
        {{{"playername", "Ada"}, {"score", "983575"}}, 65000, 983575},
        {{{"uid", "3"}, {"name", "Ada"}, {"score", "983575"}}, 65000, 983575},
        {{{"time", "0"}, {"score", "5"}}, 0, 1048575},
        // Times beyond the base give negative scores; the extremes stay in range.
        {{{"time", "2000000"}}, 2000000, 1048575 - 2000000},
        {{{"time", "-2147483648"}}, INT_MIN, INT_MAX},
        {{{"score", "-2147483648"}}, INT_MAX, 1048575 - INT_MAX},
    };
    for (const Case& c : cases) {
        const Nookery5ScoreEntry entry = fromNode(c.values);
        EXPECT_EQ(entry.time(), c.time) << c.values.back().first << "=" << c.values.back().second;
        EXPECT_EQ(entry.score(), c.score);
    }
}

TEST(Nookery5ScoreEntryTest, WritingKeepsTheTimeAndTheGameType)
{
    const Nookery5ScoreEntry entry(Vantor::UTF8String("Ada"), 61234);
    // The node starts without a type name, so the name checked below must come from
    // writeProperties.
    PropertyNode node("entry", "");
    entry.writeProperties(node);
    EXPECT_EQ(node.typeName(), "Nookery5Score");
    EXPECT_EQ(node.getText("time"), "61234");
    EXPECT_EQ(node.getText("scorevalue"), "987341");
    Nookery5ScoreEntry back;
    back.readProperties(&node);
    EXPECT_EQ(back.time(), 61234);
    EXPECT_EQ(back.name().str(), "Ada");
}

TEST(Nookery5ScoreEntryTest, ShorterTimesRankFirstWithoutOverflow)
{
    struct Case {
        int time, other;
        int sign;
    };
    // A positive result means the entry ranks ahead. INT_MIN against INT_MAX would overflow if the
    // times were simply subtracted.
    for (const Case& c : {Case{60000, 61000, 1}, Case{61000, 60000, -1}, Case{5, 5, 0}, Case{INT_MIN, INT_MAX, 1},
                          Case{INT_MAX, INT_MIN, -1}}) {
        const Nookery5ScoreEntry a(Vantor::UTF8String("a"), c.time), b(Vantor::UTF8String("b"), c.other);
        const int result = a.compare(b);
        // Reduces the result to 1, 0 or -1, as only its sign matters.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.time << " vs " << c.other;
    }
    // Entries with a place rank by place.
    Nookery5ScoreEntry placed(Vantor::UTF8String("a"), 90000), other(Vantor::UTF8String("b"), 1000);
    // Place 2 beats place 7 although its time of 90000 is far longer than 1000.
    placed.setPlace(2);
    other.setPlace(7);
    EXPECT_GT(placed.compare(other), 0);
}
