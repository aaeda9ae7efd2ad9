/*
 * Checks how resource files and Lua tables become sections of resources, and how these are loaded,
 * looked up, unloaded and reported. startLoading queues a section, the manager's own thread loads
 * it, and waitForLoading blocks the test until the queue is done, while findResource loads what it
 * finds at once on the calling thread. Tests that look at the queue hold the manager's lock, so
 * that the loader cannot move on meanwhile. Probes put straight into a section record thread,
 * order and number of loads; the tests of sounds and streams read real files from a data folder
 * made for the test.
 */
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/resources/ResourceFileBytes.h"
#include "engine/frame/resources/ResourceScript.h"
#include "engine/frame/resources/ResourceStream.h"
#include "engine/frame/resources/ResourceTypes.h"
#include "engine/frame/resources/SoundStream.h"

#include "engine/frame/files/ArchiveWriter.h"
#include "testing/DataFolder.h"
#include "testing/FakeClock.h"
#include "testing/LogCapture.h"
#include "testing/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using namespace Vantor;

namespace {

// Shared by the probes of all sections so that their numbers can be compared, and atomic because
// they load on the loader thread as well as on the test's. It is not set back between tests, so
// only the order of two numbers means anything, not their values.
std::atomic<int> gLoadSequence{0};

// A resource that records where and when it was loaded and can be told to fail.
class ProbeResource : public ResourceObject {
public:
    // Counts failed loads too. loadThread is a plain member, so a test may read it only once the
    // load it asks about is over.
    void load(ResourceManager*) override
    {
        loadThread = std::this_thread::get_id();
        sequence = ++gLoadSequence;
        ++loads;
        if (fail)
            setState(kInvalidFormat);
        // Reached after a failure as well: the error stays in the state while the probe counts as
        // loaded, so the loader does not take it up again.
        markLoaded();
    }
    // The probe hands out itself, so it must be held by a shared_ptr.
    std::shared_ptr<BaseObject> getObject() override { return shared_from_this(); }

    std::thread::id loadThread;
    std::atomic<int> sequence{0};
    std::atomic<int> loads{0};
    bool fail = false;
};

class ProbeLoader : public Loader {
public:
    explicit ProbeLoader(std::string file) : file(std::move(file)) {}
    // A loader of another class is never the same, whatever file it names: the cast gives null and
    // the comparison ends there.
    bool isSameAs(const Loader& other) const override
    {
        auto* probe = dynamic_cast<const ProbeLoader*>(&other);
        return probe && probe->file == file;
    }
    std::string file;
};

// The application with an object factory that knows the resource types,
// in a data folder of its own.
class Resources : public ::testing::Test {
protected:
    // The order matters: the object factory and the Lua state must exist before the resource types
    // are registered with them, and the manager is given that Lua state for its script functions.
    Resources()
    {
        gApplication = std::make_shared<ApplicationCore>();
        gApplication->createObjectFactory();
        gApplication->createLuaState();
        registerResourceTypes(*gApplication->objectFactory(), gApplication->luaState());
        manager = std::make_shared<ResourceManager>(gApplication->luaState());
    }
    // The manager goes first, while the application and the Lua state it works with still exist.
    // The archive is set for the whole process, so one left in place would reach into the next
    // test.
    ~Resources() override
    {
        manager.reset();
        setApplicationArchive(nullptr);
        gApplication.reset();
    }

    // A section of probes, named p0, p1, ...
    std::vector<std::shared_ptr<ProbeResource>> addProbes(const std::string& name, int count, bool onDemand = false)
    {
        auto section = std::make_shared<ResourceSection>();
        section->setName(name);
        section->setOnDemand(onDemand);
        std::vector<std::shared_ptr<ProbeResource>> probes;
        for (int i = 0; i < count; ++i) {
            probes.push_back(std::make_shared<ProbeResource>());
            section->addResource("p" + std::to_string(i), probes.back());
        }
        // Added only when complete, so the loader thread cannot meet a section that is still being
        // filled.
        manager->addSection(section);
        return probes;
    }

    void readResourceFile(const std::string& xml)
    {
        data.write("resources.xml", xml);
        manager->addResourceFile("resources.xml");
        manager->loadResourceFiles();
    }

