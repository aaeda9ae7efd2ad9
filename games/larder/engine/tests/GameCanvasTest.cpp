// The canvas's logic step, dirty area, scheduled actions, input queue,
// sounds, list file and frame slots, driven by hand without its threads, and
// the canvas's life beside its input thread.
#include "games/larder/engine/AudioClip.h"
#include "games/larder/engine/DialogSprite.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/Frame.h"
#include "games/larder/engine/GameCanvas2.h"
#include "games/larder/engine/Graphics.h"
#include "games/larder/engine/Image.h"
#include "games/larder/engine/RectButtonSprite.h"
#include "games/larder/engine/Sprite.h"
#include "games/larder/engine/tests/SpriteTestSupport.h"
#include "oldengine/util/Hashtable.h"
#include "testing/ArchiveFixture.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/ThreadWaits.h"
#include "tools/soundgen/SoundSynth.h"
#include "tools/soundgen/SoundWriters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <utility>
#include <vector>

namespace {

using larder::GameCanvas2;

// A 200 x 100 canvas with a back buffer and no window.
class OpenCanvas : public GameCanvas2 {
public:
    OpenCanvas()
    {
        GameCanvas2::setSize(200, 100);
        backBuffer = new larder::Image(200, 100, 1, true);
    }
    void handleAction(lang::Object* sender, const lang::String& command) override
    {
        handled.push_back(command.c_str());
        GameCanvas2::handleAction(sender, command);
    }
    void paintNow() { paintBackBuffer(nullptr); }
    uint32_t pixel(int32_t x, int32_t y) { return backBuffer->pixels()[y * 200 + x]; }
    void poison(int32_t x, int32_t y) { backBuffer->pixels()[y * 200 + x] = 0xFF123456u; }
    void markRunning() { running = true, stopped = false; }
    int32_t queued() { return eventQueue.count(); }

