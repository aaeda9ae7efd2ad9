/*
 * Runs a whole application over generated sound files and checks what its sound manager does with
 * them: a one-shot effect, a named loop started from Lua and a cross-fade between two streams. The
 * synthesised waves are written to disk first, the manifest's commands then build the services,
 * and frames are stepped by hand until the fade is over. The order of release at the end matters,
 * because the sound kit is expected to be gone once the application has shut down.
 */
#include "engine/app/tests/ApplicationFixture.h"

#include "engine/frame/players/GameSettings.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/resources/SoundStream.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundLookup.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundSystem.h"
#include "tools/soundgen/SoundSynth.h"
#include "tools/soundgen/SoundWriters.h"

namespace app_test {
namespace {

// Copies by range and not as a C string, so zero bytes inside the encoded audio are kept.
std::string bytes(const std::vector<unsigned char>& data) { return std::string(data.begin(), data.end()); }

} // namespace

// A game that plays effects, a loop and a cross-faded stream from its
// manifest, through SDL's audio (the dummy driver in CI).
TEST_F(ApplicationTest, SoundPlaysFromTheManifest)
{
    // The burst is made with 80, the same number the loaded sound must report as its length
    // further down.
    files.write("game/data/sounds/click.wav", bytes(soundgen::encodeWav(soundgen::noiseBurst(80))));
    files.write("game/data/sounds/hum.ogg", bytes(soundgen::encodeOgg(soundgen::chord({220, 277, 330}, 400))));
    files.write("game/data/music/theme.ogg", bytes(soundgen::encodeOgg(soundgen::tune({"C4", "E4", "G4", "C5"}, 150))));
    files.write("game/data/music/map.ogg", bytes(soundgen::encodeOgg(soundgen::tune({"A3", "C4", "E4"}, 150))));
    files.write("game/data/properties/resources.xml",
                "<root><Vector id='Sections'>"
                "<Section><String id='name' value='sfx'/><Boolean id='ondemand' value='true'/>"
                "<Sound id='click' file='sounds/click.wav' volume='0.5'/><Sound id='hum' file='sounds/hum.ogg'/>"
                "</Section>"
                "<Section><String id='name' value='music'/><Boolean id='ondemand' value='true'/>"
                "<Stream id='theme' file='music/theme.ogg'/><Stream id='map' file='music/map.ogg'/>"
                "</Section></Vector></root>");
    useManifest(manifest({{"lua", ""},
                          {"settingsmanager", ""},
                          {"taskmanager", ""},
                          {"soundmanager", ""},
                          {"resourcemanager",
                           "<Vector id='files'><Node><String id='file'>properties/resources.xml"
                           "</String></Node></Vector>"}}));
    auto shared = std::make_shared<TestApplication>();
    TestApplication& game = *shared;
    gApplication = shared;
    game.setProgramFolder(program);
    game.createObjectFactory();
    ASSERT_TRUE(game.findManifest());
    game.runCommands();
    game.startTasks();
    std::shared_ptr<SoundManager> sound = game.soundManager();
    ASSERT_TRUE(sound);
    ASSERT_TRUE(sound->isSoundAvailable()) << "SDL audio (dummy driver) did not open";
    EXPECT_FLOAT_EQ(sound->musicVolume(), game.gameSettings()->musicVolume());
    EXPECT_TRUE(sound->isListed()) << "the sound manager is one of the frame's tasks";

    std::shared_ptr<Sound> click = getSound("sfx", "click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->length(), 80);
    EXPECT_GE(click->play(1, 0, 1, false), 0);
    // The loop is filed under the very "section:name" text the script passes, so the checks below
    // look it up by that key.
    game.luaState()->runString("vtx.loopSound('sfx:hum')");
    ASSERT_EQ(sound->loops().count("sfx:hum"), 1u);
    EXPECT_GE(sound->loops().at("sfx:hum"), 0);

    auto theme = game.resourceManager()->getSoundStream("music", "theme");
    auto map = game.resourceManager()->getSoundStream("music", "map");
    ASSERT_TRUE(theme && map);
    EXPECT_TRUE(sound->playStream(theme, false, SoundManager::kStreamLooped));
    sound->crossfadeTo(map, 100, 1.0f, 100, 0, SoundManager::kStreamLooped);
    // Gives up after 20 frames, so a fade that does not end shows as a failed check below instead
    // of a hang.
    for (int frame = 0; frame < 20 && sound->isCrossfading(); ++frame) {
        game.taskManager()->advanceFrameClock();
        game.taskManager()->tick();
    }
    EXPECT_FALSE(sound->isCrossfading());
    EXPECT_EQ(sound->currentStream(), map);
    EXPECT_TRUE(map->isOpen());

    game.luaState()->runString("vtx.stopAllLoops()");
    EXPECT_TRUE(sound->loops().empty());
    // This local pointer shares ownership of the manager. Kept any longer, it would hold the
    // manager alive through the shutdown, and the kit with it.
    sound.reset();
    game.shutdown();
    EXPECT_FALSE(soundKit()) << "the kit goes with the sound manager";
    gApplication.reset();
}

} // namespace app_test
