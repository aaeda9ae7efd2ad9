// What a player waits for while a game starts: parsing its property files
// and pulling its many small data files, loose or from "data.dat".
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/files/ArchiveWriter.h"
#include "engine/frame/files/FileArchive.h"
#include "engine/frame/files/FileLoading.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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

} // namespace