    // Members are made before the constructor's body runs, so the folder, the log and the message
    // box recorder are in place before the application and the manager exist.
    testing_support::DataFolder data;
    testing_support::LogCapture log;
    testing_support::MessageBoxRecorder boxes;
    std::shared_ptr<ResourceManager> manager;
};

// Holds three usable resources in menu, one of an unregistered type, and a last entry that is no
// section. The backslash and capitals in the file of click show how names are evened out.
const char* const kResourceFile = R"(<Properties>
  <Vector id="Sections">
    <Section>
      <String id="name" value="menu"/>
      <Sound id="click" file="Sounds\Click.OGG" volume="0.5"/>
      <Stream id="music" file="music.ogg" syncpointsfile="music_sync.xml"/>
      <Script id="intro" file="intro.lua" reloadable="false"/>
      <Blob id="unknown" file="x"/>
    </Section>
    <Section>
      <String id="name" value="lazy"/>
      <Boolean id="ondemand" value="true"/>
      <Sound id="beep" file="beep.wav"/>
    </Section>
    <String value="not a section"/>
  </Vector>
</Properties>)";

const char* const kLaterFile = R"(<Properties><Vector id="Sections"><Section>
  <String id="name" value="menu"/><Sound id="click" file="other.ogg"/>
</Section></Vector></Properties>)";

TEST_F(Resources, ResourceFileMakesSectionsAndSkipsWhatIsNoResource)
{
    readResourceFile(kResourceFile);
    ResourceSectionPtr menu = manager->section("menu");
    ASSERT_TRUE(menu);
    // Of the five entries the name belongs to the section itself and Blob has no factory, which
    // leaves three.
    EXPECT_EQ(menu->resources().size(), 3u);
    EXPECT_FALSE(menu->hasResource("unknown"));
    // Only the unknown type opens a message box; the entry that is no section goes to the log, as
    // the last check shows.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("Type not found: Blob"), std::string::npos);

    auto click = std::dynamic_pointer_cast<ResourceSound>(menu->resource("click"));
    ASSERT_TRUE(click);
    EXPECT_EQ(click->file(), "sounds/click.ogg");
    EXPECT_FLOAT_EQ(click->volume(), 0.5f);
    // The file gives no panning, so this is the default.
    EXPECT_FLOAT_EQ(click->panning(), 1.0f);
    auto intro = std::dynamic_pointer_cast<ResourceScript>(menu->resource("intro"));
    ASSERT_TRUE(intro);
    // Nothing has queued menu, yet the script already counts as loaded after the file was read.
    EXPECT_TRUE(intro->isLoaded());
    EXPECT_FALSE(intro->reloadable());
    EXPECT_TRUE(manager->section("lazy")->onDemand());
    EXPECT_TRUE(log.contains("not a section"));
}

TEST_F(Resources, SectionReadLaterReplacesOneOfTheSameName)
{
    data.write("first.xml", kResourceFile);
    data.write("later.xml", kLaterFile);
    manager->addResourceFile("first.xml");
    manager->addResourceFile("later.xml");
    manager->loadResourceFiles();
    ResourceSectionPtr menu = manager->section("menu");
    // The two sections are not merged: music and intro of the first file are gone, and only the
    // later click is left.
    ASSERT_EQ(menu->resources().size(), 1u);
    EXPECT_EQ(menu->resource("click")->file(), "other.ogg");
}

TEST_F(Resources, MissingOrBrokenResourceFileAddsNothing)
{
    data.write("broken.xml", "<Properties><Vector id=\"Sections\">");
    manager->addResourceFile("missing.xml");
    manager->addResourceFile("broken.xml");
    manager->loadResourceFiles();
    // A section made from nothing readable would have no name, hence the search for the empty one.
    EXPECT_FALSE(manager->hasSection(""));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Resources, StartLoadingAnswersWhetherThereIsSomethingToWaitFor)
{
    addProbes("lazy", 2, true);
    addProbes("empty", 0);
    auto probes = addProbes("menu", 3);
    {
        // The loader waits outside the lock, so the queue can be seen as it is.
        MutexLock hold(manager->lock());
        EXPECT_TRUE(manager->startLoading("menu"));
        EXPECT_TRUE(manager->startLoading("menu"));
        EXPECT_FLOAT_EQ(manager->getLoadProgress(), 0.0f);
        // Neither a section loaded on demand nor one without resources gives anything to wait for,
        // so both answer false although they exist.
        EXPECT_FALSE(manager->startLoading("lazy"));
        EXPECT_FALSE(manager->startLoading("empty"));
        // An unknown name leaves no entry behind and is nothing to wait for.
        EXPECT_FALSE(manager->startLoading("nowhere"));
        EXPECT_FALSE(manager->hasSection("nowhere"));
    }
    manager->waitForLoading(1);
    // Once each, although menu was asked for twice.
    for (const auto& probe : probes)
        EXPECT_EQ(probe->loads, 1);
    EXPECT_FLOAT_EQ(manager->getLoadProgress(), 1.0f);
    // False again, now because everything in it is loaded.
    EXPECT_FALSE(manager->startLoading("menu"));
}

