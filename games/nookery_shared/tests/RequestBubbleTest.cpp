/*
 * Drives request bubbles through their whole life on a fake round: the label counting down,
 * matching and delivering items, the two timed hint modes and the jiggle. Delivering and removing
 * are separate steps with separate counters, and several tests use one without the other. Time
 * passes only through update calls, and sound is rendered on request, so both the end of a hint
 * and its sound can be checked to the millisecond.
 */
#include "games/nookery_shared/RequestBubble.h"

#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/resources/ResourceFileBytes.h"
#include "engine/frame/resources/ResourceSection.h"
#include "engine/gui/Label.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/SoundTypes.h"
#include "games/nookery_shared/tests/ItemTestSupport.h"
#include "platform/soundkit/SoundKit.h"
#include "tools/soundgen/SoundSynth.h"
#include "tools/soundgen/SoundWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

using namespace Vantor;
using item_test::ItemRoundTest;
using item_test::TestItem;
using nookery_shared::RequestBubble;

namespace {

// A round whose scenegame section holds the sound of a hint running out,
// heard through a pulled sound kit.
struct RequestBubbleTest : ItemRoundTest {
    // The base constructor has already made the round the current scene. This adds the sound under
    // the section and resource names the bubble looks for; the file has to be in the data before
    // the resource is used.
    RequestBubbleTest()
    {
        registerSoundTypes(*app->objectFactory());
        const std::vector<unsigned char> wav = soundgen::encodeWav(soundgen::tone(440, 300));
        data.write("lose.wav", std::string(wav.begin(), wav.end()));
        auto section = std::make_shared<ResourceSection>();
        section->setName("scenegame");
        // The section is added without being loaded here; its sound is loaded when it is asked
        // for.
        section->setOnDemand(true);
        auto sound = std::dynamic_pointer_cast<ResourceSound>(
            app->objectFactory()->createShared(PropertyPtr(std::make_shared<PropertyNode>("x", "Sound"))));
        sound->setFile("lose.wav");
        section->addResource("SFX_UI_lose_hint", sound);
        resources->addSection(section);
        platform::SoundKit::Options options;
        // A pulled kit produces samples only when render is called, so a test can listen at a
        // chosen moment.
        options.pull = true;
        kit = platform::SoundKit::open(options);
        setSoundKit(kit);
    }
    // The kit is set globally, so it is taken out again before the next test starts.
    ~RequestBubbleTest() override { setSoundKit(nullptr); }

    // The item becomes a child of the round, as the bubbles do, so both belong to the current
    // scene.
    SmartPtr<TestItem> item(const std::shared_ptr<Image>& image)
    {
        SmartPtr<TestItem> made(new TestItem(0, 0, image));
        made->becomeChildOf(round.get());
        return made;
    }
    SmartPtr<RequestBubble> bubble(int count, const RequestBubble::ItemList& items)
    {
        SmartPtr<RequestBubble> made(new RequestBubble(count, items));
        made->becomeChildOf(round.get());
        return made;
    }
    // Whether anything sounds in the next 50 ms.
    bool heard()
    {
        // 44100 / 20 = 2205 frames of two channels make 4410 samples. The render call counts
        // frames, hence half the size.
        std::vector<std::int16_t> out(44100 / 20 * 2);
        kit->render(out.data(), static_cast<int>(out.size() / 2));
        return std::any_of(out.begin(), out.end(), [](std::int16_t sample) { return sample != 0; });
    }

