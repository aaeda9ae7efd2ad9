// The customer on templates made in memory: its label, the pictures'
// scale, finds and deliveries, the hint, the thermometer and the shake.
#include "games/larder4/Customer.h"
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/ShopItemSprite.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/window/Event.h"
#include "oldengine/window/ImageWin32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using larder4::Customer;
using larder4::ShopItemSprite;

namespace {

// Drives one Customer directly, with no shop around it, and reads its fields after each call. The
// fixture hands Customer its shared templates and makes the customer, then request() gives it
// pictures, a count and a name. From there a test reports finds and deliveries or asks for a hint.
// Nothing here steps frames: timed stages are reached by passing completion commands through
// complete() or by calling update() by hand.
window::ImageBase* solid(int32_t w, int32_t h)
{
    auto* image = new window::ImageWin32(w, h, 1, false);
    std::fill(image->getData(), image->getData() + w * h, 0xFFC04020u);
    image->hasAlpha = true;
    return image;
}

class CustomerTest : public ::testing::Test {
protected:
    // A bubble of ten 120 x 100 frames.
    void SetUp() override
    {
        // Both sprites are cut from this one strip, ten columns by one row, so 1200 / 10 gives
        // frames 120 wide. This method drops its own reference once both are made.
        window::ImageBase* strip = solid(1200, 100);
        bubble = new sprite::AnimateSprite(strip, 10, 1);
        binoculars = new sprite::AnimateSprite(strip, 10, 1);
        strip->release();
        label = new sprite::NewFontSprite;
        Customer::setTemplates(bubble, label, binoculars);
        customer = new Customer(0);
    }
    void TearDown() override
    {
        customer->release();
        for (ShopItemSprite* item : items)
            item->release();
        // The templates are static and outlive the fixture. Clearing them before the releases
        // below keeps the next test from meeting pointers to sprites of this one.
        Customer::setTemplates(nullptr, nullptr, nullptr);
        bubble->release();
        binoculars->release();
        label->release();
        canvas->release();
    }

    // A scene item of its own picture.
    ShopItemSprite* item(int32_t w, int32_t h, window::ImageBase* shared = nullptr)
    {
        auto* s = new ShopItemSprite;
        window::ImageBase* picture = shared ? shared : solid(w, h);
        s->setImage(picture);
        if (!shared)
            picture->release();
        // The list holds the reference from new, which TearDown gives up after the customer's
        // release.
        items.push_back(s);
        return s;
    }

    void request(const std::vector<ShopItemSprite*>& pictures, int32_t count, const char* name)
    {
        util::Vector list(10);
        std::vector<int32_t> numbers;
        for (ShopItemSprite* p : pictures) {
            list.addElement(p);
            // The size is read before the push, so the pictures are numbered 0, 1, 2 in list
            // order.
            numbers.push_back(int32_t(numbers.size()));
        }
        customer->setRequest(list, numbers, count, name);
        customer->showRequest();
    }

    std::string labelText() { return customer->itemLabel->getText().c_str(); }

    // Counts the "thermdone" notices still waiting on the canvas. The cast is unchecked, so every
    // entry of scheduled has to be a FrameNotify.
    int32_t thermdoneCount()
    {
        int32_t n = 0;
        for (int32_t i = 0; i < canvas->scheduled.count(); ++i)
            if (static_cast<sprite::GameCanvas3::FrameNotify*>(canvas->scheduled.get(i))->command.equals("thermdone"))
                ++n;
        return n;
    }

    // Hands the customer a completion as if the sender had just finished, which spares a test the
    // wait. The local reference to the command goes before receive() runs, so the event has to
    // keep the text alive itself.
    void complete(sprite::SpriteBase* sender, const char* text)
    {
        auto* command = new lang::String(text);
        window::Event e(sender, 7, command);
        command->release();
        customer->receive(&e);
    }

