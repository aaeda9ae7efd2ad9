// Feeds arbitrary bytes to the resource manager as its one resource file:
// the sections of its "Sections" vector are made by name with their sound,
// stream, particle and script resources, then each section is queued and
// waited for, and each resource is looked up by section and name, by its
// own name and as "section:name" (a lookup loads it on this thread), before
// the section is unloaded and removed. Odd-sized inputs are read in the
// Nookery5 form ("auto" sections load in the background). The data folder,
// with a script, a sound and sync points to load, is the current one only
// while an input runs. The input is also the file "input.xml" there, so a
// stream naming it as its sync-points file reads the input's "SyncPoints".
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/resources/ResourceManager.h"
#include "platform/system/DebugLog.h"
#include "platform/system/MessageBox.h"
#include "testing/DataFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Vantor;

class Quiet : public platform::MessageBoxSink, public platform::LogSink {
public:
    int show(const platform::MessageBoxRequest&) override { return platform::kMessageBoxOk; }
    void write(std::string_view) override {}
};

testing_support::DataFolder& setUp()
{
    static Quiet quiet;
    platform::setMessageBoxSink(&quiet);
    platform::setLogSink(&quiet);
    gApplication = std::make_shared<ApplicationCore>();
    gApplication->createObjectFactory();
    gApplication->createLuaState();
    static testing_support::DataFolder data;
    data.write("script.lua", "loaded = (loaded or 0) + 1\n");
    data.write("sound.wav", "RIFF\x04\0\0\0WAVE");
    data.write("sync.xml", "<root><Vector id='SyncPoints'><Node value='-1'/><Node value='0x7fffffff'/>"
                           "<Node value='#ffffffff'/><Node value='99999999999'/></Vector></root>");
    data.leave();
    return data;
}

// Each section's name with its resource names, as the file gives them.
std::vector<std::pair<std::string, std::vector<std::string>>> namesIn(const std::string& bytes)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> names;
    PropertyStore store;
    if (!store.parseBuffer(bytes))
        return names;
    std::shared_ptr<PropertyVector> sections = store.getVector("Sections");
    if (!sections)
        return names;
    for (const PropertyPtr& element : sections->elements()) {
        const auto* node = asPropertyNode(element);
        if (!node)
            continue;
        std::vector<std::string> resources;
        for (const PropertyPtr& child : node->visibleChildren())
            resources.push_back(child->name());
        names.emplace_back(node->getText("name"), std::move(resources));
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static testing_support::DataFolder& folder = setUp();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    gApplication->setVariant(size % 2 ? EngineVariant::Nookery5 : EngineVariant::Nookery6);
    // One manager (and loader thread) for every input, its one resource file
    // written anew each time: what an input adds is removed at its end.
    static const std::shared_ptr<ResourceManager> manager = [] {
        auto made = std::make_shared<ResourceManager>(gApplication->luaState());
        made->addResourceFile("resources.xml");
        return made;
    }();
    folder.enter();
    folder.write("resources.xml", bytes);
    folder.write("input.xml", bytes);
    manager->loadResourceFiles();
    const auto names = namesIn(bytes);
    for (const auto& [section, resources] : names)
        manager->startLoading(section);
    manager->getLoadProgress();
    manager->waitForLoading(1);
    for (const auto& [section, resources] : names) {
        for (const std::string& resource : resources) {
            manager->getResourceObject(section, resource);
            manager->getResourceObject(resource);
            manager->getSoundStream(section, resource);
            manager->findResource(section + ":" + resource);
        }
        manager->unloadSection(section);
        manager->startLoading(section);
    }
    manager->getLoadProgress();
    manager->clearLoadProgress();
    for (const auto& [section, resources] : names)
        manager->removeSection(section, true);
    folder.leave();
    return 0;
}
