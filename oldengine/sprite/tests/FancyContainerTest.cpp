#include "oldengine/sprite/FancyContainer.h"
#include "oldengine/sprite/tests/SpriteFixtures.h"

#include <gtest/gtest.h>

using sprite::FancyContainer;
using sprite::SpriteBase;
using sprite_test::FixedSprite;
using sprite_test::step;

namespace {

class ContainerOfThree : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (FixedSprite* child : {a, b, c})
            container.bringToFront(child);
    }
    void TearDown() override
    {
        for (FixedSprite* child : {a, b, c})
            child->release();
    }

    std::vector<SpriteBase*> order()
    {
        std::vector<SpriteBase*> list;
        for (int32_t i = 0; i < container.childCount(); ++i)
            list.push_back(static_cast<SpriteBase*>(container.children.get(i)));
        return list;
    }

    FancyContainer container{200, 100};
    FixedSprite* a = new FixedSprite(10, 10, 4, 4);
    FixedSprite* b = new FixedSprite(20, 20, 4, 4);
    FixedSprite* c = new FixedSprite(30, 30, 4, 4);
};

TEST_F(ContainerOfThree, PlacesChildren)
{
    EXPECT_EQ(order(), (std::vector<SpriteBase*>{a, b, c}));
    container.bringToFront(a);
    EXPECT_EQ(order(), (std::vector<SpriteBase*>{b, c, a}));
    container.insertSprite(a, b);
    EXPECT_EQ(order(), (std::vector<SpriteBase*>{b, a, c}));
    auto* stranger = new FixedSprite(0, 0, 1, 1);
    container.insertSprite(c, stranger); // a reference that is no child: the bottom
    EXPECT_EQ(order(), (std::vector<SpriteBase*>{c, b, a}));
    container.insertSprite(stranger, nullptr);
    EXPECT_EQ(order(), (std::vector<SpriteBase*>{stranger, c, b, a}));
    EXPECT_EQ(stranger->getReferenceCount(), 2);
    stranger->release();
}

// A script may hand a container any sprite, itself included: one that is
// the container or holds it stays out, however deep, and the walks down the
// children still end.
TEST_F(ContainerOfThree, NoContainerIsPutInsideItself)
{
    auto* middle = new FancyContainer(50, 50);
    auto* inner = new FancyContainer(20, 20);
    container.bringToFront(middle);
    middle->bringToFront(inner);
    FancyContainer* outer = &container;
    const std::pair<FancyContainer*, FancyContainer*> loops[] = {
        {outer, outer}, {middle, middle}, {inner, inner}, {middle, outer}, {inner, outer}, {inner, middle}};
    for (auto [target, sprite] : loops) {
        const int32_t before = target->childCount();
        target->bringToFront(sprite);
        target->insertSprite(sprite, nullptr);
        EXPECT_EQ(target->childCount(), before);
    }
    EXPECT_EQ(order(), (std::vector<SpriteBase*>{a, b, c, middle}));
    step(container, 1);
    inner->release();
    middle->release();
}

TEST_F(ContainerOfThree, RemovalWaitsForTheNextUpdate)
{
    EXPECT_TRUE(container.removeSprite(b));
    EXPECT_FALSE(b->visible);
    EXPECT_EQ(container.childCount(), 3);
    step(container, 1);
    EXPECT_EQ(order(), (std::vector<SpriteBase*>{a, c}));
    EXPECT_EQ(b->getReferenceCount(), 1);
    // A sprite that is no child any more is left alone.
    EXPECT_TRUE(container.removeSprite(b));
    step(container, 2);
    EXPECT_EQ(order(), (std::vector<SpriteBase*>{a, c}));
    EXPECT_EQ(b->getReferenceCount(), 1);
}

TEST_F(ContainerOfThree, BringingToFrontCancelsAPendingRemoval)
{
    container.removeSprite(a);
    container.bringToFront(a);
    step(container, 1);
    EXPECT_EQ(order(), (std::vector<SpriteBase*>{b, c, a}));
    EXPECT_EQ(container.pendingRemovals.count(), 0);
}

TEST_F(ContainerOfThree, ChildRemovedByItsOwnCompletionLeavesAfterTheWalk)
{
    struct Remover : sprite_test::RecordingReceiver {
        FancyContainer* container = nullptr;
    } remover;
    remover.container = &container;
    remover.onReceive = [&](window::Event* event) { container.removeSprite(static_cast<SpriteBase*>(event->target)); };
    auto* done = new lang::String("done");
    a->setCompletionAction(&remover, done);
    b->setCompletionAction(&remover, done);
    done->release();
    a->setDestination(50, 10, 1);
    b->setDestination(50, 20, 1);
    c->setDestination(50, 30, 1);
    step(container, 1);
    EXPECT_EQ(order(), (std::vector<SpriteBase*>{c}));
    EXPECT_EQ(c->x(), 50); // the walk reached the child after the removed ones
    EXPECT_EQ(remover.commands.size(), 2u);
}

TEST_F(ContainerOfThree, ChildrenRunTheirTweensAndReportChanges)
{
    EXPECT_TRUE(step(container, 1)); // the children were added
    EXPECT_FALSE(step(container, 2));
    b->setDestination(40, 20, 2);
    EXPECT_TRUE(step(container, 3));
    EXPECT_EQ(b->x(), 30);
    container.setVisible(false);
    step(container, 4);
    EXPECT_EQ(b->x(), 40); // hidden containers still run their children
    container.setChildrenPaused(true);
    c->setDestination(0, 0, 1);
    step(container, 5);
    EXPECT_EQ(c->x(), 30);
}

TEST(FancyContainer, FadeOutTakesSevenFramesAndEndsHiddenAtFullAlpha)
{
    FancyContainer container(10, 10);
    container.fadeOut();
    EXPECT_TRUE(container.isFadingOut());
    std::vector<int32_t> alphas;
    for (int32_t frame = 1; container.fading; ++frame) {
        step(container, frame);
        alphas.push_back(container.alphaBalance());
    }
    EXPECT_EQ(alphas, (std::vector<int32_t>{108, 88, 68, 48, 28, 8, 128}));
    EXPECT_FALSE(container.visible);
}

TEST(FancyContainer, FadeInShowsAtOnceAndStopsAtFullAlpha)
{
    FancyContainer container(10, 10);
    container.setVisible(false);
    container.fadeIn();
    EXPECT_TRUE(container.visible);
    EXPECT_EQ(container.alphaBalance(), 0);
    int32_t frames = 0;
    for (int32_t frame = 1; container.fading; ++frame, ++frames)
        step(container, frame);
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(container.alphaBalance(), 128);
}

TEST(FancyContainer, StoppingAFadeKeepsItsSpeed)
{
    FancyContainer container(10, 10);
    container.fadeOut();
    step(container, 1);
    container.fadeBy(0);
    EXPECT_FALSE(container.fading);
    step(container, 2);
    EXPECT_EQ(container.alphaBalance(), 108);
    container.fadeIn(); // would not move at speed 0
    step(container, 3);
    EXPECT_EQ(container.alphaBalance(), 128);
}

TEST_F(ContainerOfThree, ColourBalanceReachesTheChildren)
{
    container.setColorBalance(128, 200, 100, 50);
    for (FixedSprite* child : {a, b, c})
        EXPECT_EQ(child->colorBalance.argb, 0x80C86432u);
    container.setColorDestination(window::ColorWin32(128, 128, 128, 128), 2, false);
    step(container, 1);
    step(container, 2);
    EXPECT_EQ(b->colorBalance.argb, 0x80808080u);
}

} // namespace
