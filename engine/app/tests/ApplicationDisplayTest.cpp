/*
 * Runs a small game from start to close in a 320 by 240 window, once through OpenGL and once
 * through Direct3D, and compares presented frames with golden images. Each test writes the
 * manifest, scene templates, resources and Lua script into a temporary folder, then hands it to
 * runGame, which starts a FixtureGame. Scripted screens drive the run from their updates: they ask
 * for the next scene or send the window a close event. Meanwhile the capturing renderer appends
 * every presented frame to a vector shared with the game. What the tests check afterwards is
 * copied out in saveState or held in that vector, so it outlives the run.
 */
#include "engine/app/Application.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/input/GameWindowWin32.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/media/Renderer.h"
#include "engine/media/d3d9/RendererD3D.h"
#include "engine/media/opengl/RendererOpenGL.h"
#include "engine/scenes/Scene.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneTransitionFadeBlack.h"
#include "engine/scenes/SceneTransitionSlide.h"
#include "platform/registry/RegistryKey.h"
#include "testing/FakeClock.h"
#include "testing/GoldenImage.h"
#include "testing/ImageFiles.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/SharedDisplay.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <type_traits>

using namespace Vantor;

namespace {

// Each screen waits a few frames ("frames", 3 unless given), then moves on
// through the transition its template names; the last one closes the window
// as the player would.
class ScriptedScreen : public Scene {
public:
    // Registered under the name "Screen", which is the element name the scene templates use.
    class _Factory : public NodeFactory<ScriptedScreen> {};

    ScriptedScreen()
    {
        // The screen covers the whole window, so its background fills every captured picture.
        setSize(320, 240);
        setDrawKind(kDrawColor);
    }
    void readProperties(const PropertyNode* node) override
    {
        Scene::readProperties(node);
        if (node) {
            m_next = node->getText("next");
            m_transition = node->getText("transition");
            // The default of 3 stays when the template gives no "frames"; the effects screen gives
            // 60 to leave its particles time to play.
            if (node->hasProperty("frames"))
                m_waitFrames = propertyToInteger(node->getPropertyPtr("frames"));
        }
    }
    void update(int) override
    {
        // The test is for equality, so the step below happens once, on the third update with the
        // default, even if updates go on during a transition. The count is not reset here, and a
        // wait of zero or less would not match, because the first value compared is 1.
        if (++m_frames != m_waitFrames)
            return;
        // An empty m_next marks the last screen of the chain, which falls through to closing the
        // window.
        if (!m_next.empty()) {
            // The transition is set before the change is requested, because gotoScene is given
            // nothing but the scene's name. For "title" this picks "slide" and then goes to
            // "menu".
            gApplication->sceneManager()->setTransition(m_transition);
            gApplication->sceneManager()->gotoScene(m_next);
            return;
        }
        platform::WindowEvent close;
        close.type = platform::WindowEventType::CloseRequested;
        // The event enters through the window's own handler, so the game ends along the path of a
        // real close request and not by a direct stop. This needs the game window to be a
        // GameWindowWin32, the type makeRenderer also insists on.
        std::dynamic_pointer_cast<GameWindowWin32>(gApplication->gameWindow())->onEvent(close);
    }

private:
    int m_frames = 0;
    int m_waitFrames = 3;
    std::string m_next;
    std::string m_transition;
};

// One presented frame: the back buffer as it was handed to the display,
// with the scene on screen and, during a slide, where the entering scene was.
struct PresentedFrame {
    std::string scene;
    bool sliding = false;
    // Stays 0 unless sliding is true, so it has a meaning only together with that flag.
    float enteringX = 0;
    testing_support::Picture picture;
};

// These must equal the width and height in the manifest's "gamewindow" command, since the
// read-back covers exactly this area. midSlide's centre of 160 is half of kWidth and has to follow
// any change.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Reads every frame back just before it is shown: after the swap the back
// buffer's content is undefined.
template <class Base>
class CapturingRenderer : public Base {
public:
    // The frame list comes first and everything after it is forwarded to the base. That lets one
    // template wrap both renderers, although their constructors take different arguments.
    template <class... Args>
    CapturingRenderer(std::shared_ptr<std::vector<PresentedFrame>> frames, Args&&... args)
        : Base(std::forward<Args>(args)...), m_frames(std::move(frames))
    {
    }

