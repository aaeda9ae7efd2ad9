#pragma once
#include "oldengine/sprite/BoundsSprite.h"
#include "oldengine/util/Vector.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace sprite {

// A sprite that owns an ordered list of child sprites (index 0 drawn first,
// the last on top). The children stand in the container's own space: the
// origin is its top-left corner before its rotation, scale and flip, which
// they take on when drawn, together with its alpha. It updates them every
// logic frame, fades itself in and out, and frees or reloads their pixels.
//
// Every change and walk of the list holds the list's monitor. A child
// removed with removeSprite leaves the list at the end of the next update,
// so a walk of the children never loses one under it.
class FancyContainer : public BoundsSprite {
public:
    class FancyContainerClass : public lang::ClassOf<FancyContainer> {
    public:
        FancyContainerClass() : ClassOf("FancyContainer") {}
    };

    explicit FancyContainer(int32_t w = 1, int32_t h = 1);
    ~FancyContainer() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "FancyContainer"; }
    void paint(window::Graphics* g) override;
    // The fade, the container's own tweens, then every child.
    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;
    // Gives every child the new red, green and blue.
    void setColorBalance(int32_t alpha, int32_t red, int32_t green, int32_t blue) override;
    using SpriteBase::setColorBalance;
    // Each visible child's capture, then the container's own.
    void drawTransition(window::Graphics* g) override;

    virtual void reloadImages();
    virtual void unloadImages();
    // Puts the sprite directly above the reference child, or at the bottom
    // when the reference is null or not a child. Neither this nor
    // bringToFront takes in the container itself or one that holds it: the
    // loop would send every walk down the children round without end. Nor
    // do they let containers nest more than maxNesting deep: every walk down
    // the children takes stack for each level, and a script can put one
    // dialog inside the next as often as it likes.
    virtual void insertSprite(SpriteBase* sprite, SpriteBase* reference);
    // Puts the sprite on top, adding it when it is not a child yet.
    virtual void bringToFront(SpriteBase* sprite);
    // Does bringToFront for each sprite in turn, in time linear in the
    // children rather than in their square: a loader hands over a whole
    // sub-manifest at once.
    void bringAllToFront(util::Vector& sprites);
    // Whether the sprite is this container or lies anywhere below it.
    bool holds(const SpriteBase* sprite);
    // Hides a child and takes it out of the list at the end of the next
    // update; a bringToFront or insert before then keeps it. A sprite that
    // is not a child is left alone. Always answers true.
    virtual bool removeSprite(SpriteBase* sprite);
    virtual void setChildrenPaused(bool flag);
    // Draws every visible child in list order (leaving out those the
    // canvas's picture hides); the caller holds the list.
    virtual void drawChildren(window::Graphics* g, util::Region* region);
    // Where paint puts the children's space when all it does is move it:
    // the space's origin in the space the container is drawn in. False when
    // it turns, scales or mirrors the children, or a transition draws the
    // container. The canvas's walk over hidden sprites follows containers
    // by it, so a kind that draws its children otherwise answers false.
    virtual bool childrenOrigin(int32_t& x, int32_t& y);

    // Fades in (step above 0, shown at once) or out (below 0, hidden at
    // alpha 0) by step alpha units a logic frame; 0 stops a fade.
    void fadeBy(int32_t step);
    void fadeIn();
    void fadeOut();
    bool isFadingOut() const { return fading && fadeStep < 0; }
    int32_t childCount() const { return children.count(); }

    static constexpr int32_t maxNesting = 256;

    // Alpha units a logic frame: a whole fade between 0 and 128 takes 7.
    int32_t fadeStep = 20;
    util::Vector children{10};
    util::Vector pendingRemovals{10};
    bool fading = false;

protected:
    enum class Place { onTop, above, below };
    // Takes the sprite out of the list and puts it back on top, or directly
    // above or below the reference child (at the bottom when that is not a
    // child); a pending removal of it is dropped. A caller that knows the
    // sprite is no child passes maybeChild false to skip both searches.
    void placeChild(SpriteBase* sprite, Place place, SpriteBase* reference, bool maybeChild = true);
    SpriteBase* childAtIndex(int32_t index) const { return static_cast<SpriteBase*>(children.get(index)); }

private:
    void stepFade();
    // The most containers on one line through this one, counting itself:
    // up through the containers that hold it, or down through its children.
    int32_t longestLine(bool upward, std::unordered_map<const FancyContainer*, int32_t>& known);

    // The containers whose list has this one; a container may sit in more
    // than one. Each holds a reference to this, so the pointers stay good
    // until it takes this out of its list or goes.
    std::vector<FancyContainer*> holders;
};

} // namespace sprite