    std::vector<std::string> handled;
};

larder::Sprite* block(uint32_t colour)
{
    auto* sprite = new larder::Sprite();
    auto* image = new larder::Image(10, 10, 1, false);
    std::fill_n(image->pixels(), 100, colour);
    sprite->setImage(image);
    image->release();
    return sprite;
}

TEST(LarderGameCanvas, OnlyTheDirtyAreaIsRepainted)
{
    auto* canvas = new OpenCanvas();
    larder::Sprite* sprite = block(0xFFFFFFFFu);
    canvas->addSprite(sprite);
    canvas->nextFrame();
    canvas->paintNow();
    canvas->poison(50, 5);
    canvas->poison(150, 50);

    sprite->setPosition(100, 0);
    canvas->nextFrame();
    EXPECT_TRUE(canvas->isDirty());
    const util::RectangleNM dirty = canvas->dirtyRectangle();
    EXPECT_EQ(dirty.x, 0);
    EXPECT_EQ(dirty.width, 110);
    EXPECT_EQ(dirty.height, 10);
    canvas->paintNow();
    EXPECT_EQ(canvas->pixel(105, 5), 0xFFFFFFFFu);
    // Nothing clears first, and what the region leaves out stays.
    EXPECT_EQ(canvas->pixel(50, 5), 0xFF123456u);
    EXPECT_EQ(canvas->pixel(150, 50), 0xFF123456u);
    EXPECT_FALSE(canvas->isDirty());

    // Moved off the canvas: the region learns of it, nothing needs a present.
    sprite->setPosition(300, 0);
    canvas->nextFrame();
    canvas->paintNow();
    sprite->setPosition(400, 0);
    canvas->nextFrame();
    EXPECT_FALSE(canvas->isDirty());

    canvas->invalidate(nullptr);
    EXPECT_EQ(canvas->dirtyRectangle().width, 200);
    const util::RectangleNM none(5, 5, 0, 10);
    canvas->paintNow();
    canvas->invalidate(&none);
    EXPECT_FALSE(canvas->isDirty());
    sprite->release();
    canvas->release();
}

TEST(LarderGameCanvas, AStillCanvasStaysCleanUntilASpriteChangesOrTheWindowAsksForItsPicture)
{
    auto* canvas = new OpenCanvas();
    canvas->markRunning();
    larder::Sprite* sprite = block(0xFFFFFFFFu);
    canvas->addSprite(sprite);
    canvas->nextFrame();
    canvas->paintNow();
    for (int i = 0; i < 100; ++i) {
        canvas->nextFrame();
        ASSERT_FALSE(canvas->isDirty()) << "still frame " << i;
    }

    sprite->setPosition(20, 0);
    canvas->nextFrame();
    EXPECT_TRUE(canvas->isDirty()) << "a change shows at the next frame";
    canvas->paintNow();
    canvas->nextFrame();
    EXPECT_FALSE(canvas->isDirty());

    // The window's paint (an exposed window) asks again for what it covers.
    larder::Image window(200, 100, 1, true);
    larder::Graphics* g = window.getGraphics();
    canvas->paint(g);
    g->dispose();
    g->release();
    EXPECT_TRUE(canvas->isDirty());
    EXPECT_EQ(canvas->dirtyRectangle().width, 200);
    EXPECT_EQ(canvas->dirtyRectangle().height, 100);
    sprite->release();
    canvas->release();
}

TEST(LarderGameCanvas, ScheduledActionsAndCompletionsBecomeCommands)
{
    auto* canvas = new OpenCanvas();
    canvas->scheduleAction(2, "later", 0, nullptr, nullptr);
    canvas->scheduleAction(0, "every", GameCanvas2::Flags::repeating, nullptr, nullptr);
    for (int i = 0; i < 3; ++i)
        canvas->nextFrame();
    EXPECT_EQ(canvas->handled, (std::vector<std::string>{"every", "every", "later", "every"}));

    auto* notice = new larder::Event(new lang::String("done"), nullptr, larder::Event::completion);
    notice->source->release();
    EXPECT_TRUE(canvas->receive(notice));
    notice->release();
    EXPECT_EQ(canvas->handled.back(), "done");
    canvas->release();
}

TEST(LarderGameCanvas, InputIsRefusedBeforeTheStartQueuedWhileRunningAndConsumedOnceStopped)
{
    auto* canvas = new OpenCanvas();
    auto* press = new larder::Event(nullptr, nullptr, larder::Event::pressed);
    EXPECT_FALSE(canvas->mouseDown(press, 1, 1));
    EXPECT_FALSE(canvas->mouseMove(press, 1, 1));
    EXPECT_EQ(canvas->queued(), 0);
    canvas->markRunning();
    EXPECT_TRUE(canvas->mouseDown(press, 1, 1));
    EXPECT_TRUE(canvas->mouseUp(press, 1, 1));
    EXPECT_EQ(canvas->queued(), 2);
    canvas->stop();
    EXPECT_EQ(canvas->queued(), 0);
    EXPECT_TRUE(canvas->mouseDown(press, 1, 1));
    EXPECT_EQ(canvas->queued(), 0);
    EXPECT_FALSE(canvas->postEvent(press));
    press->release();
    canvas->release();
}

// A dialog that takes only the key 'k', and then names its own command.
class KeyDialog : public larder::DialogSprite {
public:
    bool keyTyped(larder::Event* e) override
    {
        if (e->key != 'k')
            return false;
        commandString = "fromKey";
        return true;
    }
};

TEST(LarderGameCanvas, AKeyThatAnOpenDialogTakesSendsTheCommandTheDialogNamed)
{
    auto* canvas = new OpenCanvas();
    auto* dialog = new KeyDialog();
    ASSERT_TRUE(larder_test::initSprite(dialog, nullptr, {0, 0, 50, 50, 0, 1, 1}));
    dialog->name = "Prompt";
    canvas->addSprite(dialog);
    auto* key = new larder::Event(nullptr, nullptr, larder::Event::keyPressed);
    for (const int32_t typed : {int32_t('x'), int32_t('k')}) {
        key->key = typed;
        canvas->dispatchEvent(key);
    }
    EXPECT_EQ(canvas->handled, (std::vector<std::string>{"fromKey"}));
    key->release();
    dialog->release();
    canvas->release();
}

// A hot spot latched down shows no frame but still takes the pointer.
TEST(LarderGameCanvas, AHiddenHotSpotOnTheCanvasStillTakesPressesAndHover)
{
    auto* canvas = new OpenCanvas();
    auto* hot = new larder::RectButtonSprite();
    ASSERT_TRUE(larder_test::initSprite(hot, nullptr, {10, 10, 20, 20, larder::ButtonSprite::down}));
    hot->name = "hot";
    ASSERT_FALSE(hot->isVisible());
    canvas->addSprite(hot);
    for (const int32_t type : {larder::Event::pressed, larder::Event::moved}) {
        auto* e = new larder::Event(nullptr, nullptr, type);
        e->x = 15;
        e->y = 15;
        canvas->dispatchEvent(e);
        e->release();
    }
    EXPECT_EQ(canvas->handled, (std::vector<std::string>{"hot", "handCursor"}));
    hot->release();
    canvas->release();
}

// A hot area keeps its manifest numbers as they stand, out to either end of
// int: a dialog that takes it marks its place, moved by the dialog's, and
// painting the canvas and the dialog asks whether it meets the area to
// repaint; none of these sums may overflow. Nothing of the
// picture changes, since a hot area draws nothing.
TEST(LarderGameCanvas, AHotAreaOutAtTheEndsOfIntIsPaintedPast)
{
    struct Case {
        int32_t x, y, width, height;
    };
    const Case cases[] = {
        {INT32_MAX - 10, 0, 100, 10},
        {0, INT32_MAX - 10, 10, INT32_MAX},
        {INT32_MIN, 0, INT32_MAX, 10},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
    };
    for (const Case& c : cases) {
        auto* canvas = new OpenCanvas();
        auto* dialog = new larder::DialogSprite();
        ASSERT_TRUE(larder_test::initSprite(dialog, nullptr, {20, 20, 160, 60}));
        canvas->addSprite(dialog);
        for (larder::FancyContainer* holder :
             {static_cast<larder::FancyContainer*>(nullptr), static_cast<larder::FancyContainer*>(dialog)}) {
            auto* hot = new larder::RectButtonSprite();
            ASSERT_TRUE(larder_test::initSprite(hot, nullptr, {c.x, c.y, c.width, c.height, larder::ButtonSprite::up}));
            ASSERT_TRUE(hot->isVisible());
            if (holder)
                holder->addSprite(hot);
            else
                canvas->addSprite(hot);
            hot->release();
        }
        canvas->poison(0, 0);
        canvas->invalidate(nullptr);
        canvas->nextFrame();
        canvas->paintNow();
        EXPECT_EQ(canvas->pixel(0, 0), 0xFF123456u) << c.x << ", " << c.y;
        EXPECT_FALSE(canvas->isDirty());
        dialog->release();
        canvas->release();
    }
}

// A button that fires on release is armed by the press and gives its name
// when the release comes over it; a release elsewhere gives nothing, and
// the press alone none either.
TEST(LarderGameCanvas, AButtonThatFiresOnReleaseGivesItsNameOnlyWhenReleasedOverIt)
{
    auto* canvas = new OpenCanvas();
    auto* knob = new larder::RectButtonSprite();
    ASSERT_TRUE(larder_test::initSprite(knob, nullptr, {10, 10, 20, 20, larder::ButtonSprite::up}));
    knob->name = "knob";
    knob->fireOnRelease = true;
    canvas->addSprite(knob);
    canvas->names = new util::Hashtable();
    canvas->names->setStringKeys(true);
    canvas->names->put(knob->name, knob);
    auto send = [canvas](int32_t type, int32_t x, int32_t y) {
        auto* e = new larder::Event(nullptr, nullptr, type);
        e->x = x;
        e->y = y;
        canvas->dispatchEvent(e);
        e->release();
    };
    send(larder::Event::pressed, 15, 15);
    EXPECT_TRUE(canvas->handled.empty());
    send(larder::Event::released, 50, 50);
    EXPECT_TRUE(canvas->handled.empty());
    send(larder::Event::pressed, 15, 15);
    send(larder::Event::released, 15, 15);
    EXPECT_EQ(canvas->handled, (std::vector<std::string>{"knob"}));
    knob->release();
    canvas->release();
}

// A canvas without the sprite side.
class PlainCanvas : public larder::GameCanvas {
public:
    void markRunning() { running = true, stopped = false; }
    int32_t queued() { return eventQueue.count(); }
};

TEST(LarderGameCanvas, TheGamesCanvasQueuesEveryKeyButAPressedEscAndAPlainOneOnlyTogglesSound)
{
    auto* key = new larder::Event(nullptr, nullptr, larder::Event::keyPressed);
    auto* game = new OpenCanvas();
    EXPECT_FALSE(game->keyDown(key, 'a')) << "not running yet";
    game->markRunning();
    struct Case {
        int32_t key;
        bool taken;
    };
    for (const Case c : {Case{'a', true}, Case{'S', true}, Case{larder::GameCanvas2::kEscape, false}})
        EXPECT_EQ(game->keyDown(key, c.key), c.taken) << c.key;
    EXPECT_EQ(game->queued(), 2);
    // Every released key is queued, Esc too.
    for (const int32_t released : {int32_t('a'), larder::GameCanvas2::kEscape})
        EXPECT_TRUE(game->keyUp(key, released)) << released;
    EXPECT_EQ(game->queued(), 4);
    EXPECT_TRUE(game->isSoundOn());

    auto* plain = new PlainCanvas();
    EXPECT_FALSE(plain->keyDown(key, 's'));
    EXPECT_TRUE(plain->isSoundOn());
    plain->markRunning();
    EXPECT_FALSE(plain->keyDown(key, 'a'));
    EXPECT_TRUE(plain->keyDown(key, 's'));
    EXPECT_FALSE(plain->isSoundOn());
    EXPECT_TRUE(plain->keyDown(key, 'S'));
    EXPECT_TRUE(plain->isSoundOn());
    EXPECT_FALSE(plain->keyUp(key, 'a'));
    EXPECT_EQ(plain->queued(), 0);
    plain->release();
    game->release();
    key->release();
}

// A running canvas whose handler waits to be let go; it tells when it is
// destroyed and when the thread that ran the handler has ended.
class HoldingCanvas : public larder::GameCanvas {
public:
    ~HoldingCanvas() override
    {
        stop();
        *destroyed = true;
    }
    void dispatchEvent(larder::Event*) override
    {
        testing_support::signalAtThreadEnd(*threadEnded);
        holding = true;
        letGo.wait();
    }