    void present() override
    {
        PresentedFrame frame;
        // With no current scene the name stays empty, and the frame is recorded all the same.
        if (Scene* scene = gApplication->sceneManager()->currentScene())
            frame.scene = scene->name();
        // A transition of another type, such as the fade, gives null from the cast. A slide that
        // has not started is left out too, so its holder's position is not read too early.
        if (auto* slide = dynamic_cast<SceneTransitionSlide*>(gApplication->sceneManager()->transition());
            slide && slide->hasStarted()) {
            frame.sliding = true;
            frame.enteringX = slide->holderOfSceneEntered()->x();
        }
        // The picture is taken after the scene has been drawn and before Base::present, the one
        // moment at which the back buffer holds the finished frame.
        frame.picture = picture();
        m_frames->push_back(std::move(frame));
        Base::present();
    }

private:
    testing_support::Picture picture()
    {
        // The choice is made at compile time, so each renderer's version contains just its own way
        // of reading back.
        if constexpr (std::is_same_v<Base, RendererOpenGL>) {
            // The window shows no alpha: what blending left in the back
            // buffer's alpha channel is not part of the picture.
            testing_support::Picture picture = testing_support::readBackBuffer(kWidth, kHeight);
            for (std::uint32_t& pixel : picture.pixels)
                pixel |= 0xFF000000u;
            return picture;
        } else {
            testing_support::Picture picture;
            // The Direct3D path gets its pixels from an image that must be locked while they are
            // read and unlocked afterwards. If there is no image or the lock fails, the picture
            // returned has had no pixels added, but present still records the frame.
            std::shared_ptr<ImageData> snapshot = this->backBuffer();
            if (!snapshot || !snapshot->lock(true))
                return picture;
            picture.width = kWidth;
            picture.height = kHeight;
            // Rows are the outer loop, so pixel (x, y) lands at index y * 320 + x; (10, 2) becomes
            // element 650. Alpha is forced to opaque as in the OpenGL path, turning 0x80102030
            // into 0xFF102030, so both renderers can be held against the same golden image.
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    picture.pixels.push_back(*snapshot->pixelAddress(x, y) | 0xFF000000u);
            snapshot->unlock();
            return picture;
        }
    }

    // Shared with FixtureGame::frames, so the recorded pictures remain after the renderer is
    // destroyed.
    std::shared_ptr<std::vector<PresentedFrame>> m_frames;
};

// The application under test: it adds the fixture's node types, puts a capturing renderer in place
// of the plain one and keeps results for the test to read after run has returned.
class FixtureGame : public Application {
public:
    void registerFactories() override
    {
        Application::registerFactories();
        // The three names registered here are the element names in the scene templates; renaming
        // one means changing the templates as well.
        objectFactory()->registerFactory("Screen", std::make_shared<ScriptedScreen::_Factory>());
        objectFactory()->registerFactory("SlideTransition", std::make_shared<SceneTransitionSlide::_Factory>());
        objectFactory()->registerFactory("FadeBlackTransition", std::make_shared<SceneTransitionFadeBlack::_Factory>());
    }
    void createScenes() override
    {
        // Each name must match the id of a template in scenes.xml. runGame replaces the list
        // before run, so a test decides which scenes exist.
        for (const std::string& name : sceneNames)
            sceneManager()->createScene(name, "");
    }
    void loadGameScripts() override { luaState()->runFile("scripts/game.lua", false); }
    // Either renderer, as the manifest's "win_opengl" chooses.
    std::shared_ptr<Renderer> makeRenderer(const PropertyNode& command) override
    {
        auto window = std::dynamic_pointer_cast<GameWindowWin32>(gameWindow());
        // Both renderers are built on the Win32 window, so without one there is no renderer to
        // return.
        if (!window)
            return nullptr;
        if (!command.getBoolean("win_opengl"))
            return std::make_shared<CapturingRenderer<RendererD3D>>(frames, imageManager(), window, messageSender());
        // The callback captures the window's shared pointer by value. It keeps that window object
        // alive as long as the callback exists and asks it for its current handle at each call,
        // whereas width and height are passed as they are now.
        return std::make_shared<CapturingRenderer<RendererOpenGL>>(
            frames, imageManager(), [window] { return window->window(); }, window->width, window->height);
    }
    void saveState() override
    {
        // The Lua global is copied into a plain string here because the test reads it after the
        // run, when it should not depend on the Lua state still being there.
        trail = luaState()->getGlobal("trail").toStdString();
        // Despite its name, this records that a renderer existed and was initialised at the time
        // of saving. That frames were really shown is proved by the frames vector.
        presented = renderer() && renderer()->initialised();
        Application::saveState();
    }

