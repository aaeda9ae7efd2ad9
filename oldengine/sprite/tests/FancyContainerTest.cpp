#include "oldengine/sprite/FancyContainer.h"
#include "oldengine/sprite/tests/SpriteFixtures.h"
#include "oldengine/sprite/DialogSprite.h"
#include "testing/SoftwareScreenGraphics.h"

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

// The loader's quick way for a whole list: children, repeats within the
// list, a pending removal and the container itself come out as they would
// one by one.
TEST_F(ContainerOfThree, BringingAListToFrontActsAsOneByOne)
{
    auto* d = new FixedSprite(40, 40, 4, 4);
    container.removeSprite(b);
    util::Vector list;
    for (SpriteBase* sprite : {static_cast<SpriteBase*>(d), static_cast<SpriteBase*>(a), static_cast<SpriteBase*>(d),
                               static_cast<SpriteBase*>(b), static_cast<SpriteBase*>(&container)})
        list.addElement(sprite);
    container.bringAllToFront(list);
    step(container, 1);
    EXPECT_EQ(order(), (std::vector<SpriteBase*>{c, a, d, b}));
    list.removeAllElements();
    EXPECT_EQ(d->getReferenceCount(), 2); // ours and the container's
    d->release();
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

// A script can put each dialog of the manifest inside the next, as many as
// there are; the chain stops at the deepest nesting allowed, so the walks
// down it (hit tests, updates, drawing) keep to the stack.
TEST(FancyContainer, DeepChainOfDialogsStopsAtTheLimit)
{
    std::vector<sprite::DialogSprite*> chain;
    for (int i = 0; i < 100000; ++i)
        chain.push_back(new sprite::DialogSprite);
    for (size_t i = 1; i < chain.size(); ++i)
        chain[i - 1]->bringToFront(chain[i]);
    chain.back()->bringToFront(chain.front());
    int32_t depth = 0;
    for (FancyContainer* level = chain.front(); level; ++depth)
        level = level->childCount() ? static_cast<FancyContainer*>(level->children.get(0)) : nullptr;
    EXPECT_EQ(depth, FancyContainer::maxNesting);
    step(*chain.front(), 1);
    testing_support::SoftwareScreenGraphics screen(8, 8);
    chain.front()->draw(&screen);
    for (auto* dialog : chain)
        dialog->release();
}

// Two lines of containers joined end to end: the join is refused when the
// whole would nest deeper than the limit. The level of the container taken
// in is its deepest one, when another container holds it too, and a
// container taken out of its list no longer counts.
TEST(FancyContainer, NestingLimitCountsBothSidesOfAPlacement)
{
    auto line = [](int32_t length) {
        std::vector<FancyContainer*> list{new FancyContainer};
        while (int32_t(list.size()) < length) {
            list.push_back(new FancyContainer);
            list[list.size() - 2]->bringToFront(list.back());
        }
        return list;
    };
    auto releaseAll = [](const std::vector<FancyContainer*>& list) {
        for (auto* container : list)
            container->release();
    };
    const int32_t limit = FancyContainer::maxNesting;
    const struct {
        int32_t above, below;
        bool taken;
    } cases[] = {{limit - 1, 1, true}, {limit, 1, false}, {1, limit - 1, true}, {1, limit, false},
                 {limit / 2, limit / 2, true}, {limit / 2, limit / 2 + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.above << " above, " << c.below << " below");
        const auto upper = line(c.above), lower = line(c.below);
        upper.back()->bringToFront(lower.front());
        EXPECT_EQ(upper.back()->childCount(), c.taken ? 1 : 0);
        releaseAll(upper);
        releaseAll(lower);
    }

    // A container both at the top and at the bottom of a deep line.
    const auto deep = line(limit - 1);
    auto* shared = new FancyContainer;
    auto* other = new FancyContainer;
    other->bringToFront(shared);
    deep.back()->bringToFront(shared);
    auto* extra = new FancyContainer;
    shared->bringToFront(extra);
    EXPECT_EQ(shared->childCount(), 0);
    deep.back()->removeSprite(shared);
    step(*deep.back(), 1);
    shared->bringToFront(extra);
    EXPECT_EQ(shared->childCount(), 1);
    for (auto* container : {shared, other, extra})
        container->release();
    releaseAll(deep);
}

} // namespace