// A loader thread that could not be started, or has stopped, never empties
// the queue: the start-up's wait for the preloaded sections must not stand
// still on it.
TEST_F(Resources, WaitingForLoadingEndsAtOnceWithoutALoaderThread)
{
    auto probes = addProbes("menu", 2);
    manager->kill();
    ASSERT_FALSE(manager->isRunning());
    EXPECT_FALSE(manager->isLoadingDone()) << "without a loader, even an empty queue is not done";
    EXPECT_TRUE(manager->startLoading("menu"));
    // A wait that went on would never end: after a while the loader is
    // started again, so that the test ends and the sleeps tell.
    struct Rescue {
        testing_support::FakeClock clock;
        ResourceManager* manager = nullptr;
    } rescue;
    // The sleep callback gets a single void pointer, so the clock and the manager travel in one
    // struct.
    rescue.manager = manager.get();
    testing_support::FakeClock& clock = rescue.clock;
    clock.setOnSleep(
        [](void* context) {
            auto* self = static_cast<Rescue*>(context);
            // Exactly at the fiftieth sleep, so the loader is started once. It then empties the
            // queue, and a wait that went on shows as a failed count below instead of a test that
            // hangs.
            if (self->clock.sleepCount() == 50)
                self->manager->start();
        },
        &rescue);
    manager->waitForLoading(1);
    // Not one sleep: the wait saw that no loader runs before it paused for the first time.
    EXPECT_EQ(clock.sleepCount(), 0u);
    EXPECT_EQ(probes[0]->loads, 0) << "nothing loads in the background";
    // The lookup loads on the calling thread and so needs no loader.
    ASSERT_TRUE(manager->findResource("menu", "p0"));
    EXPECT_EQ(probes[0]->loads, 1) << "a lookup loads it";
}

TEST_F(Resources, ProgressCountsWhatLoadedBeforeTheQueue)
{
    auto probes = addProbes("level", 5);
    addProbes("extra", 5);
    // Looked up before loading: loaded at once, on this thread.
    ASSERT_TRUE(manager->findResource("level", "p0"));
    ASSERT_TRUE(manager->findResource("level", "p3"));
    EXPECT_EQ(probes[0]->loadThread, std::this_thread::get_id());
    {
        // With the lock held nothing can load between queuing and reading the progress, which
        // makes the fractions below exact.
        MutexLock hold(manager->lock());
        manager->startLoading("level");
        // p0 and p3 are loaded already: 2 of 5.
        EXPECT_FLOAT_EQ(manager->getLoadProgress(), 0.4f);
        manager->startLoading("extra");
        // The second section adds five that are not loaded: 2 of 10.
        EXPECT_FLOAT_EQ(manager->getLoadProgress(), 0.2f);
    }
    manager->waitForLoading(1);
    EXPECT_FLOAT_EQ(manager->getLoadProgress(), 1.0f);
    EXPECT_EQ(probes[0]->loads, 1);
    // p1 was left to the queue, so it loaded on the manager's thread.
    EXPECT_NE(probes[1]->loadThread, std::this_thread::get_id());
}

// The loader takes the sections in the order they were asked for, not in
// the order of their names.
TEST_F(Resources, TheSectionAskedForFirstLoadsFirst)
{
    auto first = addProbes("b", 2);
    auto second = addProbes("a", 2);
    {
        // Both are queued under one lock. Otherwise the loader could be done with b before a was
        // queued, and the test would pass without testing the order.
        MutexLock hold(manager->lock());
        manager->startLoading("b");
        manager->startLoading("a");
    }
    manager->waitForLoading(1);
    // The last of b is compared with the first of a, so taking turns between the two sections
    // would fail as well.
    EXPECT_LT(first[1]->sequence, second[0]->sequence);
}