    std::vector<std::string> sceneNames{"title", "menu", "round"};
    std::string trail;
    bool presented = false;
    // Created with the game, before makeRenderer passes it on, so the tests can dereference it
    // even if no renderer was ever made.
    std::shared_ptr<std::vector<PresentedFrame>> frames = std::make_shared<std::vector<PresentedFrame>>();
};

// The start-up commands, in order: "createscenes" stands before "activatescene", which needs the
// scene to exist. The "%s" is filled in by withRenderer, not by printf, and effectManifest edits
// the text by searching for exact pieces of it, so changes to the wording here must be matched
// there.
const char* const kManifest = R"(<root><Vector id="commands">
  <Node><String id="name">application</String><String id="gameid">FixtureDisplay</String></Node>
  <Node><String id="name">basicproperties</String></Node>
  <Node><String id="name">lua</String></Node>
  <Node><String id="name">settingsmanager</String></Node>
  <Node><String id="name">datamanager</String><Vector id="files">
    <Node><String id="file">properties/texts.xml</String></Node>
    <Node><String id="file">properties/scenes.xml</String></Node></Vector></Node>
  <Node><String id="name">gametree</String></Node>
  <Node><String id="name">animtree</String></Node>
  <Node><String id="name">taskmanager</String><Integer id="max_fps">60</Integer></Node>
  <Node><String id="name">gamewindow</String><Integer id="width">320</Integer><Integer id="height">240</Integer>
    <Boolean id="fullscreen">false</Boolean></Node>
  <Node><String id="name">imagemanager</String></Node>
  <Node><String id="name">renderer</String><Boolean id="win_opengl">%s</Boolean></Node>
  <Node><String id="name">resourcemanager</String>
    <Vector id="files"><Node><String id="file">resources.xml</String></Node></Vector>
    <Vector id="preloadsections"><Node><String id="section">pictures</String></Node></Vector></Node>
  <Node><String id="name">inputhandler</String></Node>
  <Node><String id="name">scenemanager</String></Node>
  <Node><String id="name">createscenes</String></Node>
  <Node><String id="name">activatescene</String><String id="scene">title</String></Node>
</Vector></root>)";

// Each screen has its own background and shows the pictures of the
// preloaded section at places of its own.
const char* const kScenes = R"(<root><Node id="scenes">
  <Screen id="title"><String id="next">menu</String><String id="transition">slide</String>
    <Integer id="color">2109536</Integer><Vector id="children">
      <Sprite><String id="image">sun</String><String id="section">pictures</String>
        <Integer id="x">40</Integer><Integer id="y">40</Integer></Sprite>
      <Sprite><String id="image">leaf</String><String id="section">pictures</String>
        <Integer id="x">200</Integer><Integer id="y">120</Integer></Sprite></Vector></Screen>
  <Screen id="menu"><String id="next">round</String><String id="transition">fade</String>
    <Integer id="color">2121776</Integer><Vector id="children">
      <Sprite><String id="image">stone</String><String id="section">pictures</String>
        <Integer id="x">128</Integer><Integer id="y">88</Integer></Sprite></Vector></Screen>
  <Screen id="round"><Integer id="color">6299680</Integer><Vector id="children">
      <Sprite><String id="image">sun</String><String id="section">pictures</String>
        <Integer id="x">16</Integer><Integer id="y">176</Integer></Sprite>
      <Sprite><String id="image">stone</String><String id="section">pictures</String>
        <Integer id="x">256</Integer><Integer id="y">16</Integer></Sprite></Vector></Screen>
  <SlideTransition id="slide"><String id="direction">right</String><Integer id="time">100</Integer></SlideTransition>
  <FadeBlackTransition id="fade"><Integer id="time">50</Integer></FadeBlackTransition>
