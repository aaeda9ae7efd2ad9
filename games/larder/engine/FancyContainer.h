#pragma once
#include "games/larder/engine/Sprite.h"
#include "oldengine/lang/Class.h"
#include "oldengine/util/Vector.h"

namespace larder {

// Groups sprites into one: the children (positions relative to its corner)
// are drawn inside its rectangle in order, the last on top, and the whole
// group can fade in and out through an off-screen buffer.
class FancyContainer : public Sprite {
public:
    // The record the data loader makes the class by.
    class FancyContainerClass : public lang::ClassOf<FancyContainer> {
    public:
        FancyContainerClass() : ClassOf("FancyContainer") {}
    };

    FancyContainer();
    ~FancyContainer() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "FancyContainer"; }

    bool init(ImageArray& images, lang::IntArray& numbers) override;
    void paint(Graphics* g) override;
    // Itself, then its children in its space, cut to its box.
    void reportDrawn(platform::FrameReport& report, const ReportPlace& place) override;
    bool update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region) override;
    // Applied to every child, not to the container.
    void setColorBalance(int32_t alpha, int32_t red, int32_t green, int32_t blue) override;

    virtual void setNameTable(lang::Object*) {}
    virtual void reloadImages();
    virtual void unloadImages();
    virtual bool insertSprite(lang::Object* sprite, lang::Object* after);
    virtual bool addSprite(lang::Object* sprite);
    // Does addSprite for each element in turn, in time linear in the
    // children rather than in their square: the loader hands over a whole
    // sub-manifest at once.
    void addSprites(util::Vector& sprites);
    // Hides the child at once; it leaves the children at the end of the
    // next update.
    virtual bool removeSprite(lang::Object* sprite);
    virtual void setChildrenPaused(bool on);
    virtual void drawChildren(Graphics* g, const util::Region& area);

    void insertSpriteBefore(lang::Object* sprite, lang::Object* before);
    void markChildDirty(const util::RectangleNM& rect);
    void resetRegion();
    void fadeIn();
    void fadeOut();
    bool isFading() const { return fadingIn || fadingOut; }
    // The child with a reference for the caller, or null.
    Sprite* childAt(int32_t index);
    int32_t childCount() const { return children.count(); }

    int32_t fadeStep = 20;

protected:
    util::Vector children;
    util::Vector removals;
    bool fadingIn = false;
    bool fadingOut = false;
    util::Region region;

private:
    // Puts the sprite on top; maybeChild false, from a caller that knows it
    // is no child, skips the searches of the children and removals.
    void putOnTop(Sprite* sprite, bool maybeChild);
    void paintFading(Graphics* g);
    Image* m_buffer = nullptr;
    friend class DialogSprite;
};

} // namespace larder
