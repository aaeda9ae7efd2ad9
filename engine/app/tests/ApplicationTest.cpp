/*
 * Drives applications from small manifests written to a temporary folder and checks what each
 * command builds, skips or refuses. The usual path is to write the manifest and its data files,
 * set the program folder, call findManifest, which also makes the manifest's folder the current
 * directory, and then call runCommands, or run for the whole life from start to save. Table-driven
 * tests make a new application for each case, so services of one case do not reach the next. Log,
 * clock, message boxes and folders are shared through the fixture, as are process-wide settings
 * such as the current directory and gApplication, which tests put back when they are done.
 */
#include "engine/app/tests/ApplicationFixture.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/files/ArchiveWriter.h"
#include "engine/frame/files/FileArchive.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/input/CheatManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/resources/ResourceSection.h"
#include "platform/window/Window.h"

#include <algorithm>

using namespace app_test;

// The search goes from near to far: the program's folder, its "data" folder, then the "data"
// folders of the parent and the grandparent. The first one that holds a manifest wins and becomes
// the working directory.
TEST_F(ApplicationTest, TheManifestIsSearchedBesideTheProgramOnly)
{
    struct Case {
        std::vector<const char*> holders; // folders holding a manifest, relative to the temporary root
        const char* chosen; // empty: none found
    };
    // Each case but the last two holds two candidates, and the nearer must win. With manifests in
    // x/y/prog/data and x/y/data, for example, a program in x/y/prog takes x/y/prog/data. The last
    // case has manifests only under the directory the process was started in, which must not be
    // found.
    const Case cases[] = {
        {{"x/y/prog", "x/y/prog/data"}, "x/y/prog"}, {{"x/y/prog/data", "x/y/data"}, "x/y/prog/data"},
        {{"x/y/data", "x/data"}, "x/y/data"},        {{"x/data"}, "x/data"},
        {{"started/data", "started"}, ""},
    };
    for (const Case& c : cases) {
        testing_support::TempFolder root;
        SCOPED_TRACE(c.chosen);
        for (const char* holder : c.holders)
            root.write(std::string(holder) + "/properties/application.xml", kEmptyManifest);
        // Made for each case, as a case may put no manifest in them: one is the program's folder,
        // the other must exist before it can become the current directory.
        fs::create_directories(root.path() / "x/y/prog");
        fs::create_directories(root.path() / "started");
        fs::current_path(root.path() / "started");
        TestApplication search;
        search.setProgramFolder(root.path() / "x/y/prog");

        bool found = search.findManifest();

        EXPECT_EQ(found, *c.chosen != 0);
        EXPECT_EQ(search.isRunning(), found);
        if (found) {
            // Both sides are made canonical, because the temporary folder may be reached through a
            // symbolic link and the same folder would then be spelled in two ways.
            fs::path expected = fs::canonical(root.path() / c.chosen);
            EXPECT_EQ(fs::canonical(search.workingDirectory()), expected);
            EXPECT_EQ(fs::current_path(), expected);
        }
        // Leaves the temporary folder before it is removed at the end of this pass; a successful
        // search has made a folder inside it the current directory.
        fs::current_path(m_previous);
    }
    EXPECT_TRUE(log.contains("Error: Couldn't find application manifest file properties/application.xml"));
}

// The Nookery5 form does not look in the program's "data" folder.
TEST_F(ApplicationTest, TheNookery5FormSkipsTheDataFolderBesideTheProgram)
{
    // Both folders hold a manifest in both passes, so the variant alone decides which one is
    // taken.
    for (const auto& [variant, chosen] :
         {std::pair{EngineVariant::Nookery6, "x/prog/data"}, {EngineVariant::Nookery5, "x/data"}}) {
        testing_support::TempFolder root;
        for (const char* holder : {"x/prog/data", "x/data"})
            root.write(std::string(holder) + "/properties/application.xml", kEmptyManifest);
        TestApplication search;
        search.setVariant(variant);
        search.setProgramFolder(root.path() / "x/prog");
        ASSERT_TRUE(search.findManifest()) << chosen;
        EXPECT_EQ(fs::canonical(search.workingDirectory()), fs::canonical(root.path() / chosen));
        fs::current_path(m_previous);
    }
    EXPECT_TRUE(log.contains("Selected working directory: "));
}