</Node></root>)";

// Three small pictures of coloured blocks, one section.
void writePictures(testing_support::TempFolder& files)
{
    using testing_support::blocks;
    using testing_support::makePng;
    files.write("game/data/images/sun.png", makePng(48, 48, blocks(48, 48, 2, 2, {0xFFF0C020, 0xFFFFFFFF})));
    // One of the two block colours is fully transparent, so the background has to show through
    // this picture and blending is tested too.
    files.write("game/data/images/leaf.png", makePng(64, 32, blocks(64, 32, 4, 1, {0xFF40C040, 0x00000000})));
    files.write("game/data/images/stone.png", makePng(64, 64, blocks(64, 64, 1, 2, {0xFF808080, 0xFF404040})));
    // The section name must match the manifest's preload list, and the ids must match the "image"
    // values of the sprites in kScenes. File paths are relative to the data folder.
    files.write("game/data/resources.xml",
                R"(<Properties><Vector id="Sections"><Section><String id="name" value="pictures"/>
  <Image id="sun" file="images/sun.png"/>
  <Image id="leaf" file="images/leaf.png"/>
  <Image id="stone" file="images/stone.png"/>
</Section></Vector></Properties>)");
}

// The frame closest to halfway through the slide.
const PresentedFrame* midSlide(const std::vector<PresentedFrame>& frames)
{
    // Stays null when no frame was sliding, which the caller must check. The pointer refers into
    // the vector passed in and is valid only while that vector is unchanged.
    const PresentedFrame* best = nullptr;
    // The entering scene is halfway when its x is 160. With positions 60, 150 and 240 the
    // distances are 100, 10 and 80, so 150 is chosen; on a tie the earlier frame stays.
    for (const PresentedFrame& frame : frames)
        if (frame.sliding && (!best || std::fabs(frame.enteringX - 160) < std::fabs(best->enteringX - 160)))
            best = &frame;
    return best;
}

// Runs the fixture game on the data written below files/game/data, with
// the scenes of these names, in a window (in full screen the Direct3D
// renderer shows the picture stretched over the whole screen).
std::shared_ptr<FixtureGame> runGame(const testing_support::TempFolder& files, std::vector<std::string> scenes)
{
    // Stored before the game is made, under the key that ends in the manifest's "gameid". Values
    // there are text with the type in front, the same form in which the first test reads
    // "shutdowncorrect".
    platform::RegistryKey::create(platform::RegistryHive::CurrentUser, "Software\\Quillmarch\\Games\\FixtureDisplay")
        .setValue("fullscreen", platform::RegistryValue::string("boolean:false"));
    // Remembered so that a change of working directory during the run does not carry over into the
    // next test.
    std::filesystem::path previous = std::filesystem::current_path();
    auto game = std::make_shared<FixtureGame>();
    // Both the scene names and the program folder have to be set before run, which creates the
    // scenes and reads the data.
    game->sceneNames = std::move(scenes);
    game->setProgramFolder(files.path() / "game");
    // The screens and the capturing renderer reach the game through this global, so it must be set
    // before run. Resetting it afterwards drops one owner; the local pointer keeps the game alive
    // for the caller's checks.
    gApplication = game;
    game->run();
    gApplication.reset();
    std::filesystem::current_path(previous);
    return game;
}

// The data every fixture game starts from: its texts and class scripts.
void writeBaseData(const testing_support::TempFolder& files, const std::string& manifest)
{
    // The manifest also names scenes.xml and resources.xml, and the game loads scripts/game.lua;
    // those three differ between tests and are written by each test itself.
    files.write("game/data/properties/application.xml", manifest);
    files.write("game/data/properties/texts.xml",
                "<root><Node id='properties'><String id='GAME_TITLE'>Fixture</String></Node></root>");
    files.write("game/data/engine/config.lua", "configured = true\n");
    // Each class script creates the vtx table only if it is not there yet, so neither wipes out
    // what was stored in it before.
    files.write("game/data/engine/GameNode.lua", "vtx = vtx or {}\nvtx.GameNode = {}\n");
    files.write("game/data/engine/Sprite.lua", "vtx = vtx or {}\nvtx.Sprite = {}\n");
}