    std::shared_ptr<platform::SoundKit> kit;
    // These two pictures have the same four black pixels but are separate images, so a match
    // between them could only come from comparing pixels.
    std::shared_ptr<Image> cupImage = picture("cup", 2, 2, std::vector<std::uint32_t>(4, 0xFF000000u));
    std::shared_ptr<Image> otherImage = picture("other", 2, 2, std::vector<std::uint32_t>(4, 0xFF000000u));
};

// The label shows number and plural while more than one is wanted, and the bare name for the last
// one. Each call passes b, yet all three entries go, since any item with the same image will do.
TEST_F(RequestBubbleTest, TheLabelCountsDownFromCountAndPluralToTheName)
{
    auto a = item(cupImage), b = item(cupImage), c = item(cupImage);
    auto three = bubble(3, {a, b, c});
    EXPECT_EQ(three->label()->text().str(), "3 cups");
    EXPECT_EQ(three->firstRequestedItem(), a.get());
    three->removeRequestedItem(*b);
    EXPECT_EQ(three->label()->text().str(), "2 cups");
    EXPECT_EQ(three->requestedItems().size(), 2u) << "the first with the image goes";
    three->removeRequestedItem(*b);
    EXPECT_EQ(three->label()->text().str(), "cup");
    three->removeRequestedItem(*b);
    EXPECT_EQ(three->remainingRequests(), 0);
    EXPECT_EQ(three->firstRequestedItem(), nullptr);
    three->removeRequestedItem(*b);
    EXPECT_EQ(three->remainingRequests(), 0) << "nothing left to remove";

    // A bubble made for one item starts with the bare name, the same text that a larger one counts
    // down to.
    auto one = bubble(1, {a});
    EXPECT_EQ(one->label()->text().str(), "cup");
    EXPECT_TRUE(one->label()->isVisible());
    EXPECT_FALSE(one->pictureSprite()->isVisible());
    EXPECT_EQ(one->currentFrame(), RequestBubble::kTextFrame);
}

TEST_F(RequestBubbleTest, ItemsMatchByImageAndForceIgnoresSpentDeliveries)
{
    // The twin is a different item with the listed item's image; the other item differs in its
    // image.
    auto listed = item(cupImage), twin = item(cupImage), other = item(otherImage);
    auto wants = bubble(1, {listed});
    EXPECT_TRUE(wants->isRequesting(*twin, false)) << "another item of the same image";
    EXPECT_FALSE(wants->isRequesting(*other, true));

    wants->deliverItem(*other);
    EXPECT_EQ(wants->pendingDeliveries(), 1) << "an item it does not want";
    wants->deliverItem(*twin);
    EXPECT_EQ(wants->pendingDeliveries(), 0);
    // The item is still listed, but its delivery is spent, so only the forced question says yes.
    EXPECT_FALSE(wants->isRequesting(*listed, false));
    EXPECT_TRUE(wants->isRequesting(*listed, true));

    wants->removeRequestedItem(*other);
    // Neither the earlier delivery nor removing an item with another image lowers the remaining
    // requests.
    EXPECT_EQ(wants->remainingRequests(), 1);
}

TEST_F(RequestBubbleTest, PictureModeEndsSilentlyOnADeliveryAndAudiblyAfterFortySeconds)
{
    auto cup = item(cupImage);
    // One item listed twice is enough for a bubble that wants two.
    auto delivered = bubble(2, {cup, cup});
    delivered->startPictureMode();
    EXPECT_EQ(delivered->currentFrame(), RequestBubble::kPictureFrame);
    EXPECT_TRUE(delivered->pictureSprite()->isVisible());
    EXPECT_FALSE(delivered->label()->isVisible());
    EXPECT_EQ(delivered->pictureSprite()->image(), cupImage);
    // One of two deliveries already ends picture mode, and without the sound.
    delivered->deliverItem(*cup);
    EXPECT_FALSE(delivered->pictureMode());
    EXPECT_EQ(delivered->currentFrame(), RequestBubble::kTextFrame);
    EXPECT_TRUE(delivered->label()->isVisible());
    EXPECT_FALSE(heard());

    auto timed = bubble(2, {cup, cup});
    timed->startPictureMode();
    // 39999 ms leave one millisecond, so the next update marks the exact end at 40000.
    timed->update(39999);
    EXPECT_TRUE(timed->pictureMode());
    EXPECT_FALSE(heard());
    timed->update(1);
    EXPECT_FALSE(timed->pictureMode());
    EXPECT_EQ(timed->pictureTimeLeft(), 0);
    EXPECT_EQ(timed->currentFrame(), RequestBubble::kTextFrame);
    EXPECT_TRUE(heard());
}

TEST_F(RequestBubbleTest, ThermometerModeAsksTheRoundForItsFrameAndEndsWithTheLastDelivery)
{
    auto cup = item(cupImage);
    auto hot = bubble(2, {cup, cup});
    // Switching off a mode that is not on changes nothing, and the round is not asked for a heat
    // frame.
    hot->handleMessage("setThermModeFalse", nullptr);
    EXPECT_FALSE(hot->thermometerMode());
    hot->handleMessage("setThermModeTrue", nullptr);
    EXPECT_TRUE(hot->thermometerMode());
    EXPECT_EQ(hot->thermometerTimeLeft(), RequestBubble::kModeTime);
    EXPECT_EQ(round->heated, (std::vector<RequestBubble*>{hot.get()}));

    // The fake round only notes the bubble and picks no frame, so the test sets one to see that it
    // is put back at the end.
    hot->setFrame(2); // the round's heat frame
    hot->deliverItem(*cup);
    EXPECT_TRUE(hot->thermometerMode());
    // Unlike picture mode, thermometer mode outlives the first delivery. With both modes on, the
    // last delivery ends them together.
    hot->startPictureMode();
    hot->deliverItem(*cup);
    EXPECT_FALSE(hot->thermometerMode());
    EXPECT_FALSE(hot->pictureMode());
    EXPECT_EQ(hot->currentFrame(), RequestBubble::kTextFrame);
    EXPECT_FALSE(heard()) << "ended by deliveries";

    // A fresh bubble with its delivery still open runs out of time instead, and that end can be
    // heard.
    auto timed = bubble(1, {cup});
    timed->handleMessage("setThermModeTrue", nullptr);
    timed->update(40000);
    EXPECT_FALSE(timed->thermometerMode());
    EXPECT_TRUE(heard());
}

TEST_F(RequestBubbleTest, TimersStandStillWhileTheRoundIsPaused)
{
    auto cup = item(cupImage);
    auto waiting = bubble(1, {cup});
    waiting->startPictureMode();
    waiting->handleMessage("setThermModeTrue", nullptr);
    waiting->setPosition(100, 200);
    waiting->startJiggle();
    round->paused = true;
    // 50000 ms is longer than either hint mode lasts, so a timer that ran on during the pause
    // would have ended.
    waiting->update(50000);
    EXPECT_EQ(waiting->pictureTimeLeft(), RequestBubble::kModeTime);
    EXPECT_EQ(waiting->thermometerTimeLeft(), RequestBubble::kModeTime);
    EXPECT_EQ(waiting->jiggleTimeLeft(), RequestBubble::kJiggleTime);
    round->paused = false;
    // The full 40000 ms are still needed after the pause, and they end both modes in a single
    // update.
    waiting->update(40000);
    EXPECT_FALSE(waiting->pictureMode());
    EXPECT_FALSE(waiting->thermometerMode());
}

TEST_F(RequestBubbleTest, TheJiggleTakesAtMostSevenOneUnitStepsAndEndsAtHome)
{
    auto cup = item(cupImage);
    auto shaken = bubble(1, {cup});
    // Repeating the run also shows that a bubble can be shaken again once it has come to rest.
    for (int run = 0; run < 20; ++run) {
        shaken->setPosition(100, 200);
        shaken->startJiggle();
        std::pair<float, float> last{100, 200};
        int moves = 0;
        // 49 updates of 10 ms stop at 490 ms, and the one after the loop reaches 500, when the
        // bubble must be home.
        for (int ms = 0; ms < 490; ms += 10) {
            shaken->update(10);
            const std::pair<float, float> now{shaken->x(), shaken->y()};
            EXPECT_LE(std::abs(now.first - 100) + std::abs(now.second - 200), 2.0f);
            EXPECT_TRUE(now.first == 100 || now.first == 99 || now.first == 101);
            EXPECT_TRUE(now.second == 200 || now.second == 199 || now.second == 201);
            // Only a change of position counts as a move. A step that lands on the same spot is
            // not seen, which is why the limit below is an upper bound.
            moves += now != last;
            last = now;
        }
        EXPECT_LE(moves, 7);
        shaken->update(10);
        EXPECT_EQ(shaken->position(), (Point_t<float>{100, 200}));
        EXPECT_EQ(shaken->jiggleTimeLeft(), 0);
    }
}

} // namespace
