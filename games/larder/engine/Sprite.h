#pragma once
#include "games/larder/engine/SpriteBase.h"
#include "oldengine/lang/Class.h"

namespace larder {

class FancyHelper;

// A still image placed by its top-left corner, with an optional clip and
// excluded rectangle and an optional colour balance. Every change that
// moves, resizes, shows, hides or re-images it adds its old and its new
// screen area to its dirty rectangle, which the canvas collects in update.
class Sprite : public SpriteBase {
public:
    // The record the data loader makes the class by.
    class SpriteClass : public lang::ClassOf<Sprite> {
    public:
        SpriteClass() : ClassOf("Sprite") {}
    };

    Sprite() = default;
    ~Sprite() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Sprite"; }

    bool init(ImageArray& images, lang::IntArray& numbers) override;
    void paint(Graphics* g) override;
    void drawOutline(Graphics* g, uint32_t colour) override;
    bool update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region) override;
    void setPosition(int32_t px, int32_t py) override;
    void setPositionQuiet(int32_t px, int32_t py) override;
    void movePosition(int32_t dx, int32_t dy) override;
    void setVisible(bool visible) override;
    bool hittest(int32_t px, int32_t py) override { return bounds.contains(px, py); }
    util::RectangleNM& getBounds() override;
    bool isVisible() override { return visible; }
    bool isShowing() override { return showing; }

    virtual int32_t getX() { return x; }
    virtual int32_t getY() { return y; }
    virtual int32_t getWidth() { return width; }
    virtual int32_t getHeight() { return height; }
    virtual void setUserWord(int32_t word);
    // A new sprite of the same class with the state copied, owned by the caller.
    virtual Sprite* clone();
    virtual void setClipRect(const util::RectangleNM* rect);
    // The clip rectangle with a reference for the caller, or null.
    virtual util::RectangleNM* getClipRect();
    virtual void setExcludeRect(const util::RectangleNM* rect);
    virtual bool reservedQuery(int32_t) { return true; }
    virtual void reservedHook(int32_t) {}
    virtual void setImage(Image* picture);
    // Moves x or y to the first pixel of at least minAlpha found from the
    // side ('T', 'B', 'L', 'R') along the point's column or row.
    virtual bool findOpaqueEdge(int32_t& px, int32_t& py, char side, int32_t minAlpha);
    virtual bool hittestPixel(int32_t px, int32_t py);
    virtual void setColorBalance(int32_t alpha, int32_t red, int32_t green, int32_t blue);
    virtual bool setHelperExtras(int32_t a, int32_t b, bool flag);
    virtual int32_t getAlpha();
    virtual void unloadImage();
    virtual void reloadImage();
    virtual void addDirtyRect(const util::RectangleNM& rect);
    virtual void invalidate();

    Image* getImage() const { return image; }
    // The colour helper, made on first use.
    FancyHelper* helper();
    bool isDirty() const { return dirty; }
    const util::RectangleNM& dirtyRectangle() const { return dirtyRect; }

protected:
    // Copies the state clone carries into another sprite.
    void copyInto(Sprite* copy);
    // Draws the image at (px, py) through the colour helper, if any.
    void drawThroughHelper(Graphics* g, int32_t px, int32_t py);

    Image* image = nullptr;
    util::RectangleNM* clipRect = nullptr;
    util::RectangleNM* excludeRect = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t userWord = 0;
    int32_t width = 0;
    int32_t height = 0;
    util::RectangleNM bounds;
    FancyHelper* colorHelper = nullptr;
    bool showing = true;
    bool visible = true;
    bool dirty = false;
    util::RectangleNM dirtyRect;
};

// A sprite's centre through its virtual operations.
int32_t spriteCentreX(Sprite* sprite);
int32_t spriteCentreY(Sprite* sprite);

} // namespace larder