TEST_F(Resources, NothingQueuedReadsAsDoneRatherThanNotANumber)
{
    // With nothing queued the share would be 0 divided by 0; it has to read as complete.
    EXPECT_FLOAT_EQ(manager->getLoadProgress(), 1.0f);
    EXPECT_TRUE(manager->isLoadingDone());
}

TEST_F(Resources, ClearLoadProgressEmptiesTheQueueAndKeepsWhatLoaded)
{
    auto probes = addProbes("menu", 3);
    // Loaded by the lookup, before anything is queued, so that there is something for clearing to
    // leave alone.
    manager->findResource("menu", "p1");
    {
        MutexLock hold(manager->lock());
        manager->startLoading("menu");
        // Called before the lock is let go, so the loader never gets to the queued section and p0
        // must stay at no loads.
        manager->clearLoadProgress();
        EXPECT_TRUE(manager->isLoadingDone());
    }
    manager->waitForLoading(1);
    EXPECT_EQ(probes[0]->loads, 0);
    EXPECT_TRUE(probes[1]->isLoaded());
    EXPECT_FLOAT_EQ(manager->getLoadProgress(), 1.0f);
}

// A resource file is game data and may give one section very many
// resources. Each pass of the loader looks for the section's next one to
// load from where the last was found (bench/frame times it): each loads
// once, and one unloaded again behind that place is still found.
TEST_F(Resources, ASectionOfVeryManyResourcesLoadsEachOnceAndFindsOneUnloadedAgain)
{
    auto probes = addProbes("huge", 60000);
    ASSERT_TRUE(manager->startLoading("huge"));
    manager->waitForLoading(1);
    EXPECT_TRUE(manager->section("huge")->isLoaded());
    // Exactly one load each rules out both a resource passed over and one loaded twice.
    EXPECT_TRUE(std::all_of(probes.begin(), probes.end(), [](const auto& probe) { return probe->loads == 1; }));
    // One unloaded again, wherever it stands, is the one left to load.
    probes[5]->unload();
    // p5 stands far behind the place where the search last ended, so it is found only if the
    // search does not simply go on from there.
    EXPECT_EQ(manager->section("huge")->firstUnloaded(), probes[5]);
    EXPECT_FALSE(manager->section("huge")->isLoaded());
}

// A resource file may hold thousands of sections and a manifest or a
// script may queue them all (bench/frame times it): each loads once, the
// oldest queued first, and one loaded out of turn by a lookup still counts.
TEST_F(Resources, VeryManyQueuedSectionsLoadEachOnceOldestFirst)
{
    const int count = 20000;
    std::vector<std::shared_ptr<ProbeResource>> probes;
    for (int i = 0; i < count; ++i)
        probes.push_back(addProbes("s" + std::to_string(i), 1)[0]);
    {
        MutexLock hold(manager->lock());
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(manager->startLoading("s" + std::to_string(i)));
        // s0 is still waiting, and asking again must not move it: put at the end of the queue, it
        // would break the order checked below.
        EXPECT_TRUE(manager->startLoading("s0"));
        // The last section is loaded by the lookup, ahead of the 19999 before it, and counts as 1
        // of 20000 in the progress.
        ASSERT_TRUE(manager->findResource("s" + std::to_string(count - 1), "p0"));
        EXPECT_FLOAT_EQ(manager->getLoadProgress(), 1.0f / count);
    }
    manager->waitForLoading(1);
    EXPECT_FLOAT_EQ(manager->getLoadProgress(), 1.0f);
    EXPECT_TRUE(std::all_of(probes.begin(), probes.end(), [](const auto& probe) { return probe->loads == 1; }));
    // The last probe is left out because the lookup loaded it first, which gave it the lowest
    // number of them.
    EXPECT_TRUE(std::is_sorted(probes.begin(), probes.end() - 1,
                               [](const auto& a, const auto& b) { return a->sequence < b->sequence; }));
}

TEST_F(Resources, FailedResourceCountsAsLoadedAndIsNotHandedOut)
{
    auto probes = addProbes("menu", 2);
    // Set before queuing, because the loader thread reads this plain flag from then on.
    probes[1]->fail = true;
    manager->startLoading("menu");
    manager->waitForLoading(1);
    // The failed p1 does not hold the section back, so a wait for it comes to an end.
    EXPECT_TRUE(manager->section("menu")->isLoaded());
    EXPECT_TRUE(manager->findResource("menu", "p0"));
    EXPECT_FALSE(manager->findResource("menu", "p1"));
    EXPECT_FALSE(manager->getResourceObject("menu", "p1"));
    // Neither the lookup nor getResourceObject tried the failed resource a second time.
    EXPECT_EQ(probes[1]->loads, 1);
}

