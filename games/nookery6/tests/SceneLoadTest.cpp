/*
 * Checks how the loading screen turns progress into the airplane's place and when it gives way to
 * the main menu. The first test feeds numbers straight into the progress formula. The fixture then
 * builds a splash, a partner logo and a menu template, enters the loading scene, and the second
 * test advances time in stages to see the menu arrive once.
 */
#include "games/nookery6/screens/SceneLoad.h"

#include "testing/GameScreenTest.h"

using namespace Vantor;
using nookery6::SceneLoad;

namespace {

TEST(SceneLoadTrack, TheAirplaneFollowsTheProgressMadeSinceTheFirstMeasurement)
{
    struct Case {
        float start;
        float progress;
        float x;
    };
    // The middle row: (0.625 - 0.25) / (1 - 0.25) = 0.5, and half of the track of 331 added to its
    // start at 177 gives 342.5. The outer rows are the ends, 177 and 177 + 331 = 508.
    for (const Case& c : {Case{0.25f, 0.25f, 177.0f}, Case{0.25f, 0.625f, 342.5f}, Case{0.25f, 1.0f, 508.0f},
                          // A first measurement at the end: already there, no division by zero.
                          Case{1.0f, 1.0f, 508.0f},
                          // Progress below the first measurement (the totals were cleared).
                          Case{0.5f, 0.1f, 177.0f}}) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.progress);
        EXPECT_FLOAT_EQ(nookery_shared::LoadProgress::share(c.progress, c.start) * nookery6::kLoadRules.trackLength
                            + nookery6::kLoadRules.trackStartX,
                        c.x);
    }
}

// The loading scene after a splash, with a partner logo and the main
// menu's template.
struct SceneLoadTest : testing_support::GameScreenTest {
    SmartPtr<SceneLoad> load = new SceneLoad();
    SmartPtr<Scene> splash = new Scene();

    SceneLoadTest()
    {
        app->objectFactory()->registerFactory("Scene", std::make_shared<Scene::_Factory>());
        loadTemplates("<root><Node id='scenes'><Scene id='SCENE_SELECTION'/></Node></root>");
        data.write("properties/partners.xml",
                   "<root><Vector id='partners'><Sprite><String id='name'>PARTNER_LOGO</String></Sprite>"
                   "<Sprite><String id='name'>LOADING_AIRPLANE</String></Sprite></Vector></root>");
        scenes->addScene(splash, "SCENE_SPLASH");
        scenes->addScene(load, "SCENE_LOAD");
        scenes->gotoScene("SCENE_LOAD");
        step(10);
    }
    int menus() const
    {
        int count = 0;
        for (const auto& scene : scenes->scenes())
            count += scene->name() == "SCENE_SELECTION";
        return count;
    }
};

TEST_F(SceneLoadTest, WithLoadingDoneTheMenuFollowsOnceAfterASecond)
{
    EXPECT_EQ(scenes->getScene("SCENE_SPLASH"), nullptr) << "the splash is discarded";
    EXPECT_NE(load->child("PARTNER_LOGO", true), nullptr);
    ASSERT_NE(load->airplane(), nullptr);
    EXPECT_TRUE(load->showsBusyCursor());
    EXPECT_EQ(load->airplane()->position(), (Point_t<float>{508, 441}));

    // The two runs bracket the moment of change: after 980 the scene must still be waiting, and 30
    // later it must be done.
    run(980);
    EXPECT_FALSE(load->isFinished());
    EXPECT_EQ(menus(), 0);
    run(30);
    EXPECT_TRUE(load->isFinished());
    EXPECT_FALSE(load->showsBusyCursor());
    // The extra time would let a second menu appear if the finished scene asked for one again.
    run(100);
    EXPECT_EQ(menus(), 1);
    EXPECT_EQ(scenes->currentScene()->name(), "SCENE_SELECTION");
}

} // namespace