// Takes the manifest by value, so the constant text is left alone. The placeholder has to be
// present: without it find gives npos, and replace throws std::out_of_range.
std::string withRenderer(std::string manifest, bool openGL)
{
    manifest.replace(manifest.find("%s"), 2, openGL ? "true" : "false");
    return manifest;
}

} // namespace

// The same game through each renderer: the same pictures.
class ApplicationDisplayTest : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(Renderers, ApplicationDisplayTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Makes the test names end in "OpenGL" or "Direct3D" instead of an
                             // index, so a failure shows which renderer it came from.
                             return std::string(info.param ? "OpenGL" : "Direct3D");
                         });

TEST_P(ApplicationDisplayTest, AGameShowsItsScreensThroughTransitionsAndClosesCleanly)
{
    // Checked before anything is written, and with an assertion that ends the test, since nothing
    // below can work without a display.
    ASSERT_NE(testing_support::sharedDisplay(), nullptr) << "needs a display";
    testing_support::TempHome home;
    testing_support::TempFolder files;
    testing_support::FakeClock clock;
    clock.keepToThisThread();
    testing_support::MessageBoxRecorder boxes;
    writeBaseData(files, withRenderer(kManifest, GetParam()));
    files.write("game/data/properties/scenes.xml", kScenes);
    writePictures(files);
    // Each activation adds a name and a comma to the global trail, which saveState later copies. A
    // skipped, repeated or misplaced screen therefore changes the final text.
    files.write("game/data/scripts/game.lua",
                "trail = ''\n"
                "for _, name in ipairs({'title', 'menu', 'round'}) do\n"
                "  vtx.getScene(name).onActivate = function(self) trail = trail .. name .. ',' end\n"
                "end\n");
    auto game = runGame(files, {"title", "menu", "round"});

    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(game->trail, "title,menu,round,");
    EXPECT_TRUE(game->presented);
    auto stored =
        platform::RegistryKey::open(platform::RegistryHive::CurrentUser, "Software\\Quillmarch\\Games\\FixtureDisplay")
            .value("shutdowncorrect");
    // Must stop the test on failure, because the next line dereferences the optional.
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->text, "boolean:true");

    // Pictures at three moments: the first screen, halfway through the
    // slide to the menu, and the last screen before the window closed.
    const std::vector<PresentedFrame>& frames = *game->frames;
    // Calling front or back on an empty vector is undefined, so the test ends here if nothing was
    // captured.
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front().scene, "title");
    EXPECT_TRUE(testing_support::matchesGolden(frames.front().picture, QM_GOLDEN_DIR "/app_title.png", 8));
    // The exact frames of the slide need not include x = 160, so the nearest one is compared.
    const PresentedFrame* slide = midSlide(frames);
    ASSERT_NE(slide, nullptr);
    EXPECT_TRUE(testing_support::matchesGolden(slide->picture, QM_GOLDEN_DIR "/app_mid_slide.png", 8));
    // The last screen has no successor and closes the window itself, so the final frame must show
    // it without any remains of the fade.
    EXPECT_EQ(frames.back().scene, "round");
    EXPECT_TRUE(testing_support::matchesGolden(frames.back().picture, QM_GOLDEN_DIR "/app_round.png", 8));
}

namespace {

// Three effects of the demo data on one screen that closes after a second.
const char* const kEffectScenes = R"(<root><Node id="scenes">
  <Screen id="effects"><Integer id="color">1056816</Integer><Integer id="frames">60</Integer>
    <Vector id="children">
      <ParticleEffect><String id="name">sparkle</String><String id="library">sparkle</String><String id="section">fx</String>
        <Integer id="x">70</Integer><Integer id="y">110</Integer></ParticleEffect>
      <ParticleEffect><String id="name">burst</String><String id="library">burst</String><String id="section">fx</String>
        <Integer id="x">160</Integer><Integer id="y">90</Integer></ParticleEffect>
      <ParticleEffect><String id="name">smoke</String><String id="library">smoke</String><String id="section">fx</String>
        <Integer id="x">250</Integer><Integer id="y">210</Integer></ParticleEffect></Vector></Screen>
</Node></root>)";

