// Where the two games' customers differ, each following its table: the
// label's separators, the face or the binoculars, how pictures sit in the
// bubble, what a find does to the other pictures and how a hint ends.
#include "games/larder_shared/Completion.h"
#include "games/larder_shared/Customer.h"
#include "games/larder_shared/SharedGame.h"
#include "games/larder_shared/ShopItemSprite.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/window/Event.h"
#include "oldengine/window/ImageWin32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using larder_shared::Customer;
using larder_shared::CustomerTable;
using larder_shared::ShopItemSprite;

namespace {

// Drives customers built from the two games' tables and compares the resulting sprites, labels,
// sounds and owner calls. A fixture first installs a template bubble, label and face strip plus a
// recording canvas as shared static state, since customers are built on those templates. Tests
// then make a customer, usually give it a request of scene items, and call it directly or hand it
// completion texts, so no animation has to run. Customers and items collected along the way are
// released before the templates and canvas they were used with.
const CustomerTable& kLarder4 = larder_shared::kLarder4Shop.customer;
const CustomerTable& kLarder2 = larder_shared::kLarder2Shop.customer;

// The caller owns the returned image and must release it once a sprite has taken it.
window::ImageBase* solid(int32_t w, int32_t h)
{
    auto* image = new window::ImageWin32(w, h, 1, false);
    std::fill(image->getData(), image->getData() + w * h, 0xFFC04020u);
    image->hasAlpha = true;
    return image;
}

// Notes the sounds it is asked to play.
class SoundCanvas : public sprite::GameCanvas3 {
public:
    // Records the index without calling the base class, so a test can compare the exact sounds and
    // their order.
    void playSound(int32_t index) override { played.push_back(index); }
    std::vector<int32_t> played;
};

// Counts the hint endings reported to the owner. One listener serves all customers of a test, so
// the count must be reset between cases.
class HintListener : public larder_shared::CustomerOwner {
public:
    void customerHintEnded() override { ++ended; }
    int32_t ended = 0;
};

class CustomerTableTest : public ::testing::Test {
protected:
    // A bubble of ten 150 x 60 frames showing frame 2, eight 40 x 40
    // faces.
    void SetUp() override
    {
        window::ImageBase* strip = solid(1500, 60);
        // Ten columns and one row split the 1500-pixel strip into frames 150 wide.
        bubble = new sprite::AnimateSprite(strip, 10, 1);
        strip->release();
        // Customers of Larder2 are expected to keep this frame from the template, while Larder4's
        // are expected to show kRestingFrame.
        bubble->setFrame(2);
        window::ImageBase* faceStrip = solid(320, 40);
        faces = new sprite::AnimateSprite(faceStrip, 8, 1);
        faceStrip->release();
        label = new sprite::NewFontSprite;
        Customer::setTemplates(bubble, label, faces);
        larder_shared::SharedGame::setCanvas(canvas);
    }
    // Customers go first, then the items they were given. The static canvas and templates are
    // cleared before their objects are released, so no static pointer outlives its object.
    void TearDown() override
    {
        for (Customer* c : customers)
            c->release();
        for (ShopItemSprite* s : items)
            s->release();
        larder_shared::SharedGame::setCanvas(nullptr);
        Customer::setTemplates(nullptr, nullptr, nullptr);
        bubble->release();
        faces->release();
        label->release();
        canvas->release();
    }

    // The fixture keeps the customer for release in TearDown, so tests must not release it
    // themselves.
    Customer* make(const CustomerTable& table, int32_t look = 0)
    {
        customers.push_back(new Customer(look, &table));
        customers.back()->owner = &listener;
        return customers.back();
    }

    // A scene item w x h at (500, 400); copies share the image given.
    ShopItemSprite* item(int32_t w, int32_t h, window::ImageBase* shared = nullptr)
    {
        auto* s = new ShopItemSprite;
        window::ImageBase* picture = shared ? shared : solid(w, h);
        s->setImage(picture);
        // Only an image created here is released here; a shared one still belongs to the caller,
        // and w and h are then ignored.
        if (!shared)
            picture->release();
        s->setPosition(500, 400);
        s->setLabel("item_7");
        items.push_back(s);
        return s;
    }

