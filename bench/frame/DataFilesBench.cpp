// What a player waits for while a game starts: parsing its property files
// and pulling its many small data files, loose or from "data.dat"; loading
// a resource section of very many resources; reading a settings file of
// very many keys and values, and then each value of a long key by name (an
// older game's score table at every start); a property file that names its
// keys again. The last four grow with the square of their size if a search
// starts from the front each time. Data whose many nodes name one large
// setup would grow with the product of the two, were the parts a load looks
// at not bounded.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/DataManager.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/files/ArchiveWriter.h"
#include "engine/frame/files/FileArchive.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/resources/ResourceObject.h"
#include "engine/frame/resources/ResourceSection.h"
#include "engine/frame/resources/ResourceStream.h"
#include "platform/registry/RegistryNode.h"
#include "platform/registry/RegistryText.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kSmallFiles = 200;

std::string smallFileName(int i) { return "sprites/item" + std::to_string(i) + ".xml"; }

// A data folder made once for the whole run: the property file of about
// 1 MB, 200 small files loose, and the same files in "data.dat".
struct BenchData {
    BenchData()
    {
        std::string pattern = (fs::temp_directory_path() / "frame-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        fs::current_path(folder);

        std::string big = "<?xml version=\"1.0\"?>\n<root>\n";
        for (int i = 0; big.size() < (1u << 20); ++i) {
            big += "  <Sprite id=\"sprite" + std::to_string(i) + "\" image=\"art/s" + std::to_string(i) + ".png\" x=\""
                + std::to_string(i % 800)
                + "\">\n    <Integer id=\"layer\">3</Integer>\n"
                  "    <Vector id=\"frames\"><String>a</String><String>b</String></Vector>\n  </Sprite>\n";
        }
        std::ofstream("big.xml") << big << "</root>\n";

        Vantor::ArchiveWriter writer("data.dat");
        fs::create_directories("sprites");
        for (int i = 0; i < kSmallFiles; ++i) {
            std::string content = "<root><Sprite id=\"s\" image=\"x.png\"/>" + std::string(1500, ' ') + "</root>";
            std::ofstream(smallFileName(i)) << content;
            writer.addEntry(smallFileName(i), content, false);
        }
        writer.close();
    }
    ~BenchData()
    {
        Vantor::setApplicationArchive(nullptr);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    fs::path folder;
};

BenchData& benchData()
{
    static BenchData data;
    return data;
}

void BM_LoadPropertyFile1MB(benchmark::State& state)
{
    benchData();
    for (auto _ : state) {
        Vantor::PropertyStore store("big.xml");
        store.setArchiveMode(0);
        benchmark::DoNotOptimize(store.load());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size("big.xml")));
}
BENCHMARK(BM_LoadPropertyFile1MB)->Unit(benchmark::kMillisecond);

// Every key named twice: the second naming replaces the first.
void BM_LoadPropertyFileOfKeysNamedTwice(benchmark::State& state)
{
    benchData();
    const std::string name = "twice" + std::to_string(state.range(0)) + ".xml";
    {
        std::ofstream file(name);
        file << "<root>";
        for (int naming = 1; naming <= 2; ++naming)
            for (int i = 0; i < state.range(0); ++i)
                file << "<String id=\"k" << i << "\">" << naming << "</String>";
        file << "</root>\n";
    }
    for (auto _ : state) {
        Vantor::PropertyStore store(name);
        store.setArchiveMode(0);
        benchmark::DoNotOptimize(store.load());
    }
    state.SetLabel(std::to_string(state.range(0)) + " keys");
}
BENCHMARK(BM_LoadPropertyFileOfKeysNamedTwice)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

// As many nodes as the setup they name has values.
void BM_LoadDataOfNodesNamingOneLargeSetup(benchmark::State& state)
{
    benchData();
    const std::string name = "setup" + std::to_string(state.range(0)) + ".xml";
    {
        std::ofstream file(name);
        file << "<root><Node id=\"setups\"><Node id=\"big\">";
        for (int i = 0; i < state.range(0); ++i)
            file << "<String id=\"k" << i << "\">v</String>";
        file << "</Node></Node><Node id=\"scenes\"><Node id=\"all\">";
        for (int i = 0; i < state.range(0); ++i)
            file << "<Node id=\"n" << i << "\" setup=\"big\"/>";
        file << "</Node></Node></root>\n";
    }
    auto factory = std::make_shared<Vantor::ObjectFactory>();
    Vantor::BasicProperties::registerTypes(std::make_shared<Vantor::BasicProperties>(), *factory);
    for (auto _ : state) {
        Vantor::DataManager manager(factory);
        manager.files() = {name};
        manager.load();
        benchmark::DoNotOptimize(manager.scenes().order().size());
    }
    state.SetLabel(std::to_string(state.range(0)) + " nodes and values");
}
BENCHMARK(BM_LoadDataOfNodesNamingOneLargeSetup)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void readSmallFiles(benchmark::State& state, int mode)
{
    benchData();
    Vantor::setApplicationArchive(std::make_shared<Vantor::FileArchive>("data.dat", Vantor::ModeZip));
    Vantor::MemoryBuffer_t buffer;
    for (auto _ : state)
        for (int i = 0; i < kSmallFiles; ++i)
            benchmark::DoNotOptimize(Vantor::loadFile(smallFileName(i), buffer, mode));
    state.SetItemsProcessed(state.iterations() * kSmallFiles);
    Vantor::setApplicationArchive(nullptr);
}

void BM_Read200FilesFromArchive(benchmark::State& state) { readSmallFiles(state, Vantor::ModeZip); }
BENCHMARK(BM_Read200FilesFromArchive)->Unit(benchmark::kMillisecond);

void BM_Read200FilesLoose(benchmark::State& state) { readSmallFiles(state, 0); }
BENCHMARK(BM_Read200FilesLoose)->Unit(benchmark::kMillisecond);

// A resource that loads at once.
class InstantResource : public Vantor::ResourceObject {
public:
    void load(Vantor::ResourceManager*) override { markLoaded(); }
    std::shared_ptr<Vantor::BaseObject> getObject() override { return shared_from_this(); }
};

// Times queueing sections and waiting until they have loaded, with a new
// manager each run: addSections makes them (untimed), queue asks for them.
template <class AddSections, class Queue>
void timeLoadingSections(benchmark::State& state, AddSections addSections, Queue queue)
{
    Vantor::gApplication = std::make_shared<Vantor::ApplicationCore>();
    Vantor::gApplication->createLuaState();
    for (auto _ : state) {
        state.PauseTiming();
        auto manager = std::make_shared<Vantor::ResourceManager>(Vantor::gApplication->luaState());
        addSections(*manager);
        state.ResumeTiming();
        {
            Vantor::MutexLock hold(manager->lock());
            queue(*manager);
        }
        manager->waitForLoading(1);
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
    Vantor::gApplication.reset();
}

void BM_LoadSectionOfManyResources(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    timeLoadingSections(
        state,
        [count](Vantor::ResourceManager& manager) {
            auto section = std::make_shared<Vantor::ResourceSection>();
            section->setName("huge");
            for (int i = 0; i < count; ++i)
                section->addResource("r" + std::to_string(i), std::make_shared<InstantResource>());
            manager.addSection(section);
        },
        [](Vantor::ResourceManager& manager) { manager.startLoading("huge"); });
    state.counters["resources"] = count;
}
BENCHMARK(BM_LoadSectionOfManyResources)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Many sections of one resource each, all queued: the loader takes the
// oldest queued section at each pass.
void BM_LoadManyQueuedSections(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    timeLoadingSections(
        state,
        [count](Vantor::ResourceManager& manager) {
            for (int i = 0; i < count; ++i) {
                auto section = std::make_shared<Vantor::ResourceSection>();
                section->setName("s" + std::to_string(i));
                section->addResource("r", std::make_shared<InstantResource>());
                manager.addSection(section);
            }
        },
        [count](Vantor::ResourceManager& manager) {
            for (int i = 0; i < count; ++i)
                manager.startLoading("s" + std::to_string(i));
        });
    state.counters["sections"] = count;
}
BENCHMARK(BM_LoadManyQueuedSections)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Streams that all name one sync-points file of 100,000 points.
void BM_LoadStreamsOfOneSyncPointsFile(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    benchData();
    std::string points = "<Properties><Vector id=\"SyncPoints\">";
    for (int i = 0; i < 100000; ++i)
        points += "<Node value=\"" + std::to_string(i) + "\"/>";
    std::ofstream("sync.xml") << points << "</Vector></Properties>";
    std::ofstream("music.ogg") << "ogg";
    Vantor::gApplication = std::make_shared<Vantor::ApplicationCore>();
    Vantor::gApplication->createLuaState();
    auto manager = std::make_shared<Vantor::ResourceManager>(Vantor::gApplication->luaState());
    Vantor::PropertyNode node("bgm", "Stream");
    node.addValue(std::make_unique<Vantor::PropertyValue>("file", "music.ogg"));
    node.addValue(std::make_unique<Vantor::PropertyValue>("syncpointsfile", "sync.xml"));
    for (auto _ : state) {
        std::vector<std::shared_ptr<Vantor::ResourceStream>> streams;
        for (int i = 0; i < count; ++i) {
            streams.push_back(std::make_shared<Vantor::ResourceStream>());
            streams.back()->readProperties(&node);
            streams.back()->load(manager.get());
        }
    }
    manager.reset();
    Vantor::gApplication.reset();
    state.counters["streams"] = count;
}
BENCHMARK(BM_LoadStreamsOfOneSyncPointsFile)->Arg(20)->Unit(benchmark::kMillisecond);

// Keys in falling name order, then one key of many values.
void BM_ReadSettingsFileOfManyKeysAndValues(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::string text = "QMREG 2\n";
    for (int i = count; i > 0; --i)
        text += "key k" + std::to_string(1000000 + i) + "\n";
    text += "key many\n";
    for (int i = 0; i < count; ++i)
        text += "\"v" + std::to_string(i) + "\" number " + std::to_string(i) + "\n";
    text += "end\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::parseRegistryText(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadSettingsFileOfManyKeysAndValues)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

// Each value of one key read by its name, then each written again.
void BM_ReadAndWriteEachValueOfAKeyOfMany(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    platform::RegistryNode key("scores");
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("SCORE" + std::to_string(i));
        key.setValue(names.back(), platform::RegistryValue::fromNumber(uint32_t(i)));
    }
    for (auto _ : state) {
        for (const std::string& name : names)
            benchmark::DoNotOptimize(key.value(name));
        for (const std::string& name : names)
            key.setValue(name, platform::RegistryValue::fromNumber(1));
    }
    state.counters["values"] = count;
}
BENCHMARK(BM_ReadAndWriteEachValueOfAKeyOfMany)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace

