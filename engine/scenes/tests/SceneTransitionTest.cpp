/*
 * Drives the slide and the fade to black frame by frame and checks positions, alpha, phases and
 * the hand-over to the new scene. setTransition installs a transition from the templates,
 * gotoScene files the switch, and step() then runs the manager, the node ticks and the animations
 * in that order. What an animation finishes at the end of one step is therefore handed over by the
 * manager in a later one. A stopped resource manager plays a loader that stays busy, and a fake
 * clock counts the time spent waiting for it.
 */
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/DataManager.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/input/GameWindowWin32.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/GuiFactories.h"
#include "engine/gui/Label.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/TaskRender.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneTransitionFadeBlack.h"
#include "engine/scenes/SceneTransitionSlide.h"
#include "testing/AnimTestSupport.h"
#include "testing/FakeClock.h"
#include "testing/RecordingRenderer.h"

#include <gtest/gtest.h>

using namespace Vantor;

namespace {

// Two scenes under a scene manager, transitions from the templates, and a
// 400 x 300 game window (never opened).
struct SceneTransitionTest : scene_test::AnimTest {
    SmartPtr<GameTree> root = new GameTree(lua);
    std::shared_ptr<DataManager> data;
    std::shared_ptr<SceneManager> manager;
    SmartPtr<Scene> a = new Scene();
    SmartPtr<Scene> b = new Scene();

    SceneTransitionTest()
    {
        // The slides take their distances and the fade its size from this window, so the expected
        // offsets below are 400 across and 300 down.
        auto window = std::make_shared<GameWindowWin32>(true, nullptr);
        window->width = 400;
        window->height = 300;
        gApplication->setGameWindow(window);
        ObjectFactory& factory = *gApplication->objectFactory();
        factory.registerFactory("SlideTransition", std::make_shared<SceneTransitionSlide::_Factory>());
        factory.registerFactory("FadeBlackTransition", std::make_shared<SceneTransitionFadeBlack::_Factory>());
        registerGuiFactories(factory);
        // The differences between the templates matter: "left" moves both scenes, "bottomright"
        // lacks moveprevious and so leaves the old scene in place, and "random" has neither
        // direction nor time, which several tests fill in through readLua. "loading" and "no show
        // time" bring a label along, "fade" does not.
        data = loadTemplates("<root><Node id='scenes'>"
                             "<SlideTransition id='left'><String id='direction'>left</String>"
                             "<Integer id='time'>200</Integer><Boolean id='moveprevious'>true</Boolean>"
                             "</SlideTransition>"
                             "<SlideTransition id='bottomright'><String id='direction'>bottomright</String>"
                             "<Integer id='time'>200</Integer></SlideTransition>"
                             "<SlideTransition id='random'/>"
                             "<FadeBlackTransition id='fade'><Integer id='time'>500</Integer>"
                             "</FadeBlackTransition>"
                             "<FadeBlackTransition id='loading'><Integer id='time'>100</Integer>"
                             "<Integer id='showdelay'>200</Integer><Vector id='scenecomponents'><Label>"
                             "<String id='name'>LOADING_LABEL</String><String id='text'>Loading</String>"
                             "</Label></Vector></FadeBlackTransition>"
                             "<FadeBlackTransition id='no show time'><Integer id='time'>100</Integer>"
                             "<Integer id='showdelay'>0</Integer><Integer id='showtime'>-2147483648</Integer>"
                             "<Vector id='scenecomponents'><Label><String id='name'>LOADING_LABEL</String>"
                             "</Label></Vector></FadeBlackTransition>"
                             "</Node></root>");
        // The manager gets the fixture's animation tree, the one that frame() advances, so a test
        // decides how far a transition's animations run.
        manager = std::make_shared<SceneManager>(lua, data, gApplication->objectFactory(), root.get(), tree);
        manager->addScene(a, "a");
        manager->addScene(b, "b");
        // No transition is installed yet, so this switch is direct and a is active when a test
        // begins.
        manager->gotoScene("a");
        manager->update(16);
    }
    ~SceneTransitionTest() override
    {
        manager.reset();
        gApplication->setGameWindow(nullptr);
    }
    // One frame in task order: scene manager, node ticks, animations.
    void step(int ms)
    {
        // An animation that ends in frame() can reach the manager's update only in a later step,
        // which is why the tests follow a long step with one or two short ones.
        manager->update(ms);
        GameNode::tickTree(root.get(), ms);
        frame(ms);
    }
    // A loader that has stopped never reports its loading done.
    bool makeLoaderBusy()
    {
        auto loader = std::make_shared<ResourceManager>();
        loader->requestStop();
        gApplication->setResourceManager(loader);
        // The result of the wait goes to the tests, which assert it, so none goes on with a loader
        // that has not stopped.
        return loader->waitFor(2000);
    }
    // Gives null when the template makes another kind of transition or none. The pointer does not
    // own the transition, and the manager lets go of it at the hand-over, so a test that looks at
    // it afterwards holds it in a SmartPtr.
    template <class T>
    T* install(const char* name)
    {
        manager->setTransition(name);
        return dynamic_cast<T*>(manager->transition());
    }

