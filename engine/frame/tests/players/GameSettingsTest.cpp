/*
 * Checks that game settings survive from run to run in the registry, stored as texts of the form
 * "type:value". Each start() plays one run of the game: it builds a settings object and loads it,
 * and a second start() in the same test sees what the first left behind. Tests plant values with
 * store() before starting and look at the result with stored(), past the settings object. Loading
 * also saves, so the registry already has content after start() alone.
 */
#include "engine/frame/players/GameSettings.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/runtime/MessageSender.h"
#include "platform/registry/RegistryKey.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>

namespace Vantor {
namespace {

using platform::RegistryHive;
using platform::RegistryKey;
using platform::RegistryValue;

// Ends in the same name that start() passes to GameSettings, so the helpers look at the key the
// settings use.
constexpr const char* kPath = "Software\\Quillmarch\\Games\\testgame";

struct GameSettingsTest : ::testing::Test {
    // Declared first, so it is set up before the Lua state and torn down after it.
    testing_support::TempHome home;
    // Every start() within a test shares this state; only the settings object is new.
    std::shared_ptr<LuaState> lua = std::make_shared<LuaState>();

    // One run of the game: a fresh settings object loaded from the registry.
    std::unique_ptr<GameSettings> start()
    {
        auto settings = std::make_unique<GameSettings>(lua, "testgame");
        settings->load();
        return settings;
    }
    static std::string stored(const char* name)
    {
        auto value = RegistryKey::open(RegistryHive::CurrentUser, kPath).value(name);
        return value ? value->text : "<none>";
    }
    static void store(RegistryHive hive, const char* name, const char* text)
    {
        // Uses create, not open, because values are planted before the first run, when the key may
        // not exist yet.
        RegistryKey::create(hive, kPath).setValue(name, RegistryValue::string(text));
    }
};

TEST_F(GameSettingsTest, FirstRunSavesTheDefaultsAtOnce)
{
    auto settings = start();
    EXPECT_TRUE(settings->isFullscreen());
    EXPECT_TRUE(settings->customCursors());
    EXPECT_FLOAT_EQ(settings->musicVolume(), 1.0f);
    // Already on disk while the run goes on. It turns true only through setShutdownCorrect and a
    // save, so a killed run leaves false behind.
    EXPECT_EQ(stored("shutdowncorrect"), "boolean:false");
    EXPECT_EQ(stored("fullscreen"), "boolean:true");
    EXPECT_EQ(stored("soundvolume"), "number:1.000000");
    // Volatile entries never reach the registry, nor does the list itself.
    EXPECT_EQ(stored("showmoregames"), "<none>");
    EXPECT_EQ(stored("moregamesurl"), "<none>");
    EXPECT_EQ(stored("volatile"), "<none>");
}

TEST_F(GameSettingsTest, TheWholeTableIsSavedInOneReplacementOfTheFile)
{
    // A run killed while saving must leave one run's settings, never some
    // values of the new save beside some of the old: the file is replaced
    // once for the whole table.
    auto settings = start();
    const std::filesystem::path file = platform::registryFile(RegistryHive::CurrentUser);
    // Non-blocking, so the read loop below ends when the queue is empty instead of waiting for
    // more events.
    const int watch = ::inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // Watches the directory, since a file renamed into place is reported there as moved in. Added
    // after start(), so the save made while loading is not counted.
    ASSERT_GE(::inotify_add_watch(watch, file.parent_path().c_str(), IN_MOVED_TO), 0);
    ASSERT_EQ(settings->save(), platform::RegistryStatus::Ok);
    int replacements = 0;
    // Aligned because the bytes read are accessed as inotify_event structures.
    alignas(inotify_event) char events[4096];
    // Events vary in length: each is a header followed by len bytes of name, so a 16 byte header
    // with len 16 puts the next one 32 bytes on.
    for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;)
        for (char* at = events; at < events + got;
             at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
            ++replacements;
    ::close(watch);
    // Nothing changed since start(), yet the save still replaces the file. One write per value
    // would count once for each setting.
    EXPECT_EQ(replacements, 1);
    EXPECT_EQ(stored("fullscreen"), "boolean:true");
}

TEST_F(GameSettingsTest, RunKilledBeforeSavingStartsWindowedNextTime)
{
    // The returned object is destroyed at the end of this statement, and its destructor must not
    // mark the run as finished.
    start(); // killed: never reaches the save at the end
    auto second = start();
    // The second run reads the false left by the first. A missing marker is no crash: the very
    // first run starts in full screen.
    EXPECT_FALSE(second->wasShutdownCorrect());
    EXPECT_FALSE(second->isFullscreen());
    EXPECT_EQ(stored("fullscreen"), "boolean:true"); // not saved until the next save
    // Changes only the settings in memory, so it has to come before the save that writes it out.
    second->setShutdownCorrect(true);
    second->save(); // the end of a clean run
    EXPECT_EQ(stored("shutdowncorrect"), "boolean:true");
    // The fallback to a window is now stored like a choice of the user.
    EXPECT_EQ(stored("fullscreen"), "boolean:false");
    auto third = start();
    // wasShutdownCorrect() tells about the run before, while the stored value already speaks for
    // the present one, so they differ after a clean exit.
    EXPECT_TRUE(third->wasShutdownCorrect() == false && stored("shutdowncorrect") == "boolean:false");
}

TEST_F(GameSettingsTest, ValuesRoundTripAsTypedTexts)
{
    auto settings = start();
    // As a float 0.2 is slightly more than 0.2. Six decimals store it as 0.200000, which is why
    // the next run reads exactly 0.2 as a double.
    settings->setMusicVolume(0.2f);
    LuaVar table = settings->table();
    // The value has a colon of its own, so only the first one may separate type from text.
    table.getField("playername").set(std::string("Ann: the first"));
    table.getField("showmoregames").set(false);
    table.getField("custom").set(7);
    table.getField("secret").set(1);
    // A name listed in the volatile table is left out of the save, although the value itself stays
    // in the settings.
    table.getField("volatile").getField("secret").set(true);
    settings->save();
    EXPECT_EQ(stored("musicvolume"), "number:0.200000");
    EXPECT_EQ(stored("playername"), "string:Ann: the first");
    EXPECT_EQ(stored("showmoregames"), "<none>");
    EXPECT_EQ(stored("secret"), "<none>");

    auto next = start();
    EXPECT_DOUBLE_EQ(next->table().field("musicvolume").toNumber(), 0.2);
    EXPECT_EQ(next->table().field("playername").toStdString(), "Ann: the first");
    EXPECT_EQ(next->table().field("custom").toNumber(), 7.0);

    // A key a script removed keeps its last stored value: a save writes what
    // the table holds and deletes nothing.
    next->table().field("custom").setNil();
    next->save();
    EXPECT_EQ(stored("custom"), "number:7.000000");
}

TEST_F(GameSettingsTest, StoredTextsAreReadOneByOne)
{
    store(RegistryHive::CurrentUser, "usehints", "boolean:FALSE"); // only "false" is false
    store(RegistryHive::CurrentUser, "onlinescores", "boolean:false");
    // A known type with an unreadable number gives 0, not the default of 1, whereas the unknown
    // type "colour" is ignored and the default stays.
    store(RegistryHive::CurrentUser, "soundvolume", "number:oops");
    store(RegistryHive::CurrentUser, "customcursors", "colour:red");
    store(RegistryHive::CurrentUser, "nocolon", "true");
    store(RegistryHive::CurrentUser, "empty", "");
    store(RegistryHive::CurrentUser, std::string(261, 'k').c_str(), "boolean:false");
    // Texts of up to 260 bytes are read; a longer one is not.
    store(RegistryHive::CurrentUser, "fits", ("string:" + std::string(253, 'f')).c_str());
    // "string:" takes 7 bytes, so 253 more make 260 and fit, while 254 make 261 and the value is
    // skipped.
    store(RegistryHive::CurrentUser, "toolong", ("string:" + std::string(254, 't')).c_str());
    // Stored as a registry number instead of a typed text, so it is ignored and the volume stays
    // at 1.
    RegistryKey::create(RegistryHive::CurrentUser, kPath).setValue("musicvolume", RegistryValue::fromNumber(0));
    auto settings = start();
    const LuaVar& table = settings->table();
    EXPECT_TRUE(table.field("usehints").toBool());
    EXPECT_FALSE(table.field("onlinescores").toBool());
    EXPECT_EQ(settings->soundVolume(), 0.0f);
    EXPECT_TRUE(settings->customCursors());
    EXPECT_EQ(settings->musicVolume(), 1.0f);
    EXPECT_TRUE(table.field("nocolon").isNil());
    EXPECT_TRUE(table.field("empty").isNil());
    EXPECT_TRUE(table.field(std::string(261, 'k')).isNil());
    EXPECT_EQ(table.field("fits").toStdString(), std::string(253, 'f'));
    EXPECT_TRUE(table.field("toolong").isNil());
}

TEST_F(GameSettingsTest, UserValuesWinOverTheMachinesAndAreSavedForTheUser)
{
    store(RegistryHive::CurrentUser, "soundvolume", "number:0.5");
    // The machine's hive is read-only here; its file is written by hand.
    std::filesystem::path machine = platform::registryFile(RegistryHive::LocalMachine);
    std::filesystem::create_directories(machine.parent_path());
    std::ofstream(machine) << "QMREG 1\nkey " << kPath
                           << "\n\"soundvolume\" string \"number:0.1\"\n\"usehints\" string \"boolean:false\"\n";
    auto settings = start();
    EXPECT_FLOAT_EQ(settings->soundVolume(), 0.5f);
    EXPECT_FALSE(settings->table().field("usehints").toBool());
    // The save made while loading copies the machine's value into the user's key. From then on the
    // user's copy wins, even if the machine's value changes.
    EXPECT_EQ(stored("usehints"), "boolean:false");
}

TEST_F(GameSettingsTest, UnreadableRegistryFileIsKeptAsideAndDefaultsApply)
{
    std::filesystem::path user = platform::registryFile(RegistryHive::CurrentUser);
    std::filesystem::create_directories(user.parent_path());
    std::ofstream(user) << "not a registry\x01\n";
    auto settings = start();
    EXPECT_TRUE(settings->isFullscreen());
    // The bad file has to be moved away before the defaults are saved, or that save would
    // overwrite it.
    EXPECT_TRUE(std::filesystem::exists(user.string() + ".bad"));
    EXPECT_EQ(stored("shutdowncorrect"), "boolean:false");
}

TEST_F(GameSettingsTest, ScriptsChangeTheSettingsThroughVtxSettings)
{
    auto settings = start();
    settings->publish();
    // Scripts write to the same table the settings read from, so musicVolume() sees 0.5 without
    // another load.
    lua->runString("vtx.settings.musicvolume = 0.5 vtx.settings.volatile.usehints = true");
    EXPECT_FLOAT_EQ(settings->musicVolume(), 0.5f);
    settings->table().field("usehints").set(false);
    settings->save();
    EXPECT_EQ(stored("usehints"), "boolean:true"); // kept out since the script marked it
}

TEST_F(GameSettingsTest, FullScreenMessageIsStoredAndSaved)
{
    auto settings = start();
    settings->onMessage(Message(kMsgFullScreenChanged, std::make_shared<TemplateMessageData<bool>>(false)));
    EXPECT_FALSE(settings->isFullscreen());
    // No save() is called here: the message handler stores the change itself.
    EXPECT_EQ(stored("fullscreen"), "boolean:false");
}

TEST_F(GameSettingsTest, NumbersKeepTheirPointInEveryLocale)
{
    // Systems spell the same locale differently, and setlocale returns null for one that is not
    // installed.
    const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    const char* chosen = nullptr;
    for (const char* name : locales)
        if (std::setlocale(LC_NUMERIC, name)) {
            chosen = name;
            break;
        }
    if (!chosen)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    auto settings = start();
    settings->setMusicVolume(0.25f);
    settings->save();
    auto next = start();
    // The comma locale has to cover both the save and the load, but setlocale acts on the whole
    // process, so it is put back before later tests run.
    std::setlocale(LC_NUMERIC, "C");
    // Formatting that follows the locale would store "0,250000", and parsing that expects a point
    // would stop at the comma and read 0.
    EXPECT_EQ(stored("musicvolume"), "number:0.250000");
    EXPECT_FLOAT_EQ(next->musicVolume(), 0.25f);
}

} // namespace
} // namespace Vantor