TEST_F(Resources, UnloadedSectionLoadsAgainWhenAskedFor)
{
    auto probes = addProbes("menu", 2);
    manager->startLoading("menu");
    manager->waitForLoading(1);
    manager->unloadSection("menu");
    EXPECT_FALSE(probes[0]->isLoaded());
    // After unloading there is something to wait for again, so the answer is true as for a new
    // section.
    EXPECT_TRUE(manager->startLoading("menu"));
    manager->waitForLoading(1);
    EXPECT_EQ(probes[0]->loads, 2);

    // With true the resources are unloaded as well as dropped, which shows in the probe this test
    // still holds.
    manager->removeSection("menu", true);
    EXPECT_FALSE(manager->hasSection("menu"));
    EXPECT_FALSE(probes[0]->isLoaded());
}

TEST_F(Resources, FullNameFindsAWholeNameBeforeSectionAndName)
{
    auto plain = addProbes("ui", 1);
    auto section = std::make_shared<ResourceSection>();
    section->setName("other");
    auto whole = std::make_shared<ProbeResource>();
    // The colon is part of this name, so the same text can also be read as p0 in the section ui.
    section->addResource("ui:p0", whole);
    struct Case {
        const char* name;
        std::shared_ptr<ProbeResource> expected;
    };
    // As long as the section other is not added, ui:p0 can only mean section and name. A bare p0
    // is found without naming its section, and an unknown part on either side of the colon gives
    // null.
    const Case before[] = {{"ui:p0", plain[0]}, {"ui:nothing", nullptr}, {"p0", plain[0]}, {"nosection:p0", nullptr}};
    for (const Case& c : before)
        EXPECT_EQ(manager->findResource(c.name), c.expected) << c.name;
    manager->addSection(section);
    // The same text now finds the whole name, although ui still has its p0.
    EXPECT_EQ(manager->findResource("ui:p0"), whole);
}

TEST_F(Resources, LoadersOfTheSameFileAreShared)
{
    auto first = std::make_shared<ProbeLoader>("a.png");
    EXPECT_EQ(manager->addLoader(first), first);
    // An equal loader is already known, so that one comes back in place of the new one.
    EXPECT_EQ(manager->addLoader(std::make_shared<ProbeLoader>("a.png")), first);
    auto other = std::make_shared<ProbeLoader>("b.png");
    EXPECT_EQ(manager->addLoader(other), other);
    // With this hold gone, pruning forgets a.png; b.png stays because other still holds it, hence
    // the count of 1.
    first.reset();
    manager->pruneLoaders();
    EXPECT_EQ(manager->loaderCount(), 1u);
}

TEST_F(Resources, LuaStartsAndWaitsForSections)
{
    auto probes = addProbes("menu", 2);
    LuaState& lua = *gApplication->luaState();
    EXPECT_TRUE(lua.runString("return vtx.startLoading('menu')").toBool());
    manager->waitForLoading(1);
    EXPECT_FALSE(lua.runString("return vtx.waitingFor('menu')").toBool());
    lua.runString("vtx.clearLoadProgress()");
    // The Lua state lives on after the manager here, so functions left in it would refer to a
    // manager that is gone.
    manager.reset();
    // The closures went with the manager.
    EXPECT_TRUE(lua.runString("return vtx.startLoading").isNil());
}

TEST_F(Resources, LuaSectionMakesItsItems)
{
    LuaState& lua = *gApplication->luaState();
    LuaVar table = lua.runString(
        "return {name = 'hud', ondemand = true, items = {{id = 'tick', class = 'Sound', file = 'Tick.wav', "
        "archive = 'zip'}, {id = 'bgm', class = 'Stream', file = 'm.ogg', syncpointsFile = 'S.xml'}, {class = "
        "'Sound'}}}");
    ResourceSection section;
    section.readLua(table);
    EXPECT_EQ(section.name(), "hud");
    EXPECT_TRUE(section.onDemand());
    // The third item has no id and is left out.
    ASSERT_EQ(section.resources().size(), 2u);
    EXPECT_EQ(section.resource("tick")->file(), "tick.wav");
    EXPECT_EQ(section.resource("tick")->archiveMode(), ModeZip);
    // Unlike the sound's file, which became tick.wav, this name keeps its capitals: the
    // sync-points file is looked up as the data writes it.
    EXPECT_EQ(std::dynamic_pointer_cast<ResourceStream>(section.resource("bgm"))->syncPointsFile(), "S.xml");
}

