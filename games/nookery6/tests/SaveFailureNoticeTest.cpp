/*
 * Checks that a save failure reported while one scene slides into another is held back until the
 * slide is over, then opens as a dialog on the scene entered. The fixture registers the map scene
 * and the slide's template first, because the test switches to both by name. Each frame is paired
 * with one delivery of the waiting reports, so a notice can appear in any frame.
 */
#include "games/nookery_shared/SaveFailureDialog.h"
#include "engine/frame/players/SaveFailureReport.h"
#include "engine/scenes/SceneTransition.h"
#include "games/nookery6/tests/GameDialogTestSupport.h"

using namespace nookery6_test;

namespace {

// The game's save-failure notice as the application offers it, once a
// frame, with a slide of 200 ms installed for the next scene switch.
struct SaveFailureNoticeTest : GameDialogTest {
    Vantor::SmartPtr<Vantor::Scene> map = new Vantor::Scene();

    void SetUp() override
    {
        startWithFiles({{"templates.xml",
                         "<root><Node id='properties'><String id='CTEXT_SAVE_FAILED_HEADER'>Not saved</String></Node>"
                         "<Node id='dialogs'>" + yesNoTemplate() + "</Node>"
                         "<Node id='scenes'><SlideTransition id='slide'><Boolean id='wait'>false</Boolean>"
                         "<Integer id='time'>200</Integer></SlideTransition></Node></root>"}});
        scenes->addScene(map, "SCENE_MAP");
    }
    // One frame with the application's offer of the notices waiting.
    void frameWithNotices(int ms = 16)
    {
        frame(ms);
        app->saveFailures().deliver();
    }
    static Vantor::Dialog* noticeOn(Vantor::Scene& scene)
    {
        return scene.getDialog(nookery_shared::SaveFailureDialog::kName);
    }
};

TEST_F(SaveFailureNoticeTest, AFailureDuringASceneSwitchIsToldOnTheSceneEnteredOnceTheTransitionEnded)
{
    scenes->setTransition("slide");
    Vantor::SceneTransition* slide = scenes->transition();
    ASSERT_NE(slide, nullptr);
    scenes->gotoScene("SCENE_MAP");
    frame();
    ASSERT_TRUE(scenes->isTransitionRunning());
    ASSERT_EQ(scenes->currentScene(), map.get());
    slide->update(0);

    app->saveFailures().report("the profile", "Disk full");
    int framesUnderTheSlide = 0;
    // The bound of 50 frames of 16 ms allows 800 ms for a 200 ms slide, so one that never ends
    // fails the assertion below instead of hanging the test.
    for (; scenes->isTransitionRunning() && framesUnderTheSlide < 50; ++framesUnderTheSlide) {
        frameWithNotices();
        // The slide may end within the frame just run, and the delivery after it may then open the
        // notice, so its absence is checked only while the slide still runs.
        if (scenes->isTransitionRunning()) {
            EXPECT_EQ(noticeOn(*map), nullptr) << "frame " << framesUnderTheSlide;
            EXPECT_EQ(noticeOn(*menu), nullptr) << "frame " << framesUnderTheSlide;
        }
    }
    ASSERT_FALSE(scenes->isTransitionRunning()) << "the slide ends";
    EXPECT_GT(framesUnderTheSlide, 1) << "offered while the slide ran";

    frameWithNotices();
    Vantor::Dialog* notice = noticeOn(*map);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->parent(), map.get());
    EXPECT_TRUE(app->saveFailures().pending().empty());
}

} // namespace
