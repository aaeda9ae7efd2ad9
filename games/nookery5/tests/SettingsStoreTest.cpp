/*
 * Runs SettingsManager through whole game runs and checks what it leaves in the registry. Tests
 * seed values with put, make a store with start, then compare what the store's getters say with
 * what stored reads straight from the registry. The life of the store object stands for one run:
 * making it loads the values and marks the run unclean, and destroying it marks the run clean. The
 * order of seeding, starting and resetting is therefore part of what is tested.
 */
#include "engine/frame/runtime/Message.h"
#include "games/nookery5/app/Nookery5GameSettings.h"
#include "games/nookery5/engine/SettingsManager.h"
#include "platform/registry/RegistryKey.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

using namespace Vantor;
using platform::RegistryHive;
using platform::RegistryKey;
using platform::RegistryValue;

namespace {

constexpr const char* kKey = "Software\\Quillmarch\\testgame";

struct SettingsStoreTest : ::testing::Test {
    // As a fixture member it exists before the test body runs and outlives the stores, which are
    // locals of that body.
    testing_support::TempHome home;

    // One run of the game: the store made (and loaded) over fresh settings.
    static std::unique_ptr<SettingsManager> start(const std::string& gameId = "testgame", bool windowExists = false)
    {
        return std::make_unique<SettingsManager>(std::make_unique<nookery5::Nookery5GameSettings>(), gameId,
                                                 windowExists);
    }
    static nookery5::Nookery5GameSettings& fields(SettingsManager& store)
    {
        // The cast is unchecked; it holds because start hands the store a Nookery5GameSettings.
        return static_cast<nookery5::Nookery5GameSettings&>(store.settings());
    }
    static std::string stored(const char* name, const char* key = kKey)
    {
        auto value = RegistryKey::open(RegistryHive::CurrentUser, key).value(name);
        // A missing value becomes readable text, so a comparison fails with a message instead of
        // reading through an empty result.
        return value ? value->text : "<none>";
    }
    static void put(const char* name, const RegistryValue& value)
    {
        RegistryKey::create(RegistryHive::CurrentUser, kKey).setValue(name, value);
    }
};

TEST_F(SettingsStoreTest, AFirstRunWritesSixValuesMarkedUncleanUntilItsEnd)
{
    auto store = start();
    const std::vector<RegistryKey::Entry> values = RegistryKey::open(RegistryHive::CurrentUser, kKey).values();
    std::vector<std::pair<std::string, std::string>> written;
    for (const RegistryKey::Entry& entry : values)
        written.emplace_back(entry.name, entry.value.text);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"fullscreen", "true"}, {"usehints", "true"},     {"soundvolume", "0.5"},
        {"musicvolume", "0.5"}, {"shareonline", "false"}, {"shutdowncorrect", "false"},
    };
    // Comparing whole vectors checks the order and the count too, so a seventh value would fail
    // here.
    EXPECT_EQ(written, expected);
    store.reset();
    EXPECT_EQ(stored("shutdowncorrect"), "true");
}

TEST_F(SettingsStoreTest, AfterAKilledRunTheNextStartsWindowedAndSavesIt)
{
    // What a run that died leaves behind.
    put("fullscreen", RegistryValue::string("true"));
    put("shutdowncorrect", RegistryValue::string("false"));
    auto store = start();
    // The stored "true" loses to the unclean mark, at first only in memory.
    EXPECT_FALSE(store->isFullscreen());
    EXPECT_EQ(stored("fullscreen"), "true") << "nothing saved until the run saves";
    store->save();
    EXPECT_EQ(stored("fullscreen"), "false");
}

TEST_F(SettingsStoreTest, OnlyEmptyAndFalseMeanTheLastRunDidNotEndCleanly)
{
    struct Case {
        const char* text;
        bool clean;
    };
    // Both values are seeded anew on each pass, because the store of the pass before ends with the
    // loop body and leaves the mark "true". "0" counts as clean: it is neither empty nor "false".
    for (const Case c : {Case{"", false}, Case{"false", false}, Case{"0", true}, Case{"true", true}}) {
        put("fullscreen", RegistryValue::string("true"));
        put("shutdowncorrect", RegistryValue::string(c.text));
        auto store = start();
        EXPECT_EQ(store->isFullscreen(), c.clean) << '"' << c.text << '"';
        EXPECT_FALSE(store->wasShutdownCorrect()) << "false while the game runs";
    }
}

TEST_F(SettingsStoreTest, StoredValuesAreReadBackWithinTheirLimits)
{
    put("musicvolume", RegistryValue::string("0.25"));
    put("shareonline", RegistryValue::string("true"));
    put("usehints", RegistryValue::string("false" + std::string(255, ' '))); // 261 bytes with its zero
    put("soundvolume", RegistryValue::fromNumber(1)); // a number reads as its decimal text
    put("unknown", RegistryValue::binary({1, 2}));
    auto store = start();
    EXPECT_FLOAT_EQ(store->musicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(store->soundVolume(), 1.0f);
    EXPECT_TRUE(fields(*store).isShareOnline());
    // A skipped value leaves the default, the same "true" that a first run writes.
    EXPECT_TRUE(fields(*store).useHints()) << "the oversized value is skipped";
    EXPECT_EQ(stored("soundvolume"), "1");
}

TEST_F(SettingsStoreTest, SwitchingFullScreenIsSavedAtOnceOnlyByAStoreMadeWithTheWindow)
{
    for (const bool windowExists : {true, false}) {
        SCOPED_TRACE(windowExists ? "made with the window" : "made before the window");
        auto store = start("testgame", windowExists);
        ASSERT_EQ(stored("fullscreen"), "true");
        store->onMessage(Message(kMsgFullScreenChanged, std::make_shared<TemplateMessageData<bool>>(false)));
        EXPECT_EQ(stored("fullscreen"), windowExists ? "false" : "true");
        EXPECT_EQ(store->isFullscreen(), !windowExists);
        store.reset();
        // Puts "true" back for the second pass, since the first leaves "false" behind. It follows
        // the reset so that nothing the ending store writes can undo it.
        RegistryKey::create(RegistryHive::CurrentUser, kKey).setValue("fullscreen", RegistryValue::string("true"));
    }
}

TEST_F(SettingsStoreTest, SlashesInTheGameIdMakeNestedKeys)
{
    auto store = start("studio/demo");
    EXPECT_EQ(store->keyPath(), "Software\\Quillmarch\\studio\\demo");
    // The mark is looked up under the nested key, which shows that values are written there and
    // not only that keyPath is built so.
    EXPECT_EQ(stored("shutdowncorrect", "Software\\Quillmarch\\studio\\demo"), "false");
}

} // namespace