    std::atomic<bool> holding{false};
    std::shared_future<void> letGo;
    std::promise<void>* threadEnded = nullptr;
    std::atomic<bool>* destroyed = nullptr;
};

// An event holds a reference to its canvas: when the owner lets go while the
// event is being handled, the canvas goes on the input thread once the event
// is done with, and the thread ends with it.
TEST(LarderGameCanvas, ACanvasWhoseLastReferenceIsAnEventsGoesAfterItsHandling)
{
    std::atomic<bool> destroyed{false};
    std::promise<void> letGo;
    std::promise<void> threadEnded;
    auto* canvas = new HoldingCanvas();
    canvas->destroyed = &destroyed;
    canvas->letGo = letGo.get_future().share();
    canvas->threadEnded = &threadEnded;
    canvas->start();
    auto* press = new larder::Event(canvas, canvas, larder::Event::pressed);
    ASSERT_TRUE(canvas->postEvent(press));
    press->release();
    ASSERT_TRUE(testing_support::waitUntil([&] { return canvas->holding.load(); }));
    std::exchange(canvas, nullptr)->release();
    EXPECT_FALSE(destroyed);
    letGo.set_value();
    // The render thread may hold the last reference for a moment instead.
    ASSERT_EQ(threadEnded.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(testing_support::waitUntil([&] { return destroyed.load(); }));
}

// The kit in pull mode; a list of one clip and an empty slot.
TEST(LarderGameCanvas, SoundsOutsideTheListDoNothing)
{
    const std::vector<unsigned char> wav =
        soundgen::encodeWav(soundgen::tone(440.0, 500, 0.5, larder::AudioClip::kMixRate));
    lang_test::ArchiveFixture archive;
    archive.open({{"click", std::string(wav.begin(), wav.end())}});
    platform::SoundKit::Options options;
    options.pull = true;
    ASSERT_TRUE(larder::AudioClip::initSound(options));
    auto* canvas = new OpenCanvas();
    auto* clip = new larder::AudioClip();
    ASSERT_TRUE(clip->setSource("+click", larder::AudioClip::kSample));
    canvas->sounds.setLength(2);
    canvas->sounds[0] = clip;
    canvas->sounds[1] = nullptr;
    canvas->loopSound(0);
    ASSERT_TRUE(clip->isPlaying());
    for (int32_t index : {-1, 1, 2, 1000}) {
        canvas->playSound(index);
        canvas->loopSound(index);
        canvas->stopSound(index);
        EXPECT_EQ(canvas->soundAt(index), nullptr) << index;
        EXPECT_TRUE(clip->isPlaying()) << index;
    }
    canvas->stopSound(0);
    EXPECT_FALSE(clip->isPlaying());
    canvas->release();
    larder::AudioClip::closeSoundSystem();
}

TEST(LarderGameCanvas, AListFileFillsFourCountedListsAndABadCountIsShown)
{
    lang_test::ArchiveFixture archive;
    testing_support::MessageBoxRecorder boxes;
    archive.open({{"list.txt", "2 a \"b c\" ; first\n1 x\n3 7 8 9\n1 last"}, {"bad.txt", "99999999 a"}});
    auto* canvas = new OpenCanvas();
    canvas->setup("", nullptr, "+list.txt");
    canvas->loadListFile();
    ASSERT_EQ(canvas->listStrings1.length(), 2);
    EXPECT_STREQ(canvas->listStrings1.get(1)->c_str(), "b c");
    EXPECT_EQ(canvas->listStrings2.length(), 1);
    ASSERT_EQ(canvas->numbers.length(), 3);
    EXPECT_EQ(canvas->numbers[2], 9);
    ASSERT_EQ(canvas->strings.length(), 1);
    EXPECT_STREQ(canvas->strings.get(0)->c_str(), "last");
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(canvas->loadDone);

    // The second loaded hook takes the new sounds and lets the text lists go.
    auto* clip = new larder::AudioClip();
    lang::ObjectArray newSounds(1);
    newSounds[0] = clip;
    canvas->loadedFromList(newSounds);
    clip->release();
    EXPECT_TRUE(canvas->loadDone);
    EXPECT_EQ(canvas->sounds.length(), 1);
    EXPECT_EQ(canvas->sounds[0], clip);
    EXPECT_EQ(canvas->listStrings1.length(), 0);
    EXPECT_EQ(canvas->listStrings2.get(0), nullptr);
    EXPECT_TRUE(canvas->isDirty());

    canvas->setup("", nullptr, "+bad.txt");
    canvas->loadListFile();
    EXPECT_FALSE(canvas->loadDone);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Quillmarch Error");
    canvas->release();
}

TEST(LarderGameCanvas, ExitAndLeavingFullScreenGoThroughTheFrame)
{
    struct CountingFrame : larder::Frame {
        void exit() override { ++exits; }
        int exits = 0;
    };
    auto* frame = new CountingFrame;
    frame->clientWidth = 200;
    frame->clientHeight = 100;
    frame->setModeSource([] { return std::vector<window::FullScreenMode>{{{200, 100, 32}}}; });
    auto* canvas = new OpenCanvas();
    ASSERT_TRUE(canvas->create(frame, util::RectangleNM(0, 0, 200, 100)));
    frame->setFullScreen(true, false);
    ASSERT_TRUE(frame->isFullScreen());
    canvas->leaveFullScreen();
    EXPECT_FALSE(frame->isFullScreen());
    canvas->leaveFullScreen();
    EXPECT_FALSE(frame->isFullScreen());
    canvas->exit();
    EXPECT_EQ(frame->exits, 1);
    canvas->release();
    frame->release();
}

} // namespace
