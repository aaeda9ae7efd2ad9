#pragma once
// The engine as a game sets it up for its dialogs: the application with its
// object factory, Lua state, a recording renderer, a resource manager, the
// scene and GUI types by name, and a resource section "gui" of small
// pictures written for the test.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/DataManager.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/resources/ResourceFileBytes.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/resources/ResourceTypes.h"
#include "engine/gui/Dialog.h"
#include "engine/gui/GuiFactories.h"
#include "engine/media/image/ResourceLookup.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/SceneFactories.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/SoundTypes.h"
#include "platform/soundkit/SoundKit.h"
#include "testing/DataFolder.h"
#include "testing/ImageFiles.h"
#include "testing/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gui_test {

using namespace Vantor;

// One picture of the section: a size and its pixels (one colour when the
// list holds one).
struct Picture {
    std::string name;
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    int frames = 1; // side by side
};

// Writes the pictures as PNG files and "resources.xml" with their section
// "gui".
inline void writePictureSection(const testing_support::DataFolder& data, const std::vector<Picture>& pictures)
{
    std::string xml = "<Properties><Vector id=\"Sections\"><Section><String id=\"name\" value=\"gui\"/>";
    for (const Picture& p : pictures) {
        std::vector<std::uint32_t> pixels = p.pixels;
        if (pixels.size() == 1)
            pixels.assign(static_cast<size_t>(p.width * p.height), p.pixels[0]);
        data.write("images/" + p.name + ".png", testing_support::makePng(p.width, p.height, pixels));
        xml += "<Image id=\"" + p.name + "\" file=\"images/" + p.name + ".png\"";
        if (p.frames > 1)
            xml += " columncount=\"" + std::to_string(p.frames) + "\" framecount=\"" + std::to_string(p.frames) + "\"";
        xml += "/>";
    }
    xml += "</Section></Vector></Properties>";
    data.write("resources.xml", xml);
}

// A short silent sound: 16-bit mono PCM in a WAV file.
inline std::string silentWav(int frames)
{
    auto word = [](std::string& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFFu);
    };
    const auto dataBytes = static_cast<std::uint32_t>(frames * 2);
    std::string wav = "RIFF";
    word(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    word(wav, 16, 4);
    word(wav, 1, 2);
    word(wav, 1, 2);
    word(wav, 22050, 4);
    word(wav, 44100, 4);
    word(wav, 2, 2);
    word(wav, 16, 2);
    wav += "data";
    word(wav, dataBytes, 4);
    wav.append(dataBytes, '\0');
    return wav;
}

// Frames side by side, frame i filled with colours[i].
inline std::vector<std::uint32_t> framesOf(int frameWidth, int height, const std::vector<std::uint32_t>& colours)
{
    return testing_support::blocks(frameWidth * static_cast<int>(colours.size()), height,
                                   static_cast<int>(colours.size()), 1, colours);
}

// The application with the services a test hands it.
class GuiApplication : public ApplicationCore {
public:
    void setRenderer(std::shared_ptr<Renderer> renderer) { m_renderer = std::move(renderer); }
    void setDataManager(std::shared_ptr<DataManager> data) { m_dataManager = std::move(data); }
    void setSceneManager(std::shared_ptr<SceneManager> manager) { m_sceneManager = std::move(manager); }
};