    // Made with the fixture object, before SetUp, and released last. The customer is never handed
    // it, yet its notices are found in this canvas's scheduled list.
    larder4::Larder4Canvas* canvas = new larder4::Larder4Canvas;
    sprite::AnimateSprite* bubble = nullptr;
    sprite::AnimateSprite* binoculars = nullptr;
    sprite::NewFontSprite* label = nullptr;
    Customer* customer = nullptr;
    std::vector<ShopItemSprite*> items;
};

// A count of 1 shows the singular alone, a higher count shows the number and the plural. The
// plural is the part after "!", or the name with an "s" when there is none: "plum" with 2 gives "2
// plums". The part from "@" on is never shown. Each case replaces the request before it on the
// same customer.
TEST_F(CustomerTest, TheLabelNamesTheItemsStillOwed)
{
    struct Case {
        const char* name;
        int32_t count;
        const char* shown;
    };
    const Case cases[] = {
        {"cherry!cherries@2", 1, "cherry"},
        {"cherry!cherries@2", 3, "3 cherries"},
        {"plum", 2, "2 plums"},
        {"pear@4", 1, "pear"},
        {"pear@4", 2, "2 pears"},
    };
    for (const Case& c : cases) {
        request({item(10, 10)}, c.count, c.name);
        EXPECT_EQ(labelText(), c.shown) << c.name << " x" << c.count;
    }
}

// The 300 x 100 picture is scaled to 100 wide, a factor of 1/3, although the bubble's frame is 120
// wide. The 50 x 40 one already fits and stays at 1.0.
TEST_F(CustomerTest, PicturesFitTheBubbleAndAreNeverEnlarged)
{
    struct Case {
        int32_t w, h;
        double scale;
    };
    for (const Case& c : {Case{300, 100, 100.0 / 300.0}, Case{50, 40, 1.0}}) {
        request({item(c.w, c.h)}, 1, "box");
        auto* picture = static_cast<sprite::SpriteBase*>(customer->itemPictures.get(0));
        EXPECT_DOUBLE_EQ(picture->scaleX, c.scale) << c.w << "x" << c.h;
        // A picture may wait either hidden or at alpha 0; both count as unseen until a hint.
        EXPECT_FALSE(picture->isVisible() && picture->alphaBalance() > 0);
    }
}

TEST_F(CustomerTest, OneFindTakesOnePictureOfCopiesSharingAnImage)
{
    window::ImageBase* egg = solid(20, 20);
    std::vector<ShopItemSprite*> copies;
    for (int32_t i = 0; i < 5; ++i)
        copies.push_back(item(0, 0, egg));
    egg->release();
    request(copies, 2, "egg");
    // All five pictures show the same image, so removing by image alone would empty the list. One
    // find takes toFind from 2 to 1 and the pictures from 5 to 4.
    customer->itemFound(copies[0]);
    EXPECT_EQ(customer->toFind, 1);
    EXPECT_EQ(customer->itemPictures.count(), 4);
    customer->itemFound(copies[1]);
    EXPECT_EQ(customer->toFind, 0);
    // Three pictures are still left at this point, but nothing more is owed, so a further copy is
    // refused.
    EXPECT_FALSE(customer->wantsItem(copies[2]));
}

TEST_F(CustomerTest, TheLastDeliveryKeepsTheLabelAndStopsTheThermometerQuietly)
{
    ShopItemSprite* cherry = item(10, 10);
    request({cherry, item(10, 10)}, 2, "cherry!cherries");
    customer->startThermometer();
    EXPECT_EQ(thermdoneCount(), 1);
    customer->itemFound(cherry);
    // The first of two deliveries: one cherry is still owed, so the label turns singular and the
    // thermometer runs on.
    customer->itemDelivered();
    EXPECT_EQ(labelText(), "cherry");
    EXPECT_TRUE(customer->thermometerOn);
    // The last delivery leaves the label as it is (here hidden by a hint).
    customer->showHint();
    // Only one find was reported but this is the second delivery, so the thermometer stops by
    // deliveries, not finds. Its waiting notice is withdrawn as well, taking the count from 1 to
    // 0.
    customer->itemDelivered();
    EXPECT_FALSE(customer->itemLabel->isVisible());
    EXPECT_TRUE(customer->hintHeld);
    EXPECT_FALSE(customer->thermometerOn);
    EXPECT_EQ(thermdoneCount(), 0);
    // A late "thermdone" only rests the bubble.
    customer->setBubbleFrame(6);
    customer->handleAction(canvas, "thermdone");
    EXPECT_EQ(customer->thoughtBubble->currentFrame, Customer::kRestingFrame);
}

TEST_F(CustomerTest, AFindDuringAHintEndsTheHintWithoutItsEnd)
{
    ShopItemSprite* cup = item(10, 10);
    ShopItemSprite* mug = item(12, 12);
    request({cup, mug}, 2, "cup");
    customer->showHint();
    EXPECT_TRUE(customer->hintHeld);
    EXPECT_EQ(customer->thoughtBubble->currentFrame, Customer::kHintFrame);
    // This is the cup's picture. The find below is the mug's, so the pointer stays good and shows
    // that a find also ends the hint on the pictures that remain.
    auto* hinted = static_cast<sprite::SpriteBase*>(customer->itemPictures.get(0));
    ASSERT_NE(hinted->completionCommand, nullptr);
    EXPECT_STREQ(hinted->completionCommand->c_str(), "holdhint");
    customer->itemFound(mug);
    EXPECT_FALSE(customer->hintHeld);
    EXPECT_FALSE(hinted->isVisible());
    // With the command cleared, no late "holdhint" can start the hold again after the find.
    EXPECT_EQ(hinted->completionCommand, nullptr);
}

// Plays the three completions in their order. "holdhint" starts a stretch of 1000 frames that ends
// in "hintdone"; that one rests the bubble and brings the label back. The picture itself is hidden
// only by "showfalse".
TEST_F(CustomerTest, TheHintHoldsThenFadesAndRestsTheBubble)
{
    request({item(10, 10)}, 1, "cup");
    customer->showHint();
    auto* hinted = static_cast<sprite::SpriteBase*>(customer->itemPictures.get(0));
    complete(hinted, "holdhint");
    EXPECT_STREQ(hinted->completionCommand->c_str(), "hintdone");
    EXPECT_EQ(hinted->moveFrames, 1000);
    complete(hinted, "hintdone");
    EXPECT_FALSE(customer->hintHeld);
    EXPECT_EQ(customer->thoughtBubble->currentFrame, Customer::kRestingFrame);
    EXPECT_TRUE(customer->itemLabel->isVisible());
    complete(hinted, "showfalse");
    EXPECT_FALSE(hinted->isVisible());
}

TEST_F(CustomerTest, AShakeLastsTwentyUpdatesAndEndsAtHome)
{
    request({item(10, 10), item(11, 11)}, 2, "cup");
    customer->setPosition(163, 528);
    // A delivery starts the shake. Two items are owed, so this is not the last one.
    customer->itemDelivered();
    util::RectangleNM rect;
    // Nineteen updates, 0 to 18, keep the shake going, each at most one pixel from home along one
    // axis. The twentieth, below, ends it exactly at 163, 528.
    for (int32_t i = 0; i < Customer::kShakeFrames - 1; ++i) {
        customer->update(i, rect, nullptr);
        EXPECT_TRUE(customer->shaking);
        EXPECT_LE(std::abs(customer->x() - 163) + std::abs(customer->y() - 528), 1);
    }
    customer->update(19, rect, nullptr);
    EXPECT_FALSE(customer->shaking);
    EXPECT_EQ(customer->x(), 163);
    EXPECT_EQ(customer->y(), 528);
}

} // namespace