TEST(ResourceObject, ArchiveWordsAndStateTexts)
{
    struct Case {
        const char* word;
        int mode;
    };
    // The words are matched exactly: Zip with a capital falls back to 1 just as the unknown disk
    // does. The two encrypt words are file and zip with 4 added, 0 to 4 and 2 to 6.
    const Case cases[] = {{"file", 0}, {"zip", 2}, {"encryptfile", 4}, {"encryptzip", 6}, {"Zip", 1}, {"disk", 1}};
    for (const Case& c : cases) {
        PropertyNode node("r", "Sound");
        node.addValue(std::make_unique<PropertyValue>("archive", c.word));
        ResourceSound sound;
        sound.readProperties(&node);
        EXPECT_EQ(sound.archiveMode(), c.mode) << c.word;
    }
    EXPECT_STREQ(ResourceObject::errorText(7), "The file or the dimensions is too big.");
    // A number without a text of its own still gives a readable one.
    EXPECT_STREQ(ResourceObject::errorText(8), "Unknown.");
    ResourceSound empty;
    // Two sounds without a file do not count as having the same file, although their names are
    // equal.
    EXPECT_FALSE(empty.isSameFile(ResourceSound()));
    EXPECT_EQ(empty.stateText(), "\"\"");
}

TEST_F(Resources, ByteResourcesReadLooseFilesOrTheArchive)
{
    data.write("sounds/click.ogg", "loose click");
    {
        // The block ends the writer before the archive is opened for reading.
        Vantor::ArchiveWriter writer((data.path() / "data.dat").string());
        ASSERT_TRUE(writer.addEntry("sounds/zipped.ogg", "zipped click", false));
        ASSERT_TRUE(writer.close());
    }
    setApplicationArchive(std::make_shared<FileArchive>("data.dat", ModeZip));
    struct Case {
        const char* file;
        int mode;
        const char* bytes; // null: not found
    };
    // The default mode finds an entry that exists only in the archive, while ModeZip does not fall
    // back to the loose file. An empty name and one that leads out of the data folder end as not
    // found, like a missing file.
    const Case cases[] = {
        {"sounds/click.ogg", 0, "loose click"}, {"sounds/zipped.ogg", ModeDefault, "zipped click"},
        {"sounds/click.ogg", ModeZip, nullptr}, {"", 0, nullptr},
        {"../outside.ogg", 0, nullptr},
    };
    for (const Case& c : cases) {
        auto sound = std::make_shared<ResourceSound>();
        sound->setFile(c.file);
        sound->setArchiveMode(c.mode);
        sound->load(manager.get());
        // Holds for the files not found too: loaded means that the attempt is over, and only the
        // state and the bytes tell how it went.
        EXPECT_TRUE(sound->isLoaded()) << c.file;
        if (c.bytes) {
            ASSERT_TRUE(sound->bytes()) << c.file;
            EXPECT_EQ(std::string(sound->bytes()->data.begin(), sound->bytes()->data.end()), c.bytes);
            EXPECT_EQ(sound->state(), ResourceObject::kNone);
        } else {
            EXPECT_FALSE(sound->bytes()) << c.file;
            EXPECT_EQ(sound->state(), ResourceObject::kFileNotFound) << c.file;
        }
    }
}

TEST_F(Resources, MissingSoundReadsFileNotFound)
{
    auto sound = std::make_shared<ResourceSound>();
    sound->setFile("Missing.ogg");
    sound->load(manager.get());
    // The name is shown as setFile stored it, in lower case.
    EXPECT_EQ(sound->stateText(), "\"missing.ogg\" Loaded. Error: File not found. [3]");
    EXPECT_NE(sound->toString().find("Object: NULL; Volume: 1.0; "), std::string::npos);
}

TEST_F(Resources, ReloadedSoundHasNewBytesAndOldHoldersKeepTheirs)
{
    data.write("a.ogg", "first");
    auto sound = std::make_shared<ResourceSound>();
    sound->setFile("a.ogg");
    sound->load(manager.get());
    // A second hold on the bytes: unload gives up only the sound's own.
    auto held = sound->bytes();
    sound->unload();
    EXPECT_FALSE(sound->isLoaded());
    EXPECT_FALSE(sound->bytes());
    data.write("a.ogg", "second");
    sound->load(manager.get());
    // Loading again made a new buffer and did not refill the held one, so a holder may go on
    // reading during a reload.
    EXPECT_EQ(std::string(held->data.begin(), held->data.end()), "first");
    EXPECT_EQ(std::string(sound->bytes()->data.begin(), sound->bytes()->data.end()), "second");
}