    // The fade of transition `name` to scene "b", run until the screen is
    // black with no load pending.
    SmartPtr<SceneTransitionFadeBlack> fadedToBlack(const char* name)
    {
        // The step of 100 is enough only for templates whose time is at most 100, as in both that
        // use this. The first step starts the fade, the second runs it out and the third takes up
        // the black phase; the scenes are not swapped yet.
        SmartPtr<SceneTransitionFadeBlack> fade(install<SceneTransitionFadeBlack>(name));
        manager->gotoScene("b");
        step(16);
        step(100);
        step(16);
        return fade;
    }
};

Point_t<float> at(const GameNode* node) { return node->position(); }

TEST_F(SceneTransitionTest, ASlideMovesTheScenesFromAndToTheirSidesThenHandsOver)
{
    struct Case {
        const char* name;
        Point_t<float> enteredFrom;
        Point_t<float> leftTo;
    };
    // x grows to the right and y downwards. From the left the new scene starts at x = -400 and the
    // old one ends at x = 400; from the bottom right the new one starts at 400, 300, while the old
    // one stays at 0, 0.
    for (const Case& c : {Case{"left", {-400, 0}, {400, 0}}, Case{"bottomright", {400, 300}, {0, 0}}}) {
        SCOPED_TRACE(c.name);
        // The cases run one after the other on the same manager, so the switch goes from a to b in
        // the first and back to a in the second.
        bool fromA = manager->currentScene() == a.get();
        SmartPtr<SceneTransitionSlide> slide(install<SceneTransitionSlide>(c.name));
        ASSERT_NE(slide, nullptr);
        manager->gotoScene(fromA ? "b" : "a");
        // The manager and the node ticks run without frame(), so the slide has started but no
        // animation time has passed, and the holders still stand at their starting positions.
        manager->update(16);
        GameNode::tickTree(root.get(), 16);
        EXPECT_TRUE(slide->hasStarted());
        EXPECT_EQ(at(slide->holderOfSceneEntered()), c.enteredFrom);
        EXPECT_EQ(at(slide->holderOfSceneLeft()), (Point_t<float>{0, 0}));
        EXPECT_EQ((fromA ? a : b)->state(), Scene::kHidden) << "hidden, but drawn by the slide";

        // One pass of the template's whole 200 ms takes both holders to their ends. The slide
        // finishes only in the step after it, where it files the request that the manager carries
        // out in the step after that.
        frame(200);
        EXPECT_EQ(at(slide->holderOfSceneEntered()), (Point_t<float>{0, 0}));
        EXPECT_EQ(at(slide->holderOfSceneLeft()), c.leftTo);
        step(16);
        EXPECT_EQ(manager->requestedScene(), (fromA ? b : a).get()) << "the slide has finished";
        step(16);
        EXPECT_EQ(manager->transition(), nullptr);
        EXPECT_TRUE(slide->isObsolete());
        EXPECT_EQ(manager->currentScene(), (fromA ? b : a).get());
        EXPECT_EQ(manager->currentScene()->state(), Scene::kActive);
    }
}

// Every side and corner a script can name, with both screens moving: the
// scene entered starts off that side of the 400 x 300 window and the scene
// left ends off the opposite one; "center" moves nothing. The script's time
// of 99.9 ms is taken as 99. Without movenext the scene entered stays put.
TEST_F(SceneTransitionTest, EachDirectionAScriptNamesSlidesFromItsSideOrCorner)
{
    struct Case {
        const char* keys;
        Point_t<float> enteredFrom;
        Point_t<float> leftTo;
    };
    const Case cases[] = {
        {"direction = 'topleft'", {-400, -300}, {400, 300}},
        {"direction = 'top'", {0, -300}, {0, 300}},
        {"direction = 'topright'", {400, -300}, {-400, 300}},
        {"direction = 'left'", {-400, 0}, {400, 0}},
        {"direction = 'center'", {0, 0}, {0, 0}},
        {"direction = 'right'", {400, 0}, {-400, 0}},
        {"direction = 'bottomleft'", {-400, 300}, {400, -300}},
        {"direction = 'bottom'", {0, 300}, {0, -300}},
        {"direction = 'bottomright'", {400, 300}, {-400, -300}},
        {"direction = 'bottom', movenext = false", {0, 0}, {0, -300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        bool fromA = manager->currentScene() == a.get();
        SmartPtr<SceneTransitionSlide> slide(install<SceneTransitionSlide>("random"));
        ASSERT_NE(slide, nullptr);
        // The table is read on top of what the template set, and before the switch is requested,
        // so the values are in place when the slide starts.
        slide->readLua(lua->runString(std::string("return { time = 99.9, moveprevious = true, ") + c.keys + " }"));
        manager->gotoScene(fromA ? "b" : "a");
        manager->update(16);
        GameNode::tickTree(root.get(), 16);
        ASSERT_TRUE(slide->hasStarted());
        EXPECT_EQ(at(slide->holderOfSceneEntered()), c.enteredFrom);
        EXPECT_EQ(at(slide->holderOfSceneLeft()), (Point_t<float>{0, 0}));
        // After 99 ms both holders must be at their ends, which shows that the fraction is
        // dropped: a time rounded up to 100 would leave them just short.
        frame(99);
        EXPECT_EQ(at(slide->holderOfSceneEntered()), (Point_t<float>{0, 0}));
        EXPECT_EQ(at(slide->holderOfSceneLeft()), c.leftTo);
        // The first of these steps finishes the slide, the second lets the manager hand over.
        step(16);
        step(16);
        EXPECT_EQ(manager->transition(), nullptr);
        EXPECT_EQ(manager->currentScene(), (fromA ? b : a).get());
    }
}

// A slide of no time: both screens reach their ends in the animation tree's
// first pass, where its delay ends too; the delay's step, finish, runs in the
// next pass, and the manager hands over at its next update.
TEST_F(SceneTransitionTest, ASlideOfNoTimeEndsAtTheFirstPass)
{
    SmartPtr<SceneTransitionSlide> slide(install<SceneTransitionSlide>("random"));
    slide->readLua(lua->runString("return { direction = 'left', time = 0, moveprevious = true }"));
    manager->gotoScene("b");
    manager->update(16);
    GameNode::tickTree(root.get(), 16);
    ASSERT_TRUE(slide->hasStarted());
    EXPECT_EQ(manager->requestedScene(), nullptr);
    // A pass of 0 ms is still a pass, and that alone puts both holders at their ends; no time has
    // to go by.
    frame(0);
    EXPECT_EQ(at(slide->holderOfSceneEntered()), (Point_t<float>{0, 0}));
    EXPECT_EQ(at(slide->holderOfSceneLeft()), (Point_t<float>{400, 0}));
    frame(0);
    EXPECT_EQ(manager->requestedScene(), b.get());
    manager->update(16);
    EXPECT_EQ(manager->transition(), nullptr);
    EXPECT_EQ(manager->currentScene(), b.get());
}

TEST_F(SceneTransitionTest, ASlideWithoutADirectionPicksASideAndKeepsIt)
{
    SmartPtr<SceneTransitionSlide> slide(install<SceneTransitionSlide>("random"));
    EXPECT_EQ(slide->direction(), SceneTransitionSlide::kNone);
    slide->readLua(lua->runString("return { direction = 'none' }"));
    EXPECT_EQ(slide->direction(), SceneTransitionSlide::kNone) << "an unknown word changes nothing";
    manager->gotoScene("b");
    step(16);
    // The side is chosen when the slide starts, so the direction is no longer kNone. Which of the
    // four it will be is not fixed, so the check accepts each of them and prints the value if it
    // is another.
    EXPECT_TRUE(slide->direction() == 1 || slide->direction() == 3 || slide->direction() == 5
                || slide->direction() == 7)
        << slide->direction();
}

TEST_F(SceneTransitionTest, TheFadeCoversTheScreenSwapsTheScenesAndUncovers)
{
    SmartPtr<SceneTransitionFadeBlack> fade(install<SceneTransitionFadeBlack>("fade"));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->width(), 400);
    EXPECT_EQ(fade->height(), 300);
    manager->gotoScene("b");
    step(16);
    EXPECT_EQ(fade->phase(), SceneTransitionFadeBlack::kFadingToBlack);
    EXPECT_TRUE(a->isVisible()) << "the scene left stays under the growing black";
    step(250);
    // Half of the 500 ms gives about half the alpha. The tolerance has room for the 16 ms of the
    // first step as well: 250 / 500 is 0.5 and 266 / 500 is 0.532.
    EXPECT_NEAR(fade->color().alpha(), 0.5f, 0.05f);
    step(250);
    step(16);
    EXPECT_EQ(fade->phase(), SceneTransitionFadeBlack::kBlack);
    EXPECT_EQ(a->state(), Scene::kShown);

    // Reaching black and swapping are separate steps: the scene left is still shown in the step
    // before, and only this one hides it, shows b and begins to uncover.
    step(16);
    EXPECT_EQ(fade->phase(), SceneTransitionFadeBlack::kFadingBack);
    EXPECT_EQ(a->state(), Scene::kHidden);
    EXPECT_TRUE(b->isVisible());
    // Uncovering takes another 500 ms; of the two short steps after it, the second gives the
    // manager the update in which it activates b.
    step(500);
    step(16);
    step(16);
    EXPECT_EQ(manager->currentScene(), b.get());
    EXPECT_EQ(b->state(), Scene::kActive);
    EXPECT_EQ(manager->transition(), nullptr);
}

TEST_F(SceneTransitionTest, WhileTheLoaderIsBusyTheFadeStaysBlackAndEachFrameWaitsAtMost10Ms)
{
    ASSERT_TRUE(makeLoaderBusy());
    SmartPtr<SceneTransitionFadeBlack> fade(install<SceneTransitionFadeBlack>("fade"));
    manager->gotoScene("b");
    step(16);
    step(500);
    step(16);
    ASSERT_EQ(fade->phase(), SceneTransitionFadeBlack::kBlack);

    // The clock is made only after the screen has gone black, so it counts the waits of the black
    // phase alone.
    testing_support::FakeClock clock;
    for (int frame = 1; frame <= 3; ++frame) {
        step(16);
        EXPECT_EQ(fade->phase(), SceneTransitionFadeBlack::kBlack);
        // The loader never reports that it is done, so each step uses up its full wait and the sum
        // grows to 10, 20 and 30 ms.
        EXPECT_EQ(clock.sleptMs(), frame * 10u);
    }
    EXPECT_EQ(a->state(), Scene::kShown) << "not swapped while loading";

    // Without a resource manager there is nothing to wait for: the next step swaps the scenes and
    // the time slept stays at 30 ms.
    gApplication->setResourceManager(nullptr);
    step(16);
    EXPECT_EQ(fade->phase(), SceneTransitionFadeBlack::kFadingBack);
    EXPECT_EQ(clock.sleptMs(), 30u);
}

TEST_F(SceneTransitionTest, ASlideDrawsBothScreensAtTheirOffsetsWhileTheyAreHidden)
{
    std::shared_ptr<testing_support::RecordingRenderer> renderer = testing_support::RecordingRenderer::create(400, 300);
    (new Sprite(0, 0, renderer->solidImage("red", 10, 10)))->becomeChildOf(a.get());
    (new Sprite(395, 0, renderer->solidImage("blue", 10, 10)))->becomeChildOf(b.get());
    TaskRender render(renderer, root);
    // Draws one frame and returns, for each quad in drawing order, the name of its image and the
    // position of its first corner.
    auto drawn = [&] {
        renderer->clearRecording();
        render.update(0);
        std::vector<std::string> lines;
        for (const auto& batch : renderer->batches()) {
            const auto v = renderer->vertices(batch);
            // Four vertices make a quad. Adding 3 to q keeps the test right for an empty batch
            // too, where v.size() - 3 would wrap round to a huge number.
            for (size_t q = 0; q + 3 < v.size(); q += 4)
                lines.push_back(formatString("%s %g,%g", batch.slice.image->name().c_str(), v[q].x, v[q].y));
        }
        return lines;
    };
    install<SceneTransitionSlide>("left");
    manager->gotoScene("b");
    manager->update(16);
    GameNode::tickTree(root.get(), 16);
    // Both scenes are hidden, so what is drawn below comes through the slide. Red, from the scene
    // left, is drawn first and blue, from the scene entered, over it.
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    // Pixel centres sit half a unit in.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"red -0.5,-0.5", "blue -5.5,-0.5"}));

    // Half of the 200 ms moves both screens by 200. Red goes from -0.5 to 199.5; blue starts at
    // 395 - 400 - 0.5 = -5.5 and goes to 194.5.
    frame(100);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"red 199.5,-0.5", "blue 194.5,-0.5"}));
}