    // Gives the customer its pictures and shows the request. The count is independent of the
    // number of pictures, so a label for three can be tested with a single item.
    static void request(Customer* c, const std::vector<ShopItemSprite*>& pictures, int32_t count, const char* name)
    {
        util::Vector list(10);
        std::vector<int32_t> numbers;
        for (ShopItemSprite* p : pictures) {
            list.addElement(p);
            // The size is read before the push, so the pictures are numbered 0, 1, 2 in list
            // order.
            numbers.push_back(int32_t(numbers.size()));
        }
        c->setRequest(list, numbers, count, name);
        c->showRequest();
    }

    // The cast is unchecked, so i must be the index of a picture the customer holds.
    static sprite::SpriteBase* picture(Customer* c, int32_t i)
    {
        return static_cast<sprite::SpriteBase*>(c->itemPictures.get(i));
    }

    // Hands the customer a completion text as if it came from the sender, letting a test step
    // through a hint without playing it.
    static void complete(Customer* c, sprite::SpriteBase* sender, const char* text)
    {
        auto* command = new lang::String(text);
        window::Event e(sender, 7, command);
        // The event is still read after this release, so it has to hold its own reference to the
        // text.
        command->release();
        c->receive(&e);
    }

    SoundCanvas* canvas = new SoundCanvas;
    HintListener listener;
    sprite::AnimateSprite* bubble = nullptr;
    sprite::AnimateSprite* faces = nullptr;
    sprite::NewFontSprite* label = nullptr;
    std::vector<Customer*> customers;
    std::vector<ShopItemSprite*> items;
};

// One item shows the bare singular, more show the count and the plural. "pear:4" names no plural,
// so an s is added: "2 pears". Larder4 separates with ! and @ instead, so "cherry*cherries:2" has
// no separator for it and appears whole.
TEST_F(CustomerTableTest, LabelsFollowTheGamesSeparators)
{
    struct Case {
        const CustomerTable* table;
        const char* name;
        int32_t count;
        const char* shown;
    };
    const Case cases[] = {
        {&kLarder2, "cherry*cherries:2", 1, "cherry"},
        {&kLarder2, "cherry*cherries:2", 3, "3 cherries"},
        {&kLarder2, "pear:4", 2, "2 pears"},
        {&kLarder4, "cherry!cherries@2", 3, "3 cherries"},
        {&kLarder4, "cherry*cherries:2", 1, "cherry*cherries:2"},
    };
    for (const Case& k : cases) {
        Customer* c = make(*k.table);
        request(c, {item(10, 10)}, k.count, k.name);
        EXPECT_STREQ(c->itemLabel->getText().c_str(), k.shown) << k.name << " x" << k.count;
    }
}

TEST_F(CustomerTableTest, LarderTwosFaceShowsTheLookBesideTheBubbleItsOwnFrame)
{
    struct Case {
        int32_t look;
        int32_t frame;
    };
    // The eight faces are frames 0 to 7, so look 3 keeps its number while look 9 is held to the
    // last frame, 7.
    for (const Case& k : {Case{3, 3}, Case{9, 7}}) {
        Customer* c = make(kLarder2, k.look);
        EXPECT_EQ(c->face->currentFrame, k.frame) << k.look;
        EXPECT_EQ(c->face->x(), c->thoughtBubble->x() + 90);
        EXPECT_EQ(c->face->y(), c->thoughtBubble->y() + 27);
        EXPECT_EQ(c->thoughtBubble->currentFrame, 2);
    }
    EXPECT_EQ(Customer::faceCount(), 8);

    Customer* four = make(kLarder4, 5);
    // Look 5 was asked for, yet Larder4's table leaves this sprite on frame 0.
    EXPECT_EQ(four->face->currentFrame, 0);
    EXPECT_EQ(four->face->x(), four->thoughtBubble->x() + 103);
    EXPECT_EQ(four->thoughtBubble->currentFrame, Customer::kRestingFrame);
}

// The middle of a 150 x 60 bubble frame is 75, 30, so the 40 x 20 picture must sit at 55, 20.
TEST_F(CustomerTableTest, LarderTwosPicturesAreCentredOnTheBubbleByTheirSize)
{
    Customer* c = make(kLarder2);
    request(c, {item(40, 20)}, 1, "box");
    sprite::SpriteBase* p = picture(c, 0);
    EXPECT_EQ(p->x() + p->width() / 2, 75);
    EXPECT_EQ(p->y() + p->height() / 2, 30);
}

TEST_F(CustomerTableTest, AFindHidesTheOtherPicturesAndOnlyLarderFourDropsTheirActions)
{
    for (const CustomerTable* table : {&kLarder2, &kLarder4}) {
        Customer* c = make(*table);
        window::ImageBase* shared = solid(10, 10);
        ShopItemSprite* first = item(10, 10, shared);
        ShopItemSprite* second = item(10, 10, shared);
        ShopItemSprite* other = item(12, 12);
        // The two items using the image keep it alive from here on.
        shared->release();
        request(c, {first, second, other}, 3, "egg");
        sprite::SpriteBase* shown = picture(c, 2);
        // Made visible and given a pending action first, so that the checks below can only pass
        // through what itemFound does.
        shown->setVisible(true);
        larder_shared::setCompletion(shown, c, "showfalse");
        c->itemFound(first);
        EXPECT_EQ(c->toFind, 2);
        EXPECT_FALSE(shown->isVisible());
        EXPECT_EQ(shown->completionCommand != nullptr, table == &kLarder2);
    }
}

TEST_F(CustomerTableTest, AHintEndsWithTheGamesSoundAndOnlyLarderFourTellsTheShop)
{
    struct Case {
        const CustomerTable* table;
        int32_t sound;
        int32_t told;
    };
    for (const Case& k : {Case{&kLarder2, 57, 0}, Case{&kLarder4, 60, 1}}) {
        // The canvas and listener are shared by both cases, so the first case's sound and count
        // must not carry over.
        canvas->played.clear();
        listener.ended = 0;
        Customer* c = make(*k.table);
        request(c, {item(10, 10)}, 1, "egg");
        c->showHint();
        sprite::SpriteBase* p = picture(c, 0);
        EXPECT_FALSE(c->itemLabel->isVisible());
        // The hint ends in two steps, holdhint and then hintdone. Comparing the whole list
        // afterwards proves that exactly one sound was played since the clear.
        complete(c, p, "holdhint");
        complete(c, p, "hintdone");
        EXPECT_EQ(canvas->played, std::vector<int32_t>{k.sound});
        EXPECT_EQ(listener.ended, k.told);
        EXPECT_TRUE(c->itemLabel->isVisible());
        EXPECT_EQ(c->thoughtBubble->currentFrame, k.table == &kLarder2 ? 2 : Customer::kRestingFrame);
    }
}

// Of two pears, the first delivery leaves one, so the label becomes the singular "pear". The
// second brings the remaining count to 0, and the label must stay "pear" rather than be emptied,
// with the bubble still on its template frame.
TEST_F(CustomerTableTest, LarderTwosLastDeliveryLeavesTheLabel)
{
    Customer* c = make(kLarder2);
    request(c, {item(10, 10), item(12, 12)}, 2, "pear:4");
    c->itemDelivered();
    EXPECT_STREQ(c->itemLabel->getText().c_str(), "pear");
    c->itemDelivered();
    EXPECT_EQ(c->getToDeliver(), 0);
    EXPECT_STREQ(c->itemLabel->getText().c_str(), "pear");
    EXPECT_TRUE(c->shaking);
    EXPECT_EQ(c->thoughtBubble->currentFrame, 2);
}

} // namespace