TEST_F(Resources, StreamReadsItsSyncPointsWhenTheyAreThere)
{
    data.write("music.ogg", "ogg");
    // Hexadecimal is read in both spellings, 0x10 as 16 and #ff as 255. The node without a value
    // is skipped, not read as 0, which leaves three points.
    data.write("sync.xml", R"(<Properties><Vector id="SyncPoints">
        <Node value="100"/><Node value="0x10"/><Node other="1"/><Node value="#ff"/></Vector></Properties>)");
    data.write("broken.xml", "<Properties><Vector");
    data.write("Music/Theme Sync.xml", R"(<Properties><Vector id="SyncPoints"><Node value="7"/></Vector></Properties>)");
    struct Case {
        const char* file;
        const char* syncFile;
        int state;
        std::vector<std::uint32_t> points;
    };
    // An absent or broken sync-points file costs the stream its points but is no error. A missing
    // sound file is one, and then the points are not there either, although sync.xml is.
    const std::vector<Case> cases = {
        {"music.ogg", "sync.xml", ResourceObject::kNone, {100, 16, 255}},
        {"music.ogg", "absent.xml", ResourceObject::kNone, {}},
        {"music.ogg", "broken.xml", ResourceObject::kNone, {}},
        // Found under the name as the data writes it, capitals and all.
        {"music.ogg", "Music\\Theme Sync.xml", ResourceObject::kNone, {7}},
        {"gone.ogg", "sync.xml", ResourceObject::kFileNotFound, {}},
    };
    for (const Case& c : cases) {
        PropertyNode node("bgm", "Stream");
        node.addValue(std::make_unique<PropertyValue>("file", c.file));
        node.addValue(std::make_unique<PropertyValue>("syncpointsfile", c.syncFile));
        auto stream = std::make_shared<ResourceStream>();
        stream->readProperties(&node);
        stream->load(manager.get());
        EXPECT_EQ(stream->state(), c.state) << c.file << " " << c.syncFile;
        auto object = std::dynamic_pointer_cast<SoundStream>(stream->getObject());
        // The object exists even for gone.ogg, so a caller learns of the failure from the state,
        // not from a null object.
        ASSERT_TRUE(object);
        // No list and an empty list are taken as equal here.
        EXPECT_EQ(object->syncPoints ? *object->syncPoints : std::vector<std::uint32_t>{}, c.points) << c.syncFile;
    }
}

// A resource file may name one large sync-points file for very many
// streams: it is read once while a stream holds its points.
TEST_F(Resources, StreamsOfOneSyncPointsFileShareItsPoints)
{
    data.write("music.ogg", "ogg");
    data.write("sync.xml", R"(<Properties><Vector id="SyncPoints"><Node value="5"/></Vector></Properties>)");
    // The stream is local to the call, so the returned object is what keeps the points alive for
    // the next one.
    auto load = [&] {
        PropertyNode node("bgm", "Stream");
        node.addValue(std::make_unique<PropertyValue>("file", "music.ogg"));
        node.addValue(std::make_unique<PropertyValue>("syncpointsfile", "sync.xml"));
        auto stream = std::make_shared<ResourceStream>();
        stream->readProperties(&node);
        stream->load(manager.get());
        return std::dynamic_pointer_cast<SoundStream>(stream->getObject());
    };
    auto first = load();
    auto second = load();
    ASSERT_TRUE(first->syncPoints);
    // Compares the pointers, not the numbers: both streams hold one and the same list.
    EXPECT_EQ(first->syncPoints, second->syncPoints);
    EXPECT_EQ(*second->syncPoints, std::vector<std::uint32_t>{5});
    // Once no stream holds them, a changed file is read again.
    first.reset();
    second.reset();
    data.write("sync.xml", R"(<Properties><Vector id="SyncPoints"><Node value="6"/></Vector></Properties>)");
    EXPECT_EQ(*load()->syncPoints, std::vector<std::uint32_t>{6});
}