// No manifest is written here, so run() finds none and goes straight to its end. Just the first of
// the five service flags is set, and the missing manifest is not reported in a message box.
TEST_F(ApplicationTest, WithoutAManifestOnlyTheFactoryIsMadeAndNothingIsSaved)
{
    app.run();
    EXPECT_EQ(app.servicesAtShutdown, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_FALSE(savedAnything());
    EXPECT_TRUE(boxes.shown().empty());
}

// The period is in whole milliseconds with the remainder cut off: 1000 / 30 gives 33, and 1000 /
// 2000 gives 0, which means no waiting at all. Without max_fps it is 16.
TEST_F(ApplicationTest, TheFramePeriodComesFromMaxFps)
{
    struct Case {
        const char* extra;
        uint64_t period;
    };
    for (const Case& c : {Case{"", 16}, Case{"<Integer id='max_fps'>30</Integer>", 33},
                          Case{"<Integer id='max_fps'>2000</Integer>", 0}}) {
        SCOPED_TRACE(c.extra);
        TestApplication one;
        one.setProgramFolder(program);
        files.write("game/data/properties/application.xml", manifest({{"taskmanager", c.extra}}));
        ASSERT_TRUE(one.findManifest());
        one.runCommands();
        ASSERT_NE(one.taskManager(), nullptr);
        EXPECT_EQ(one.taskManager()->framePeriod(), c.period);
    }
}

// The editor mark is tried at three depths: on a whole command, on one element of a list and on a
// node inside a command. Each skipped node must leave the state it would have left had it not been
// written: no game id, one data file, no seed.
TEST_F(ApplicationTest, NodesMarkedForTheEditorAreSkippedAlsoInsideLists)
{
    files.write("game/data/scenes.xml", "<root><Node id='scenes'><Scene id='menu'/></Node></root>");
    files.write("game/data/editor.xml", "<root><Node id='scenes'><Scene id='tools'/></Node></root>");
    useManifest(manifest(
        {{"application", std::string("<String id='gameid'>Editor Game</String>") + kOnlyEditor},
         {"datamanager",
          "<Vector id='files'><Node><String id='file'>scenes.xml</String></Node>"
          "<Node><String id='file'>editor.xml</String>"
              + std::string(kOnlyEditor) + "</Node></Vector>"},
         {"random", std::string("<Node id='seed'><Integer id='value'>7</Integer>") + kOnlyEditor + "</Node>"}}));
    // Set before the commands run, because the generator takes its seed while its command is
    // carried out.
    clock.set(1234);
    app.runCommands();

    EXPECT_EQ(app.gameId(), "<untitled>");
    ASSERT_NE(app.dataManager(), nullptr);
    EXPECT_EQ(app.dataManager()->files(), std::vector<std::string>{"scenes.xml"});
    ASSERT_NE(app.random(), nullptr);
    // Two generators with the same seed give the same first number. The range is wide, so a match
    // by chance is very unlikely.
    EXPECT_EQ(app.random()->nextInt(0, 1 << 30), Random(1234).nextInt(0, 1 << 30))
        << "the generator is seeded from the clock";
}

// The player manager's command stands before the renderer's, so it has run when the renderer
// fails. The missing players folder therefore shows that saving was left out, not that there was
// nobody to save.
TEST_F(ApplicationTest, AFailingRendererEndsTheProgramWithoutSaving)
{
    app.rendererResult = 2;
    useManifest(manifest({{"application", "<String id='gameid'>Broken</String>"},
                          {"playermanager", "<String id='version'>1</String>"},
                          {"renderer", ""},
                          {"taskmanager", ""}}));
    app.run();

    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Graphics initialization failed");
    // The box carries the renderer's own text for the result followed by its number, here " [2].".
    EXPECT_EQ(boxes.shown()[0].text, Renderer::errorText(2) + " [2].");
    EXPECT_EQ(app.servicesAtShutdown[3], false) << "no command after the renderer ran";
    EXPECT_FALSE(fs::exists(home.dataHome() / "Quillmarch/Games/Broken/players"));
}

// A window side the platform cannot make (none, 0, negative, or larger than
// any window can be) stops the start-up before a window is tried: the game
// must not go on without a window nobody can close, nor overflow its
// arithmetic on the window's edges.
TEST_F(ApplicationTest, AWindowSizeThatCannotBeMadeStopsTheStartUp)
{
    // The smallest side above the limit, so the limit itself is tested at its edge.
    const std::string tooLarge = std::to_string(platform::WindowOptions::kMaxSide + 1);
    // In order: no size at all, a zero, a negative side, the smallest 32-bit integer, one above
    // the limit, and the largest 32-bit integer for both sides. The other side is kept valid where
    // one side is under test, so the refusal can be put down to the bad one.
    const std::string sizes[] = {
        "",
        "<Integer id='width'>0</Integer><Integer id='height'>240</Integer>",
        "<Integer id='width'>320</Integer><Integer id='height'>-9</Integer>",
        "<Integer id='width'>-2147483648</Integer><Integer id='height'>240</Integer>",
        "<Integer id='width'>320</Integer><Integer id='height'>" + tooLarge + "</Integer>",
        "<Integer id='width'>2147483647</Integer><Integer id='height'>2147483647</Integer>",
    };
    for (const std::string& size : sizes) {
        SCOPED_TRACE(size);
        files.write("game/data/properties/application.xml",
                    manifest({{"gamewindow", size + "<Boolean id='fullscreen'>false</Boolean>"}, {"taskmanager", ""}}));
        TestApplication one;
        one.setProgramFolder(program);
        ASSERT_TRUE(one.findManifest());
        one.runCommands();
        EXPECT_FALSE(one.isRunning());
        EXPECT_EQ(one.gameWindow(), nullptr);
        // The task manager's command comes right after the window's, so its absence shows that the
        // refusal ended the list of commands.
        EXPECT_EQ(one.taskManager(), nullptr) << "no command after it ran";
        EXPECT_TRUE(log.contains("Manifest command \"gamewindow\": a window of "));
    }
}

// Runs once with a renderer that starts (0) and once with one that fails (2). The renderer object
// exists in both, with its widescreen flag taken from the "application" command that ran before
// it, but the Image type is offered just in the first.
TEST_F(ApplicationTest, TheRendererTakesTheWidescreenFlagAndOffersImagesOnlyOnceStarted)
{
    for (int result : {0, 2}) {
        SCOPED_TRACE(result);
        files.write("game/data/properties/application.xml",
                    manifest({{"application",
                               "<String id='gameid'>Wide</String>"
                               "<Boolean id='widescreencontent'>true</Boolean>"},
                              {"renderer", ""}}));
        TestApplication one;
        one.setProgramFolder(program);
        one.rendererResult = result;
        // The factory has to exist before the commands, since the renderer adds its resource types
        // to it. run() makes it itself; a test that calls the steps one by one must do so too.
        one.createObjectFactory();
        ASSERT_TRUE(one.findManifest());
        one.runCommands();
        ASSERT_NE(one.renderer(), nullptr);
        EXPECT_TRUE(one.renderer()->wideScreenContent());
        const bool offered =
            one.objectFactory()->createShared(std::make_shared<PropertyNode>("picture", "Image")) != nullptr;
        EXPECT_EQ(offered, result == 0) << "image resources exist only over a started renderer";
        one.shutdown();
        // The renderer can still be looked at after the shutdown through this pointer, which is
        // how its emptied state is checked.
        ASSERT_NE(one.rendererAtShutdown, nullptr);
        EXPECT_EQ(one.rendererAtShutdown->mainTarget(), nullptr) << "the renderer's state is reset before it goes";
        EXPECT_EQ(one.rendererAtShutdown->vertexBuffer(), nullptr);
    }
}

TEST_F(ApplicationTest, ResourceTypesAreOfferedOnceTheServiceTheyNeedExists)
{
    // A type counts as offered when the factory returns an object for a node of that type; for an
    // unknown type it returns null and shows a message box.
    auto offered = [this](const char* type) {
        return app.objectFactory()->createShared(std::make_shared<PropertyNode>("r", type)) != nullptr;
    };
    app.createObjectFactory();
    EXPECT_TRUE(offered("Mask")) << "masks need no renderer";
    EXPECT_FALSE(offered("Image"));
    EXPECT_FALSE(offered("Script")) << "scripts need the Lua state";
    // One box for each of the two refused types, Image first and Script second, so index 1 is the
    // one for Script.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].text, "Type not found: Script in r (Check: Script)\n");
    // Making the Lua state is enough to add the Script type to the factory that already exists;
    // the factory is not made again.
    app.createLuaState();
    EXPECT_TRUE(offered("Script"));
}

// Both applications read the same manifest and so have the same game id. The fixture's application
// is still alive when the second one reaches "checkinstance", and that is what makes the second
// stop before its task manager.
TEST_F(ApplicationTest, ASecondInstanceStopsAtItsCheck)
{
    const auto commands =
        manifest({{"application", "<String id='gameid'>Solo</String>"}, {"checkinstance", ""}, {"taskmanager", ""}});
    useManifest(commands);
    app.runCommands();
    ASSERT_TRUE(app.isRunning());

    TestApplication second;
    second.setProgramFolder(program);
    ASSERT_TRUE(second.findManifest());
    second.runCommands();
    EXPECT_FALSE(second.isRunning());
    EXPECT_EQ(second.taskManager(), nullptr);
}

// Goes the whole way through run(): commands, scripts, frames, save and shutdown. What happened is
// gathered in Lua globals and in members of the derived application, as the services themselves
// are gone when run() returns.
TEST_F(ApplicationTest, AGameRunsFromItsManifestToTheSavedPlayers)
{
    files.write("game/data/engine/config.lua", "configured = true\n");
    files.write("game/data/engine/GameNode.lua", "vtx = vtx or {}\nvtx.GameNode = {}\n");
    files.write("game/data/properties/scenes.xml",
                "<root><Node id='scenes'><TimedScene id='first'/><TimedScene id='second'/></Node></root>");
    // Each pass of the loop has its own "name", so each scene's onActivate adds its own name to
    // the trail.
    files.write("game/data/properties/game.lua",
                "trail = ''\n"
                "for _, name in ipairs({'first', 'second'}) do\n"
                "  local s = vtx.getScene(name)\n"
                "  s.onActivate = function(self) trail = trail .. name .. ',' end\n"
                "end\n");
    useManifest(manifest({{"application", "<String id='gameid'>Fixture</String>"},
                          {"basicproperties", ""},
                          {"lua", ""},
                          {"datamanager",
                           "<Vector id='files'><Node><String id='file'>properties/scenes.xml</String>"
                           "</Node></Vector>"},
                          {"gametree", ""},
                          {"taskmanager", "<Integer id='max_fps'>50</Integer>"},
                          {"imagemanager", ""},
                          {"renderer", "<Integer id='vertices'>4000</Integer>"},
                          {"playermanager", "<String id='version'>1</String>"},
                          {"scenemanager", ""},
                          {"createscenes", ""},
                          {"activatescene", "<String id='scene'>first</String>"}}));
    struct Scripted : TestApplication {
        using TestApplication::TestApplication;
        // Makes the two scenes by hand when the "createscenes" command asks for them. They have to
        // exist before "activatescene" names one and before game.lua looks them up.
        void createScenes() override
        {
            sceneManager()->createScene("first", "");
            sceneManager()->createScene("second", "");
        }
        void loadGameScripts() override
        {
            // The base call comes first, so the engine's own scripts have run when the game's
            // script uses the vtx table.
            TestApplication::loadGameScripts();
            luaState()->runFile("properties/game.lua", true);
        }
        // The last point at which the Lua state can still be asked: the values are copied into
        // members here, before the shutdown takes the state away. The base call then does the real
        // saving.
        void saveState() override
        {
            scripts = luaState()->scriptList();
            trail = luaState()->getGlobal("trail").toStdString();
            configured = luaState()->getGlobal("configured").toBool();
            Application::saveState();
        }
        std::string trail;
        bool configured = false;
        std::vector<std::pair<std::string, LuaState::eLoadSource>> scripts;
    };
    auto shared = std::make_shared<Scripted>();
    Scripted& game = *shared;
    // Set before run(), and released after it together with the local pointer, so the application
    // does not live on into the next test.
    gApplication = shared;
    game.setProgramFolder(program);
    game.run();
    gApplication.reset();

    EXPECT_TRUE(game.configured);
    // Only the game's own scripts are remembered, not the engine's set-up.
    EXPECT_EQ(game.scripts, (std::vector<std::pair<std::string, LuaState::eLoadSource>>{
                                {"properties/game.lua", LuaState::LoadFile}}));
    // Both names in this order show two things: the first scene became active only after game.lua
    // had set its onActivate, although "activatescene" is a command that runs earlier, and the
    // timed first scene gave way to the second.
    EXPECT_EQ(game.trail, "first,second,");
    EXPECT_GT(game.presented, 0);
    EXPECT_EQ(game.servicesAtShutdown, (std::vector<bool>{true, true, true, true, true}));
    EXPECT_TRUE(fs::exists(fs::path(game.savedDataDirFromLua) / "players"));
    EXPECT_EQ(fs::path(game.savedDataDirFromLua).filename(), "Fixture");
    // max_fps is 50, so a frame lasts 1000 / 50 = 20 ms, and at least five frames' worth, 100 ms,
    // must have been slept.
    EXPECT_GE(clock.sleptMs(), 5u * 20u) << "frames are held to the 20 ms period";
}

// The type words map to mode bits: "zip" and "encryptfile" set one each and "encryptzip" sets
// both. They are matched exactly, so "ZIP" counts as unknown and gives 0, the same as no type at
// all.
TEST_F(ApplicationTest, TheArchiveTypeWordsGiveTheArchiveModes)
{
    struct Case {
        const char* keys;
        bool dataDat;
        int mode;
    };
    const Case cases[] = {
        {"<String id='file'>pack.dat</String><String id='type'>file</String>", false, 0},
        {"<String id='file'>pack.dat</String><String id='type'>zip</String>", false, ModeZip},
        {"<String id='file'>pack.dat</String><String id='type'>encryptfile</String>", false, ModeScrambled},
        {"<String id='file'>pack.dat</String><String id='type'>encryptzip</String>", false, ModeZip | ModeScrambled},
        {"<String id='file'>pack.dat</String><String id='type'>ZIP</String>", false, 0},
        {"<String id='file'>pack.dat</String>", false, 0},
        {"", true, ModeZip}, // "data.dat" beside the manifest is taken as a zip archive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::error_code ignored;
        // A data.dat left behind would be picked up by a case that does not want it. The error
        // code overload keeps a missing file from throwing.
        fs::remove(program / "data/data.dat", ignored);
        if (c.dataDat) {
            // Closing a writer without adding an entry leaves an archive with nothing in it, which
            // is enough for the mode to be seen.
            ArchiveWriter writer((program / "data/data.dat").string());
            ASSERT_TRUE(writer.close());
        }
        files.write("game/data/properties/application.xml", manifest({{"filearchive", c.keys}}));
        TestApplication one;
        one.setProgramFolder(program);
        ASSERT_TRUE(one.findManifest());
        one.runCommands();
        ASSERT_NE(one.fileArchive(), nullptr);
        EXPECT_EQ(one.fileArchive()->mode(), c.mode);
        // The mode of the application's archive also becomes the process-wide default.
        EXPECT_EQ(defaultArchiveMode(), c.mode);
    }
}

// A path leading out of the data folder is refused in both forms, relative with ".." and absolute.
// The program folder is the parent of the data folder, so "../outside.dat" names a file that
// really exists.
TEST_F(ApplicationTest, AnArchiveNamedOutsideTheDataFolderIsNotOpened)
{
    const fs::path outside = program / "outside.dat";
    fs::create_directories(program);
    {
        ArchiveWriter writer(outside.string());
        // The archive is complete and holds a real entry, so a refusal can only come from where it
        // lies and not from what is in it.
        ASSERT_TRUE(writer.addEntry("texts/note.txt", "from outside", false));
        ASSERT_TRUE(writer.close());
    }
    for (const std::string& name : {std::string("../outside.dat"), outside.string()}) {
        SCOPED_TRACE(name);
        files.write("game/data/properties/application.xml",
                    manifest({{"filearchive", "<String id='file'>" + name + "</String><String id='type'>zip</String>"}}));
        TestApplication one;
        one.setProgramFolder(program);
        ASSERT_TRUE(one.findManifest());
        one.runCommands();
        EXPECT_EQ(one.fileArchive(), nullptr);
        MemoryBuffer_t buffer;
        // The entry exists only inside the refused archive, so a successful load would mean it had
        // been opened after all.
        EXPECT_FALSE(loadFile("texts/note.txt", buffer, ModeDefault));
        EXPECT_TRUE(log.contains("Refused the path '" + name + "'"));
    }
}

// The same relative path names an archive entry for the first application and a loose file for the
// second. The two texts differ, so the content read tells which source was used.
TEST_F(ApplicationTest, ApplicationsOneAfterTheOtherEachReadTheirOwnData)
{
    files.write("game/data/properties/application.xml",
                manifest({{"filearchive", "<String id='file'>data.dat</String><String id='type'>zip</String>"}}));
    {
        ArchiveWriter writer((program / "data/data.dat").string());
        ASSERT_TRUE(writer.addEntry("texts/note.txt", "from the archive", false));
        ASSERT_TRUE(writer.close());
    }
    MemoryBuffer_t buffer;
    {
        TestApplication first;
        first.setProgramFolder(program);
        ASSERT_TRUE(first.findManifest());
        first.runCommands();
        ASSERT_TRUE(loadFile("texts/note.txt", buffer, ModeDefault));
        EXPECT_EQ(std::string(buffer.data.begin(), buffer.data.end()), "from the archive");
        // Shutdown must clear the process-wide archive and its mode; otherwise the second
        // application would start with the first one's archive still in place.
        first.shutdown();
        EXPECT_EQ(defaultArchiveMode(), 0) << "the archive went with its application";
        EXPECT_EQ(applicationArchive(), nullptr);
    }

    files.write("other/data/properties/application.xml", kEmptyManifest);
    files.write("other/data/texts/note.txt", "a loose file");
    TestApplication second;
    second.setProgramFolder(files.path() / "other");
    ASSERT_TRUE(second.findManifest());
    second.runCommands();
    ASSERT_TRUE(loadFile("texts/note.txt", buffer, ModeDefault));
    EXPECT_EQ(std::string(buffer.data.begin(), buffer.data.end()), "a loose file");
}

TEST_F(ApplicationTest, TheRandomSeedComesFromTheSeedNode)
{
    struct Case {
        const char* seed;
        Random expected;
    };
    const Case cases[] = {
        {"<Node id='seed'><Integer id='value'>7</Integer></Node>", Random(7)},
        {"<Node id='seed'/>", Random(0)}, // a seed without a value is 0, not the clock
        {"<Node id='seed'><Integer id='value'>-2</Integer></Node>", Random(0xFFFFFFFEu, 0xFFFF)},
        {"", Random(1234)}, // no seed: the clock
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        files.write("game/data/properties/application.xml", manifest({{"random", c.seed}}));
        TestApplication one;
        one.setProgramFolder(program);
        ASSERT_TRUE(one.findManifest());
        // The same 1234 as in the case without a seed. The other cases must ignore it.
        clock.set(1234);
        one.runCommands();
        ASSERT_NE(one.random(), nullptr);
        // Drawing a number changes the generator, and the case is const, so a copy is drawn from.
        Random expected = c.expected;
        EXPECT_EQ(one.random()->nextInt(0, 1 << 30), expected.nextInt(0, 1 << 30));
    }
}

TEST_F(ApplicationTest, ClassPropertyFilesAndTheCheatSoundsComeFromTheirCommands)
{
    struct Case {
        const char* classKeys;
        std::size_t classFiles; // 0: no list reaches the game
        const char* cheatKeys;
        bool playSounds;
    };
    const Case cases[] = {
        {"<Vector id='files'><Node><String id='file'>a.xml</String></Node>"
         "<Node><String id='file'>b.xml</String></Node></Vector>",
         2, "<Boolean id='playsound'>true</Boolean>", true},
        {"", 0, "", false},
        {"<Vector id='files'/>", 0, "<Boolean id='playsound'>false</Boolean>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classKeys);
        files.write("game/data/properties/application.xml",
                    manifest({{"classproperties", c.classKeys}, {"inputhandler", ""}, {"cheatmanager", c.cheatKeys}}));
        TestApplication one;
        one.setProgramFolder(program);
        ASSERT_TRUE(one.findManifest());
        one.runCommands();
        // A missing list and an empty one both count as 0 here, so the null pointer is checked
        // before the elements are counted.
        EXPECT_EQ(one.classPropertyFiles ? one.classPropertyFiles->elements().size() : 0u, c.classFiles);
        ASSERT_NE(one.cheatManager(), nullptr);
        EXPECT_EQ(one.cheatManager()->playSounds, c.playSounds);
    }
}

// Three sections, three fates: "first" must be loaded when runCommands returns, "second" is loaded
// while the game goes on, and "third" is named in neither list and stays unloaded.
TEST_F(ApplicationTest, PreloadedSectionsAreReadyAndLaterOnesLoadWhileTheGameStarts)
{
    files.write("game/data/engine/config.lua", "");
    // Plain text, not audio: the sections must count as loaded without the stream being decoded.
    files.write("game/data/music/tune.ogg", "bytes of a tune");
    files.write("game/data/resources.xml", R"(<Properties><Vector id="Sections">
        <Section><String id="name" value="first"/><Stream id="a" file="music/tune.ogg"/></Section>
        <Section><String id="name" value="second"/><Stream id="b" file="music/tune.ogg"/></Section>
        <Section><String id="name" value="third"/><Stream id="c" file="music/tune.ogg"/></Section>
      </Vector></Properties>)");
    files.write("game/data/properties/application.xml",
                manifest({{"lua", ""},
                          {"resourcemanager",
                           "<Vector id='files'><Node><String id='file'>resources.xml</String></Node></Vector>"
                           "<Vector id='preloadsections'><Node><String id='section'>first</String></Node></Vector>"
                           "<Vector id='loadsections'><Node><String id='section'>second</String></Node></Vector>"}}));
    // Sections are made by the application's factory.
    auto game = std::make_shared<TestApplication>();
    gApplication = game;
    game->setProgramFolder(program);
    game->createObjectFactory();
    ASSERT_TRUE(game->findManifest());
    game->runCommands();
    ASSERT_NE(game->resourceManager(), nullptr);
    ResourceManager& resources = *game->resourceManager();
    ASSERT_NE(resources.section("first"), nullptr);
    EXPECT_TRUE(resources.section("first")->isLoaded()) << "preloaded before the commands go on";
    // "second" may still be loading when the commands are done, so the check after this needs the
    // wait to have a certain outcome.
    resources.waitForLoading(1);
    EXPECT_TRUE(resources.section("second")->isLoaded());
    EXPECT_FALSE(resources.section("third")->isLoaded()) << "listed nowhere, loaded by nobody";
    game->shutdown();
    gApplication.reset();
}

// The command is in the list twice. The first comes before the renderer exists and is skipped with
// a log line; the second, after it, makes the manager.
TEST_F(ApplicationTest, TheParticleManagerComesOverTheRendererAndGoesAtShutdown)
{
    useManifest(manifest({{"particlemanager", ""}, {"imagemanager", ""}, {"renderer", ""}, {"particlemanager", ""}}));
    app.createObjectFactory();
    app.runCommands();
    EXPECT_TRUE(log.contains("\"particlemanager\" skipped: it needs the renderer"));
    ASSERT_NE(app.particleManager(), nullptr);
    EXPECT_TRUE(app.particleManager()->hasLibrary());
    app.shutdown();
    EXPECT_EQ(app.particleManager(), nullptr);
}

// Nookery5 loads the particle kit as a module: without it the game runs on
// without particles.
TEST_F(ApplicationTest, WithoutTheKitModuleNookery5HasAParticleManagerWithoutLibrary)
{
    useManifest(manifest({{"imagemanager", ""}, {"renderer", ""}, {"particlemanager", ""}}));
    app.setVariant(EngineVariant::Nookery5);
    app.createObjectFactory();
    // The commands run twice on the same application, so the second pass replaces the manager of
    // the first. It exists in both passes; just its library depends on the module.
    for (bool installed : {true, false}) {
        platform::particlekit::KitModule::setInstalled(installed);
        app.runCommands();
        ASSERT_NE(app.particleManager(), nullptr);
        EXPECT_EQ(app.particleManager()->hasLibrary(), installed);
    }
    // The switch is static and outlives this test, so it is set back to installed.
    platform::particlekit::KitModule::setInstalled(true);
    EXPECT_TRUE(log.contains("module \"pyro\" not found"));
    EXPECT_TRUE(log.contains("no particle kit"));
    app.shutdown();
}

// A manifest that names a service again replaces it. A function of the old
// service that a script kept (scripts run between the commands, as the
// game's scene scripts do) must then do nothing, not reach the freed service.
TEST_F(ApplicationTest, FunctionsAScriptKeptOfAReplacedServiceDoNothing)
{
    useManifest(manifest({{"gametree", ""},
                          {"animtree", ""},
                          {"lua", ""},
                          {"scenemanager", ""},
                          {"resourcemanager", ""},
                          {"soundmanager", ""}}));
    app.createObjectFactory();
    app.runCommands();
    const std::shared_ptr<LuaState> lua = app.luaState();
    ASSERT_NE(lua, nullptr);
    // Counts the refusal lines in the log so far. The log keeps growing, so each case compares
    // with the count taken at its start.
    const auto refusals = [this] {
        const std::vector<std::string> lines = log.lines();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("a function kept of an object that is gone") != std::string::npos;
        });
    };
    // Each Lua function is paired with the command that makes the service behind it.
    const std::pair<const char*, const char*> cases[] = {
        {"getScene", "scenemanager"}, {"startLoading", "resourcemanager"}, {"loopSound", "soundmanager"}};
    for (const auto& [function, command] : cases) {
        const auto before = refusals();
        // The global keeps the function bound to the service of this moment, even after vtx gets a
        // new one. The type is checked next, because calling a nil would fail for a different
        // reason.
        lua->runString(std::string("kept = vtx.") + function);
        ASSERT_EQ(lua->runString("return type(kept)").toStdString(), "function") << function;
        // Builds by hand the same kind of node the manifest would hold, a name without further
        // keys, and running it replaces the service.
        PropertyNode again("", "Node");
        again.add(std::make_shared<PropertyValue>("name", command));
        app.runCommand(again);
        EXPECT_TRUE(lua->runString("return kept('menu')").isNil()) << function;
        // Exactly one more line: the call was turned away once, and nothing was logged for it a
        // second time.
        EXPECT_EQ(refusals(), before + 1) << function;
    }
    app.shutdown();
}
