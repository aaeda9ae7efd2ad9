// A data manifest of arbitrary text, counted and parsed into Larder's
// canvas (without its threads), with an archive that holds a picture, a
// sound and a sub-manifest and the sound kit running pulled, so that samples
// decode as the manifest names them; then a few logic steps, each painted
// into a back buffer as the render thread would; the same text read as a
// list file.
#include "games/larder/engine/AudioClip.h"
#include "games/larder/engine/GameCanvas2.h"
#include "games/larder/engine/Image.h"
#include "oldengine/lang/ResourceArchiveFormat.h"
#include "oldengine/lang/ResourceFile.h"
#include "platform/system/MessageBox.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class QuietBoxes : public platform::MessageBoxSink {
public:
    int show(const platform::MessageBoxRequest&) override { return platform::kMessageBoxOk; }
};

// A 1 x 1 GIF.
const char kTinyGif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00,"
                        "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";

// A WAV of 64 silent 16-bit mono frames at 22050 Hz.
std::string tinyWav()
{
    auto le = [](uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += char((v >> (8 * i)) & 0xFF);
        return out;
    };
    const uint32_t dataBytes = 128;
    return "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(22050, 4)
           + le(44100, 4) + le(2, 2) + le(16, 2) + "data" + le(dataBytes, 4) + std::string(dataBytes, '\0');
}

std::filesystem::path setUp()
{
    static QuietBoxes boxes;
    platform::setMessageBoxSink(&boxes);
    platform::SoundKit::Options options;
    options.pull = true;
    larder::AudioClip::initSound(options);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "larder_manifest_fuzz";
    std::filesystem::create_directories(folder);
    const std::string archive = lang::buildResourceArchive(
        {{"a", std::string(kTinyGif, sizeof kTinyGif - 1)},
         {"snd", tinyWav()},
         {"sub",
          "<sprites> b RectButtonSprite 0 0 5 5 1 c Sprite a 1 2 d DialogSprite:m.txt 0 0 9 9 1 1 "
          "e MagnifySprite a 4 4 1 1 150 128 30"}});
    std::ofstream((folder / "Larder.bin").string(), std::ios::binary) << archive;
    lang::ResourceFile::open((folder / "Larder.bin").string().c_str());
    return folder;
}

// The canvas with a back buffer of its size, painted without a window.
class PaintedCanvas : public larder::GameCanvas2 {
public:
    PaintedCanvas()
    {
        setSize(800, 600);
        backBuffer = new larder::Image(800, 600, 1, true);
    }
    void paintNow() { paintBackBuffer(nullptr); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const std::filesystem::path folder = setUp();
    std::ofstream((folder / "m.txt").string(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));

    auto* canvas = new PaintedCanvas;
    canvas->setup(folder.string().c_str(), nullptr, "m.txt");
    if (canvas->load())
        for (int i = 0; i < 3; ++i) {
            canvas->nextFrame();
            canvas->paintNow();
        }
    canvas->loadListFile();
    canvas->release();
    return 0;
}