TEST(ResourceManagerLock, TheNookery5FormLabelsTheLockWithTheGameId)
{
    gApplication = std::make_shared<ApplicationCore>();
    for (const auto& [variant, label] :
         {std::pair{EngineVariant::Nookery6, "Vantor::ResourceManager::m_MemberAccessMutex"},
          {EngineVariant::Nookery5, "Vantor::ResourceManager::m_Mutex<untitled>"}}) {
        // Set before each manager is made, so that it stands under its own variant from the start.
        gApplication->setVariant(variant);
        ResourceManager manager;
        EXPECT_EQ(static_cast<MutexWin32*>(manager.lock())->name(), label);
    }
    // There is no fixture here to clear the global application for the next test.
    gApplication.reset();
}

TEST_F(Resources, AutoSectionsLoadInTheBackgroundAfterRequestedOnes)
{
    // Set before the file is read, because the auto key counts only under this variant.
    gApplication->setVariant(EngineVariant::Nookery5);
    gApplication->objectFactory()->registerSharedFactory("Probe", std::make_shared<ResourceFactory<ProbeResource>>());
    // later stands first in the file and must still load after now, so the order of the file
    // cannot make the test pass.
    data.write("resources.xml", R"(<Properties><Vector id="Sections">
        <Section><String id="name" value="later"/><String id="auto" value="yes"/><Probe id="a"/><Probe id="b"/></Section>
        <Section><String id="name" value="now"/><Probe id="c"/><Probe id="d"/></Section>
        <Section><String id="name" value="never"/><String id="auto" value="false"/><Probe id="e"/></Section>
      </Vector></Properties>)");
    manager->addResourceFile("resources.xml");
    {
        // Held from reading to asking, or the loader could begin with later before now is queued.
        MutexLock hold(manager->lock());
        manager->loadResourceFiles();
        ASSERT_TRUE(manager->startLoading("now"));
    }
    manager->waitForLoading(1);
    auto probe = [&](const char* section, const char* name) {
        return std::dynamic_pointer_cast<ProbeResource>(manager->section(section)->resource(name));
    };
    // Background sections never count in the progress.
    EXPECT_FLOAT_EQ(manager->getLoadProgress(), 1.0f);
    // waitForLoading does not wait for background sections, so this one is polled, up to 2000
    // times with a pause of at least a millisecond, and a loader that never gets there fails the
    // check below instead of hanging.
    for (int i = 0; i < 2000 && !manager->section("later")->isLoaded(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(manager->section("later")->isLoaded());
    // The last of now against the first of later: the background section begins only when the
    // requested one is done.
    EXPECT_LT(probe("now", "d")->sequence, probe("later", "a")->sequence);
    // The value of the key counts, not its presence: auto set to false loads nothing.
    EXPECT_FALSE(probe("never", "e")->isLoaded());
}

TEST_F(Resources, EachFormReadsOnlyItsOwnSectionKey)
{
    gApplication->objectFactory()->registerSharedFactory("Probe", std::make_shared<ResourceFactory<ProbeResource>>());
    // One section carries both keys, so each variant shows which it reads and which it ignores.
    data.write("resources.xml", R"(<Properties><Vector id="Sections">
        <Section><String id="name" value="marked"/><String id="auto" value="yes"/>
          <Boolean id="ondemand" value="true"/><Probe id="a"/></Section>
      </Vector></Properties>)");
    struct Case {
        EngineVariant variant;
        bool onDemand;
        bool autoLoad;
    };
    for (const Case c : {Case{EngineVariant::Nookery6, true, false}, Case{EngineVariant::Nookery5, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.variant));
        gApplication->setVariant(c.variant);
        // A manager for each variant, so nothing read under the first is still there for the
        // second.
        auto own = std::make_shared<ResourceManager>();
        own->addResourceFile("resources.xml");
        {
            MutexLock hold(own->lock());
            own->loadResourceFiles();
        }
        ResourceSectionPtr section = own->section("marked");
        ASSERT_TRUE(section);
        EXPECT_EQ(section->onDemand(), c.onDemand);
        EXPECT_EQ(section->autoLoad(), c.autoLoad);
        // Checked for Nookery6 alone, since under Nookery5 the section may load by itself. The
        // pause gives the loader time to take it; without one the check could pass just by being
        // early.
        if (c.variant == EngineVariant::Nookery6) {
            // Nothing is loaded without being asked for.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_FALSE(std::dynamic_pointer_cast<ProbeResource>(section->resource("a"))->isLoaded());
        }
    }
}

} // namespace
