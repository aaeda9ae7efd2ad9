#include "platform/system/SharedByBytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using platform::SharedByBytes;
using namespace std::string_literals;

// A reading that counts how many of its kind are alive.
struct Reading {
    explicit Reading(std::string from) : bytes(std::move(from)) { ++alive; }
    ~Reading() { --alive; }
    std::string bytes;
    static inline std::atomic<int> alive{0};
};

// Every bytes hash alike: only the full compare keeps them apart.
struct OneHash {
    std::size_t operator()(std::string_view) const { return 7; }
};

template <typename Readings>
struct Reader {
    Readings readings;
    int reads = 0;
    std::shared_ptr<const Reading> get(std::string_view bytes)
    {
        return readings.get(bytes, [&] {
            ++reads;
            return std::make_shared<const Reading>(std::string(bytes));
        });
    }
};

template <typename Readings>
class SharedByBytesTest : public ::testing::Test {};
using Hashes = ::testing::Types<SharedByBytes<Reading>, SharedByBytes<Reading, OneHash>>;
TYPED_TEST_SUITE(SharedByBytesTest, Hashes);

// With the real hash and with one where all bytes collide: the same bytes
// share a reading, other bytes (a prefix, one byte changed, a byte past the
// end, none) each get their own.
TYPED_TEST(SharedByBytesTest, SameBytesShareOneReadingAndOtherBytesAreKeptApart)
{
    Reader<TypeParam> reader;
    const std::vector<std::string> distinct = {"effect", "effec", "effecT", "effect\0"s, ""};
    std::vector<std::shared_ptr<const Reading>> held;
    for (const std::string& bytes : distinct)
        held.push_back(reader.get(bytes));
    for (size_t i = 0; i < distinct.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(held[i]->bytes, distinct[i]);
        EXPECT_EQ(reader.get(std::string(distinct[i])), held[i]);
    }
    EXPECT_EQ(reader.reads, static_cast<int>(distinct.size()));
}

TYPED_TEST(SharedByBytesTest, AReadingGoesWithItsLastUserAndIsReadAnewAfter)
{
    Reader<TypeParam> reader;
    const int aliveBefore = Reading::alive;
    auto first = reader.get("bytes");
    auto second = reader.get("bytes");
    auto other = reader.get("other");
    first.reset();
    EXPECT_EQ(Reading::alive, aliveBefore + 2);
    second.reset();
    EXPECT_EQ(Reading::alive, aliveBefore + 1);
    EXPECT_EQ(reader.reads, 2);

    auto again = reader.get("bytes");
    EXPECT_EQ(reader.reads, 3);
    EXPECT_EQ(again->bytes, "bytes");
    EXPECT_EQ(reader.get("other"), other);
}

// A failed reading is handed back and not held: the next ask reads again.
TEST(SharedByBytes, AFailedReadingIsNotHeld)
{
    SharedByBytes<Reading> readings;
    int reads = 0;
    auto fail = [&] {
        ++reads;
        return std::shared_ptr<const Reading>();
    };
    EXPECT_EQ(readings.get("damaged", fail), nullptr);
    EXPECT_EQ(readings.get("damaged", fail), nullptr);
    EXPECT_EQ(reads, 2);
}

// A reading may need others (a font description loads the descriptions of
// its pictures): reading one asks the same helper for another.
TEST(SharedByBytes, AReadingMayAskForAnother)
{
    SharedByBytes<Reading> readings;
    std::shared_ptr<const Reading> inner;
    auto outer = readings.get("outer", [&] {
        inner = readings.get("inner", [] { return std::make_shared<const Reading>("inner"); });
        return std::make_shared<const Reading>("outer");
    });
    ASSERT_TRUE(inner && outer);
    EXPECT_EQ(readings.get("inner", [] { return std::make_shared<const Reading>("again"); }), inner);
}

// Readings held by users that outlive the helper (clips destroyed at exit)
// are let go safely after it.
TEST(SharedByBytes, AReadingMayOutliveTheHelper)
{
    const int aliveBefore = Reading::alive;
    std::shared_ptr<const Reading> kept;
    {
        Reader<SharedByBytes<Reading>> reader;
        kept = reader.get("kept");
    }
    EXPECT_EQ(kept->bytes, "kept");
    kept.reset();
    EXPECT_EQ(Reading::alive, aliveBefore);
}

// Loaders on several threads ask for a few bytes at once while their users
// let readings go: at every moment, the users of one bytes hold one reading.
TEST(SharedByBytes, ThreadsAskingAndLettingGoShareOneReadingAtATime)
{
    SharedByBytes<Reading> readings;
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    std::shared_ptr<const Reading> pinned = readings.get("0", [] { return std::make_shared<const Reading>("0"); });
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                const std::string bytes = std::to_string((round + t) % 3);
                auto reading = readings.get(bytes, [&] { return std::make_shared<const Reading>(bytes); });
                if (reading->bytes != bytes)
                    ++mismatches;
                if (bytes == "0" && reading != pinned)
                    ++mismatches;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, 0);
}

} // namespace
