// The readers of image and font resources: any bytes are the description
// file "desc.xml" beside a small picture and a mask. They are read as a
// picture description (its "image" node: files, named images, frame
// rectangles and grids), as a font resource (its "font" node: glyph image
// and layers with colours, paddings and cells), and their node "picture",
// when there is one, gives an image resource's keys (file, mask, grid
// counts, padding, separate frames). The input is also a resource file:
// the image and font resources of its "Sections" are looked up (loaded on
// this thread) through a manager whose budget of decoded bytes a few
// pictures pass, and each section is then removed. The pictures are made
// once; an input leaves nothing behind. "cells.png" has more pixels than a
// grid may have frames, so the keys can ask for grids past that limit.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/resources/ResourceTypes.h"
#include "engine/media/font/ResourceFont.h"
#include "engine/media/image/ResourceImage.h"
#include "engine/media/image/ResourceLookup.h"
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
        Vantor::gApplication = std::make_shared<Vantor::ApplicationCore>();
        Vantor::gApplication->createObjectFactory();
        Vantor::registerResourceTypes(*Vantor::gApplication->objectFactory(), {});
        Vantor::registerImageResourceTypes(*Vantor::gApplication->objectFactory(), renderer);
        manager = std::make_shared<Vantor::ResourceManager>();
        manager->addResourceFile("desc.xml");
        // Three copies of "pic.png" fit, a fourth does not.
        manager->setDecodedByteBudget(3 * 60 * 40 * 4 + 1);
        data.leave();
    }
    // Each section of the input's resource file with its resources.
    void loadSections(const Vantor::PropertyStore& store)
    {
        manager->loadResourceFiles();
        auto sections = store.getVector("Sections");
        if (!sections)
            return;
        for (const Vantor::PropertyPtr& element : sections->elements()) {
            const auto* node = Vantor::asPropertyNode(element);
            if (!node)
                continue;
            const std::string name = node->getText("name");
            for (const Vantor::PropertyPtr& child : node->visibleChildren())
                manager->getResourceObject(name, child->name());
            manager->removeSection(name, true);
        }
    }

    Quiet quiet;
    testing_support::DataFolder data;
    std::shared_ptr<testing_support::RecordingRenderer> renderer = testing_support::RecordingRenderer::create();
    std::shared_ptr<Vantor::ResourceManager> manager;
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
            pictures.loadSections(store);
        }
    }
    pictures.data.leave();
    return 0;
}