// The fixture's manifest with a particle manager before the resources,
// whose section "fx" of effect files is loaded before the game starts on
// the screen "effects".
std::string effectManifest(bool openGL)
{
    std::string manifest = withRenderer(kManifest, openGL);
    const std::string resources = R"(<Node><String id="name">resourcemanager</String>)";
    // Replacing zero characters inserts the particle manager's command just before the resource
    // manager's, so that it exists when the "fx" section is loaded.
    manifest.replace(manifest.find(resources), 0, R"(<Node><String id="name">particlemanager</String></Node>)");
    // The search text includes the angle brackets, so it matches a whole element value; the
    // lengths 10 and 7 count them, as in 8 letters plus 2. Editing a search text means adjusting
    // its length.
    manifest.replace(manifest.find(">pictures<"), 10, ">fx<");
    manifest.replace(manifest.find(">title<"), 7, ">effects<");
    return manifest;
}

// Returns the file's bytes unchanged, as it is opened in binary mode. A file that cannot be opened
// gives an empty string and no error here, so the trouble would show up later, in the game.
std::string demoFile(const std::string& name)
{
    std::ifstream in(std::string(QM_APP_DATA_DIR "/particles/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// The demo effects play in a scene, started from its script; every particle
// comes from its emitter's seed and the frames advance by the fixed frame
// period, so the pictures at fixed frames are the same on every run and
// through either renderer.
TEST_P(ApplicationDisplayTest, ParticleEffectsPlayOnScreen)
{
    ASSERT_NE(testing_support::sharedDisplay(), nullptr) << "needs a display";
    testing_support::TempHome home;
    testing_support::TempFolder files;
    testing_support::FakeClock clock;
    clock.keepToThisThread();
    testing_support::MessageBoxRecorder boxes;
    writeBaseData(files, effectManifest(GetParam()));
    files.write("game/data/properties/scenes.xml", kEffectScenes);
    std::string resources = R"(<Properties><Vector id="Sections"><Section><String id="name" value="fx"/>)";
    // Each name yields both a copied effect file and its resource entry: "sparkle" becomes
    // particles/sparkle.xml with the id "sparkle". The same names are used as "library" in
    // kEffectScenes and as child names in the script.
    for (const char* name : {"sparkle", "burst", "smoke"}) {
        files.write(std::string("game/data/particles/") + name + ".xml", demoFile(std::string(name) + ".xml"));
        resources += std::string("<Particle id=\"") + name + "\" file=\"particles/" + name + ".xml\"/>";
    }
    // The closing tags are added here, after the loop has put its entries inside the section.
    files.write("game/data/resources.xml", resources + "</Section></Vector></Properties>");
    // The first frame's time holds the wait for the loader, so the effects
    // start on the second.
    files.write("game/data/scripts/game.lua",
                "trail = ''\n"
                "local frames = 0\n"
                "vtx.getScene('effects'):doOften(function(self, ms)\n"
                "  frames = frames + 1\n"
                "  if frames ~= 2 then return end\n"
                "  for _, name in ipairs({'sparkle', 'burst', 'smoke'}) do\n"
                "    self:child(name, true):play()\n"
                "    trail = trail .. name .. ','\n"
                "  end\n"
                "end)\n");
    auto game = runGame(files, {"effects"});

    EXPECT_TRUE(boxes.shown().empty());
    // The counter passes 2 once, so each effect is started a single time. A complete trail also
    // shows that all three children were found, since the name is added after the call to play.
    EXPECT_EQ(game->trail, "sparkle,burst,smoke,");
    const std::vector<PresentedFrame>& frames = *game->frames;
    // Guards the fixed indices below, the highest being 45. The screen waits 60 updates before
    // closing, which leaves some room above 50.
    ASSERT_GE(frames.size(), 50u);
    // Indices count from 0, so these are the 16th and 46th presented frames; with the effects
    // started on the second update, both fall while the screen is still running.
    EXPECT_TRUE(testing_support::matchesGolden(frames[15].picture, QM_GOLDEN_DIR "/particles_early.png", 8));
    EXPECT_TRUE(testing_support::matchesGolden(frames[45].picture, QM_GOLDEN_DIR "/particles_late.png", 8));
}