TEST_F(SceneTransitionTest, ASlideWaitsForTheLoaderUnlessToldNotTo)
{
    ASSERT_TRUE(makeLoaderBusy());
    SmartPtr<SceneTransitionSlide> slide(install<SceneTransitionSlide>("left"));
    manager->gotoScene("b");
    step(16);
    step(16);
    EXPECT_FALSE(slide->hasStarted());
    // While the slide waits, the new scene's holder has not been moved to its starting side, and
    // the old scene stays shown.
    EXPECT_EQ(at(slide->holderOfSceneEntered()), (Point_t<float>{0, 0}));
    EXPECT_EQ(a->state(), Scene::kShown);

    // Turning the wait off also works on a slide that is already waiting: it starts in the next
    // step although the loader is still busy.
    slide->readLua(lua->runString("return { wait = false }"));
    step(16);
    EXPECT_TRUE(slide->hasStarted());
    gApplication->setResourceManager(nullptr);
}

// "wait" is on unless its text is empty or "false"; the Nookery5 form of the
// fade takes an empty text as on.
TEST_F(SceneTransitionTest, TheWaitWordOfEachFormAndKind)
{
    struct Case {
        EngineVariant variant;
        const char* text; // null: no "wait"
        bool slideWaits;
        bool fadeWaits;
    };
    const Case cases[] = {
        {EngineVariant::Nookery6, nullptr, true, true}, {EngineVariant::Nookery6, "", false, false},
        {EngineVariant::Nookery6, "false", false, false}, {EngineVariant::Nookery6, "no", true, true},
        {EngineVariant::Nookery5, nullptr, true, true}, {EngineVariant::Nookery5, "", false, true},
        {EngineVariant::Nookery5, "false", false, false}, {EngineVariant::Nookery5, "no", true, true},
    };
    for (const Case& c : cases) {
        gApplication->setVariant(c.variant);
        PropertyNode node("t", "Transition");
        // Null adds no value at all, which tests the default of waiting; an empty text is still
        // added and read.
        if (c.text)
            node.addValue(std::make_unique<PropertyValue>("wait", c.text));
        // Both transitions are made anew for each case, so no setting carries over from the case
        // before, and they need no manager, since only the reading of the flag is tested.
        SmartPtr<SceneTransitionSlide> slide(new SceneTransitionSlide());
        SmartPtr<SceneTransitionFadeBlack> fade(new SceneTransitionFadeBlack());
        slide->readProperties(&node);
        fade->readProperties(&node);
        const char* shown = c.text ? c.text : "(none)";
        EXPECT_EQ(slide->waitsForLoader(), c.slideWaits) << shown << (c.variant == EngineVariant::Nookery5 ? " N5" : "");
        EXPECT_EQ(fade->waitsForLoader(), c.fadeWaits) << shown << (c.variant == EngineVariant::Nookery5 ? " N5" : "");
    }
    gApplication->setVariant(EngineVariant::Nookery6);
}

