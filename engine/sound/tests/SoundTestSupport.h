/*
 * Builds a small working engine for each sound test and takes it down again afterwards. The
 * constructor writes generated sound files to a data folder, sets up the global application with
 * its object factory, Lua state and resource section, and opens a sound kit for the sound manager.
 * Tests then fetch sounds through the resource manager or describe streams with stream(), and call
 * render() to draw output and measure how loud it is.
 */
#pragma once
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/resources/ResourceFileBytes.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/resources/ResourceTypes.h"
#include "engine/frame/resources/SoundStream.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundTypes.h"
#include "platform/soundkit/SoundKit.h"
#include "testing/DataFolder.h"
#include "tools/soundgen/SoundSynth.h"
#include "tools/soundgen/SoundWriters.h"

#include <gtest/gtest.h>

namespace sound_test {

// The engine with a pulled sound kit and a data folder holding a section
// "sfx" of generated sounds: "tone" (1000 ms), "short" (100 ms), "broken"
// (not a sound) and "music.ogg" / "other.ogg" (one second each) for streams.
class SoundEngine : public ::testing::Test {
protected:
    // The order matters: registering the types needs the factory and the Lua state, and the
    // section's entries are made by the factory, which must know "Sound" by then.
    SoundEngine()
    {
        using namespace Vantor;
        writeSound("tone.wav", soundgen::encodeWav(soundgen::tone(440, 1000)));
        writeSound("short.wav", soundgen::encodeWav(soundgen::tone(440, 100)));
        // Starts with the marks of a WAV file but has no valid content after them.
        data.write("broken.wav", "RIFF....WAVEnothing");
        writeSound("music.ogg", soundgen::encodeOgg(soundgen::tone(330, 1000)));
        writeSound("other.ogg", soundgen::encodeOgg(soundgen::tone(550, 1000)));
        gApplication = std::make_shared<ApplicationCore>();
        gApplication->createObjectFactory();
        gApplication->createLuaState();
        registerResourceTypes(*gApplication->objectFactory(), gApplication->luaState());
        registerSoundTypes(*gApplication->objectFactory());
        gApplication->setResourceManager(std::make_shared<ResourceManager>(gApplication->luaState()));
        auto section = std::make_shared<ResourceSection>();
        section->setName("sfx");
        section->setOnDemand(true);
        // No file is written for "missing", so its entry names one that does not exist.
        for (const char* name : {"tone", "short", "broken", "missing"}) {
            auto resource = std::dynamic_pointer_cast<ResourceSound>(
                gApplication->objectFactory()->createShared(PropertyPtr(std::make_shared<PropertyNode>("x", "Sound"))));
            resource->setFile(std::string(name) + ".wav");
            section->addResource(name, resource);
        }
        gApplication->resourceManager()->addSection(section);
        platform::SoundKit::Options options;
        options.pull = true;
        kit = platform::SoundKit::open(options);
        manager = std::make_shared<SoundManager>(gApplication->luaState(), kit);
    }
    // The manager was built on the application's Lua state, so it lets go first, then the resource
    // manager, and the application last.
    ~SoundEngine() override
    {
        manager.reset();
        Vantor::gApplication->setResourceManager(nullptr);
        Vantor::gApplication.reset();
    }

    // Copies by range, so zero bytes inside the sound do not cut the string short.
    void writeSound(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        data.write(name, std::string(bytes.begin(), bytes.end()));
    }
    // Renders ms of output; the loudest left sample.
    int render(int ms)
    {
        // Two samples per frame at 44100 frames a second: 50 ms is 2205 frames, or 4410 samples.
        // The kit is told the number of frames, not samples.
        std::vector<std::int16_t> out(static_cast<std::size_t>(44100 * ms / 1000) * 2);
        kit->render(out.data(), static_cast<int>(out.size() / 2));
        int loudest = 0;
        for (std::size_t i = 0; i < out.size(); i += 2)
            loudest = std::max(loudest, std::abs(static_cast<int>(out[i])));
        return loudest;
    }
    std::shared_ptr<Vantor::SoundStream> stream(const std::string& file)
    {
        auto s = std::make_shared<Vantor::SoundStream>();
        s->file = file;
        s->archiveMode = 0;
        return s;
    }

    // Declared first and so destroyed last: the files outlive the kit and the manager.
    testing_support::DataFolder data;
    std::shared_ptr<platform::SoundKit> kit;
    std::shared_ptr<Vantor::SoundManager> manager;
};

} // namespace sound_test
