/*
 * Runs the splash as the first scene on a clock moved by hand and checks what is on screen at
 * chosen times. Each test writes its settings and pictures first and then calls start, which
 * enters the scene. From there the publisher's animation, the black cover and the numbered
 * pictures follow one another. The loading scene comes only when that sequence is finished and the
 * preloading section is done, two conditions that are tested apart.
 */
#include "games/nookery_shared/SceneSplash.h"

#include "testing/GameScreenTest.h"
#include "testing/ImageFiles.h"

#include <vector>

using namespace Vantor;
using nookery_shared::SceneSplash;

namespace {

// The text names the resource section the splash waits for before it moves on.
constexpr nookery_shared::SplashRules kRules{true, "preloading"};

// Makes an opaque grey picture; the tests tell pictures apart by size and position, not by
// content.
std::string picture(int width, int height, bool jpeg)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), 0xFF808080u);
    return jpeg ? testing_support::makeJpeg(width, height, pixels) : testing_support::makePng(width, height, pixels);
}

std::string branding(const std::string& values) { return "<root>" + values + "</root>"; }

// The splash as the game's first scene, with a "SCENE_LOAD" template.
struct SceneSplashTest : testing_support::GameScreenTest {
    SmartPtr<SceneSplash> splash;

    // Call this after writing the test's files. The factory and the template come before the scene
    // is entered, since the splash goes on to a scene made from SCENE_LOAD.
    void start()
    {
        app->objectFactory()->registerFactory("Scene", std::make_shared<Scene::_Factory>());
        loadTemplates("<root><Node id='scenes'><Scene id='SCENE_LOAD'/></Node></root>");
        splash = new SceneSplash(kRules);
        scenes->addScene(splash, "SCENE_SPLASH");
        scenes->gotoScene("SCENE_SPLASH");
        step(10);
    }
    // The pictures on the splash now: every component after the cover.
    std::vector<Sprite*> pictures() const
    {
        std::vector<Sprite*> found;
        // Obsolete nodes are passed over, so a picture that has faded out no longer counts even
        // while it is still linked in.
        for (GameNode* node = splash->content()->firstChild(); node; node = node->nextSibling())
            if (node != splash->cover() && !node->isObsolete())
                found.push_back(dynamic_cast<Sprite*>(node));
        return found;
    }
};

TEST_F(SceneSplashTest, PicturesFollowInNumberOrderCentredJpegBeforePngUntilTheFirstGap)
{
    // The times come once as an Integer and once as a String in hexadecimal; 0x64 is 100, as
    // checked below.
    data.write("splash/branding.xml",
               branding("<String id='SHOW_QUILLMARCH_ANIMATION'>false</String>"
                        "<Integer id='SPLASH_FADE_TIME'>100</Integer>"
                        "<String id='SPLASH_DISPLAY_TIME'>0x64</String>"));
    data.write("splash/splash1.jpg", picture(640, 480, true));
    data.write("splash/splash1.png", picture(100, 100, false));
    data.write("splash/splash2.png", picture(799, 599, false));
    data.write("splash/splash4.png", picture(64, 64, false));
    start();
    EXPECT_FALSE(splash->showPublisherAnimation());
    EXPECT_EQ(splash->fadeTime(), 100);
    EXPECT_EQ(splash->displayTime(), 100);

    std::vector<Sprite*> shown = pictures();
    ASSERT_EQ(shown.size(), 1u);
    // (800 - 640) / 2 = 80 and (600 - 480) / 2 = 60. The PNG with the same number would have been
    // at other coordinates, so this also shows that the JPEG was taken.
    EXPECT_EQ(shown[0]->position(), (Point_t<float>{80, 60})) << "the 640 x 480 JPEG";
    EXPECT_FLOAT_EQ(shown[0]->width(), 640);
    // Fading in, showing and fading out take 100 ms each, so after 320 ms the first picture is
    // gone and the second is up.
    run(320);
    shown = pictures();
    ASSERT_EQ(shown.size(), 1u) << "picture 1 left when it faded out";
    EXPECT_EQ(shown[0]->position(), (Point_t<float>{0, 0})) << "799 x 599: the floor of half a pixel";
    EXPECT_FALSE(splash->sequenceFinished());
    run(400);
    EXPECT_TRUE(pictures().empty());
    EXPECT_TRUE(splash->sequenceFinished());
    EXPECT_EQ(splash->pictureCount(), 2) << "picture 4 never shows";
}

