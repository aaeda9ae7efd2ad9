// The readers of image and font resources: any bytes are the description
// file "desc.xml" beside a small picture and a mask. They are read as a
// picture description (its "image" node: files, named images, frame
// rectangles and grids), as a font resource (its "font" node: glyph image
// and layers with colours, paddings and cells), and their node "picture",
// when there is one, gives an image resource's keys (file, mask, grid
// counts, padding, separate frames). The pictures are made once; an input
// leaves nothing behind. "cells.png" has more pixels than a grid may have
// frames, so the keys can ask for grids past that limit.
#include "engine/frame/data/PropertyStore.h"
#include "engine/media/font/ResourceFont.h"
#include "engine/media/image/ResourceImage.h"
#include "platform/system/DebugLog.h"
#include "testing/DataFolder.h"
#include "testing/ImageFiles.h"
#include "testing/RecordingRenderer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class Quiet : public platform::LogSink {
public:
    void write(std::string_view) override {}
};

struct Pictures {
    Pictures()
    {
        platform::setLogSink(&quiet);
        const std::vector<std::uint32_t> colours = {0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0x00FFFFFF};
        data.write("pic.png", testing_support::makePng(60, 40, testing_support::blocks(60, 40, 6, 4, colours)));
        data.write("mask.png", testing_support::makePng(30, 20, testing_support::blocks(30, 20, 3, 2, colours),
                                                        testing_support::PngLayout::Grey8));
        data.write("cells.png", testing_support::makePng(260, 260, std::vector<std::uint32_t>(260 * 260, 0xFF808080)));
        Vantor::ResourceImage::setReadsDescriptionFiles(true);
        data.leave();
    }

    Quiet quiet;
    testing_support::DataFolder data;
    std::shared_ptr<testing_support::RecordingRenderer> renderer = testing_support::RecordingRenderer::create();
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Pictures pictures;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    pictures.data.enter();
    pictures.data.write("desc.xml", bytes);
    {
        Vantor::ResourceImage described(pictures.renderer, "desc.xml", "", 1, Vantor::ResourceImage::kPaddingAsRenderer);
        described.load(nullptr);
        Vantor::ResourceFont font(pictures.renderer);
        font.setFile("desc.xml");
        font.load(nullptr);
        Vantor::PropertyStore store;
        if (store.parseBuffer(bytes)) {
            if (const std::shared_ptr<Vantor::PropertyNode> keys = store.getNode("picture")) {
                Vantor::ResourceImage keyed(pictures.renderer);
                keyed.readProperties(keys.get());
                keyed.load(nullptr);
            }
        }
    }
    pictures.data.leave();
    return 0;
}