// Starts the application of a display test: every scene and GUI type by
// name ("Dialog" without an owner), pictures drawn by the renderer, and the
// resources named by "resources.xml" in the data folder, loaded.
inline std::shared_ptr<ResourceManager> startDisplayApplication(const std::shared_ptr<GuiApplication>& application,
                                                                const std::shared_ptr<Renderer>& renderer)
{
    gApplication = application;
    application->createObjectFactory();
    application->createLuaState();
    ObjectFactory& factory = *application->objectFactory();
    registerResourceTypes(factory, application->luaState());
    registerImageResourceTypes(factory, renderer);
    registerMaskResourceType(factory);
    registerSceneFactories(factory);
    registerGuiFactories(factory);
    factory.registerFactory("Dialog", std::make_shared<Dialog::_Factory>(std::weak_ptr<iDialogOwner>()));
    auto manager = std::make_shared<ResourceManager>(application->luaState());
    manager->addResourceFile("resources.xml");
    manager->loadResourceFiles();
    application->setResourceManager(manager);
    application->setRenderer(renderer);
    return manager;
}

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        application = std::make_shared<GuiApplication>();
        gApplication = application;
        application->createObjectFactory();
        application->createLuaState();
        registerResourceTypes(*application->objectFactory(), application->luaState());
        registerImageResourceTypes(*application->objectFactory(), renderer);
        registerMaskResourceType(*application->objectFactory());
        manager = std::make_shared<ResourceManager>(application->luaState());
        application->setResourceManager(manager);
        application->setRenderer(renderer);
        data.write("engine/GameNode.lua", "vtx = vtx or {}\nvtx.GameNode = {}\n");
        data.write("engine/Sprite.lua", "vtx = vtx or {}\nvtx.Sprite = vtx.Sprite or {}\n");
        registerSceneFactories(*gApplication->objectFactory());
        registerGuiFactories(*gApplication->objectFactory());
        lua = gApplication->luaState();
    }

    // Writes the pictures as the section "gui" and loads it.
    void loadPictures(const std::vector<Picture>& pictures)
    {
        writePictureSection(data, pictures);
        manager->addResourceFile("resources.xml");
        manager->loadResourceFiles();
    }

    // Silent sounds of those names in the section "sfx", played on a sound
    // kit that mixes only when asked: every sound started keeps its voice,
    // so the kit's busy voices count the sounds played.
    void loadSounds(const std::vector<std::string>& names)
    {
        registerSoundTypes(*gApplication->objectFactory());
        auto section = std::make_shared<ResourceSection>();
        section->setName("sfx");
        section->setOnDemand(true);
        for (const std::string& name : names) {
            data.write("sounds/" + name + ".wav", silentWav(2205));
            auto resource = std::dynamic_pointer_cast<ResourceSound>(gApplication->objectFactory()->createShared(
                PropertyPtr(std::make_shared<PropertyNode>("x", "Sound"))));
            ASSERT_TRUE(resource);
            resource->setFile("sounds/" + name + ".wav");
            section->addResource(name, resource);
        }
        manager->addSection(section);
        platform::SoundKit::Options options;
        options.pull = true;
        kit = platform::SoundKit::open(options);
        ASSERT_TRUE(kit);
        setSoundKit(kit);
    }
    int soundsPlayed() const { return kit ? kit->activeVoices() : 0; }

    // A node made by the object factory from a property text of one item.
    template <class Node>
    SmartPtr<Node> fromProperties(const std::string& item)
    {
        stores.emplace_back(std::make_shared<PropertyStore>());
        EXPECT_TRUE(stores.back()->parseBuffer("<root>" + item + "</root>"));
        const VtVector<PropertyPtr>& order = stores.back()->order();
        return order.empty() ? SmartPtr<Node>() : gApplication->objectFactory()->create<Node>(order[0]);
    }
    // A node made by the object factory from a Lua table text.
    template <class Node>
    SmartPtr<Node> fromLua(const std::string& table)
    {
        return gApplication->objectFactory()->createFromLua<Node>(lua->runString("return " + table));
    }
    // Runs a chunk with the node's table as the global "node".
    LuaVar runWith(GameNode* node, const std::string& code)
    {
        lua->getGlobals().field("node").set(node);
        return lua->runString(code);
    }
    std::string global(const std::string& name) { return lua->getGlobal(name).toStdString(); }

    void TearDown() override
    {
        setSoundKit(nullptr);
        kit.reset();
        application->setResourceManager(nullptr);
        application->setRenderer(nullptr);
        application->setSceneManager(nullptr);
        manager.reset();
        lua.reset();
        setApplicationArchive(nullptr);
        application.reset();
        gApplication.reset();
    }

    // A data manager of the templates file written with the given text.
    std::shared_ptr<DataManager> loadTemplates(const std::string& xml)
    {
        data.write("templates.xml", xml);
        auto templates = std::make_shared<DataManager>(gApplication->objectFactory());
        templates->files().push_back("templates.xml");
        templates->load();
        application->setDataManager(templates);
        return templates;
    }

    testing_support::DataFolder data;
    std::shared_ptr<testing_support::RecordingRenderer> renderer = testing_support::RecordingRenderer::create();
    std::shared_ptr<GuiApplication> application;
    std::shared_ptr<ResourceManager> manager;
    std::shared_ptr<LuaState> lua;
    std::shared_ptr<platform::SoundKit> kit;
    std::vector<std::shared_ptr<PropertyStore>> stores;
};

} // namespace gui_test