TEST_F(SceneSplashTest, WithoutDataTheAnimationRunsItsTimeWithoutAFadeToBlackThenTheLoadingSceneFollowsOnce)
{
    start();
    EXPECT_TRUE(pictures().empty());
    EXPECT_FLOAT_EQ(splash->cover()->color().alpha(), 0.0f) << "the publisher's animation shows through";
    // The two runs bracket the end of the animation: not over after 2080 ms, over 40 ms later.
    run(2080);
    EXPECT_FALSE(splash->sequenceFinished());
    run(40);
    EXPECT_TRUE(splash->sequenceFinished());
    EXPECT_FLOAT_EQ(splash->cover()->color().alpha(), 0.0f) << "no picture: no fade to black";

    // "preloading" is not among the sections, so it counts as loaded.
    run(30);
    EXPECT_TRUE(splash->transitionStarted());
    EXPECT_EQ(scenes->currentScene()->name(), "SCENE_LOAD");
    // The scene must have been added once, even though the splash went on being updated after its
    // sequence ended.
    int loads = 0;
    for (const auto& scene : scenes->scenes())
        loads += scene->name() == "SCENE_LOAD";
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(splash->onCloseRequest()) << "closing the window during the splash is not intercepted";
}

// With the publisher's animation and a picture, the screen goes black
// (the cover fades in) once the animation's time is over, and only then
// does the picture fade in above it.
TEST_F(SceneSplashTest, AfterTheAnimationTheBlackCoverFadesInBeforeThePicture)
{
    data.write("splash/branding.xml", branding("<Integer id='SPLASH_FADE_TIME'>100</Integer>"
                                               "<Integer id='SPLASH_DISPLAY_TIME'>200</Integer>"));
    data.write("splash/splash1.png", picture(64, 64, false));
    start();
    Sprite* cover = splash->cover();
    EXPECT_EQ(cover->drawKind(), GraphicsSettings::kDrawColor);
    // None of the three parts can be negative, so a sum of zero means that each is zero. Alpha is
    // left out because it is what fades.
    EXPECT_EQ(cover->color().red() + cover->color().green() + cover->color().blue(), 0.0f) << "black";
    const std::vector<Sprite*> shown = pictures();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(cover->nextSibling(), shown[0]) << "the picture lies above the cover";
    run(560);
    EXPECT_FLOAT_EQ(cover->color().alpha(), 0.0f) << "the animation shows for 200 + 400 ms";
    // The cover needs 100 ms from about 600 on, so at some 730 ms it is full while the picture is
    // still partway through its own fade.
    run(160);
    EXPECT_FLOAT_EQ(cover->color().alpha(), 1.0f) << "then the screen goes black";
    EXPECT_LT(shown[0]->color().alpha(), 1.0f);
    run(150);
    EXPECT_FLOAT_EQ(shown[0]->color().alpha(), 1.0f) << "the picture has faded in over the black";
}

TEST_F(SceneSplashTest, TheSplashWaitsForPreloading)
{
    // The flag is given as a Boolean here and as a String elsewhere; both forms are read.
    data.write("splash/branding.xml", branding("<Boolean id='SHOW_QUILLMARCH_ANIMATION'>false</Boolean>"));
    data.write("a.png", picture(4, 4, false));
    loadResources("<Properties><Vector id='Sections'><Section><String id='name' value='preloading'/>"
                  "<Image id='A' file='a.png'/></Section></Vector></Properties>");
    // A loader that has stopped never finishes the section.
    resources->requestStop();
    ASSERT_TRUE(resources->waitFor(2000));
    start();
    EXPECT_TRUE(splash->sequenceFinished()) << "no picture and no animation: done at once";
    // The sequence is over, so only the unfinished section can be holding the splash back.
    run(500);
    EXPECT_FALSE(splash->transitionStarted());
    EXPECT_EQ(scenes->currentScene(), splash.get());
}

TEST_F(SceneSplashTest, TheLongestDisplayTimeWithTheAnimationIsHeldNotOverflowed)
{
    // This is the largest 32-bit int, so adding the fade times to it would overflow; the sum has
    // to stop at that value.
    data.write("splash/branding.xml", branding("<String id='SPLASH_DISPLAY_TIME'>2147483647</String>"));
    start();
    EXPECT_EQ(splash->displayTime(), 2147483647);
    run(5000);
    EXPECT_FALSE(splash->sequenceFinished()) << "the animation's time is the longest there is";
}

TEST_F(SceneSplashTest, APictureThatDoesNotDecodeCountsAsMissing)
{
    data.write("splash/branding.xml", branding("<String id='SHOW_QUILLMARCH_ANIMATION'></String>"));
    // The file exists under the first picture's name, but its bytes are no JPEG. It is treated
    // like a gap, so the sequence has nothing to show and ends at once.
    data.write("splash/splash1.jpg", "not a picture");
    start();
    EXPECT_TRUE(pictures().empty());
    EXPECT_TRUE(splash->sequenceFinished()) << "an empty flag text turns the animation off";
}

} // namespace