TEST_F(SceneTransitionTest, ALongLoadShowsTheLoadingLabelWithDotsForItsShowTime)
{
    ASSERT_TRUE(makeLoaderBusy());
    testing_support::FakeClock clock;
    SmartPtr<SceneTransitionFadeBlack> fade(install<SceneTransitionFadeBlack>("loading"));
    manager->gotoScene("b");
    step(16);
    SmartPtr<Label> label(fade->loadingLabel());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->parent(), fade.get());
    EXPECT_EQ(label->nextSibling(), nullptr) << "drawn above the black";
    // The label exists and is attached from the start of the fade, but it is fully transparent
    // until its delay has run out.
    EXPECT_EQ(label->color().alpha(), 0.0f);
    step(100);
    step(16);
    ASSERT_EQ(fade->phase(), SceneTransitionFadeBlack::kBlack);
    std::vector<std::string> texts;
    // The first step of 300 ms outlasts the delay of 200 and already brings the first dot. The
    // dots go round in a cycle of four: after three of them the fourth step is back at the bare
    // text.
    for (int i = 0; i < 4; ++i) {
        step(300);
        texts.push_back(label->text().str());
    }
    // Shown once the 200 ms delay ran out, with a dot more every 300 ms.
    EXPECT_EQ(texts, (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading"}));
    EXPECT_EQ(label->color().alpha(), 1.0f);
    // The load is over, but the label is up and this template sets no show time, so the default
    // applies: the black lasts through the first step of 200 ms and gives way in the second.
    gApplication->setResourceManager(nullptr);
    step(200);
    EXPECT_EQ(fade->phase(), SceneTransitionFadeBlack::kBlack) << "the label stays up for its show time";
    step(200);
    EXPECT_EQ(fade->phase(), SceneTransitionFadeBlack::kFadingBack);
    // The label fades together with the black: 50 ms into the 100 ms of uncovering it is no longer
    // opaque.
    step(50);
    EXPECT_LT(label->color().alpha(), 1.0f);
}

// The show time comes from data: the lowest int is no time at all, and
// counting it down must not overflow.
TEST_F(SceneTransitionTest, AShowTimeAtTheBottomOfIntHoldsNothing)
{
    SmartPtr<SceneTransitionFadeBlack> fade(fadedToBlack("no show time"));
    ASSERT_EQ(fade->phase(), SceneTransitionFadeBlack::kBlack);
    // Taking 16 from -2147483648 leaves the range of int. If the value wrapped round, 2147483632
    // ms would remain and the screen would stay black, so leaving that phase within two steps
    // shows that the time counts as spent.
    step(16);
    step(16);
    EXPECT_EQ(fade->phase(), SceneTransitionFadeBlack::kFadingBack);
}

TEST_F(SceneTransitionTest, AQuickLoadNeverShowsTheLoadingLabel)
{
    SmartPtr<SceneTransitionFadeBlack> fade(fadedToBlack("loading"));
    ASSERT_EQ(fade->phase(), SceneTransitionFadeBlack::kBlack);
    // No loader is set, so this one step of 16 ms ends the black phase long before the delay of
    // 200 ms is over. The label therefore stays transparent and its text has no dot.
    step(16);
    EXPECT_EQ(fade->phase(), SceneTransitionFadeBlack::kFadingBack);
    ASSERT_TRUE(fade->loadingLabel());
    EXPECT_EQ(fade->loadingLabel()->color().alpha(), 0.0f);
    EXPECT_EQ(fade->loadingLabel()->text().str(), "Loading");
}

} // namespace
