/*
 * Checks a scene transition in which an airplane and clouds cross the window while the entering
 * scene slides in, by stepping frames of chosen lengths and reading positions, visibility and
 * alpha between them. The fixture's start() builds the template, enters scene "a" plainly, then
 * goes to "b" through "fly", so a test begins at 0 ms of the transition. The cases cover the full
 * timeline, a template lacking one sprite, and a start held back by the resource loader.
 */
#include "games/nookery6/screens/FlyPlaneTransition.h"

#include "testing/GameScreenTest.h"
#include "testing/LogCapture.h"

using namespace Vantor;
using nookery6::FlyPlaneTransition;

namespace {

// A sprite of the transition's template.
std::string skySprite(const std::string& name, int x, int width)
{
    return "<Sprite><String id='name'>" + name + "</String><Integer id='x'>" + std::to_string(x)
        + "</Integer><Integer id='width'>" + std::to_string(width) + "</Integer><Integer id='height'>20</Integer>"
        + "</Sprite>";
}

// Two scenes and the transition "fly" between them; every cloud at x 300
// but the large ones at 100, the airplane 120 wide. `leaveOut` names a
// sprite the template lacks.
struct FlyPlaneTransitionTest : testing_support::GameScreenTest {
    SmartPtr<Scene> a = new Scene();
    SmartPtr<Scene> b = new Scene();
    SmartPtr<FlyPlaneTransition> fly;

    void start(const std::string& leaveOut = "", bool wait = false)
    {
        // The template below names this type, so its factory is registered before the templates
        // are loaded.
        app->objectFactory()->registerFactory("FlyPlaneTransition",
                                              std::make_shared<FlyPlaneTransition::_Factory>());
        std::string children = leaveOut == "AIRPLANE" ? "" : skySprite("AIRPLANE", 0, 120);
        // The names come from the class itself, so the template follows its list of clouds.
        for (const std::string& name : FlyPlaneTransition::cloudNames())
            if (name != leaveOut)
                children += skySprite(name, name.starts_with("LARGECLOUD") ? 100 : 300, 50);
        loadTemplates("<root><Node id='scenes'><FlyPlaneTransition id='fly'><Boolean id='wait'>"
                      + std::string(wait ? "true" : "false") + "</Boolean><Vector id='children'>" + children
                      + "</Vector></FlyPlaneTransition></Node></root>");
        scenes->addScene(a, "a");
        scenes->addScene(b, "b");
        scenes->gotoScene("a");
        step(10);
        // Set only after "a" has been entered and given a frame, so that the change to "b" is the
        // one that runs it.
        scenes->setTransition("fly");
        fly = dynamic_cast<FlyPlaneTransition*>(scenes->transition());
        ASSERT_NE(fly, nullptr);
        scenes->gotoScene("b");
        // A frame of no length lets the transition begin without using up any of its time.
        step(0);
    }
};

// Frames of the given lengths; a 0 ms frame starts the followers of the
// steps that finished in the frame before, as the animation tree does.
TEST_F(FlyPlaneTransitionTest, TheScenesSlideOneWidthWhileTheAirplaneCrossesAndFades)
{
    start();
    ASSERT_TRUE(fly->hasStarted());
    EXPECT_FLOAT_EQ(fly->screenWidth(), 800);
    EXPECT_FLOAT_EQ(fly->holder()->x() - fly->screenWidth(), -800) << "the scene entered starts one width left";
    EXPECT_EQ(a->state(), Scene::kHidden) << "hidden, but still drawn by the transition";
    for (int i = 0; i < FlyPlaneTransition::kCloudCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(fly->cloud(i)->isVisible()) << "shown only after the first 80 ms";
        EXPECT_GE(fly->cloud(i)->color().alpha(), 0.5f - 1e-4f) << "a see-through cloud of its own";
        EXPECT_LT(fly->cloud(i)->color().alpha(), 0.9f);
    }

    step(80);
    step(0);
    // One millisecond into the flight: 920 pixels in 2600 ms is about 0.35 at an even pace, within
    // the 0.5 allowed below.
    step(1);
    for (int i = 0; i < FlyPlaneTransition::kCloudCount; ++i)
        EXPECT_TRUE(fly->cloud(i)->isVisible()) << i;
    Sprite* airplane = fly->airplane();
    EXPECT_NEAR(airplane->x(), -120, 0.5);
    EXPECT_EQ(airplane->parent(), fly.get()) << "above the clouds";
    EXPECT_NEAR(fly->cloud(0)->x(), 100 - 800, 0.5) << "a large cloud comes from one width left";
    // The clock reaches 80 + 1 + 2319 = 2400 ms here, and 2680 ms after the 280 below.
    step(2319);
    step(0);
    step(280);
    EXPECT_FLOAT_EQ(airplane->x(), 800) << "at 80 + 2600 ms";
    EXPECT_GT(airplane->color().alpha(), 0.0f);
    step(20);
    EXPECT_FLOAT_EQ(airplane->color().alpha(), 0.0f) << "its fade ends at 2700 ms";
    step(80);
    EXPECT_FLOAT_EQ(fly->holder()->x() - fly->screenWidth(), 0) << "in place after 2780 ms";
    for (int i = 7; i < FlyPlaneTransition::kCloudCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fly->cloud(i)->parent(), fly->holder());
        // The holder has reached x 800 by now, so -210 and -111 inside it are 590 and 689 on
        // screen.
        EXPECT_GE(fly->cloud(i)->x(), -210) << "an edge cloud ends 590 to 689 on screen";
        EXPECT_LE(fly->cloud(i)->x(), -111);
    }
    step(0);
    step(0);
    EXPECT_EQ(scenes->transition(), nullptr);
    EXPECT_EQ(scenes->currentScene(), b.get());
    EXPECT_EQ(b->state(), Scene::kActive);
}

struct FlyPlaneWithoutASprite : FlyPlaneTransitionTest, ::testing::WithParamInterface<const char*> {};

TEST_P(FlyPlaneWithoutASprite, IsLoggedByNameAndItsStepSkipped)
{
    // Captures from before start(), so that messages logged while the transition is set up are
    // included.
    testing_support::LogCapture log;
    start(GetParam());
    EXPECT_TRUE(log.contains("\"" + std::string(GetParam()) + "\""));
    // Just past the 2780 ms at which the full transition has its scene in place.
    run(2800);
    step(10);
    EXPECT_EQ(scenes->currentScene(), b.get()) << "the transition still ends";
}

// One cloud and the airplane, which start() leaves out in separate branches.
INSTANTIATE_TEST_SUITE_P(Sprites, FlyPlaneWithoutASprite, ::testing::Values("SMALLCLOUD2", "AIRPLANE"));

TEST_F(FlyPlaneTransitionTest, WithWaitNothingMovesWhileTheLoaderIsBusy)
{
    // A loader that has stopped never reports its loading done.
    resources->requestStop();
    ASSERT_TRUE(resources->waitFor(2000));
    start("", true);
    // Far beyond the 80 ms after which the clouds would otherwise show; the holder must still be
    // at its starting x of 0.
    run(500);
    EXPECT_FALSE(fly->hasStarted());
    EXPECT_FLOAT_EQ(fly->holder()->x(), 0);
}

} // namespace
