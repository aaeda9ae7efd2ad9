#pragma once
#include "games/larder/engine/AnimateSprite.h"
#include "oldengine/lang/Class.h"

#include <vector>

namespace larder {

// An integer drawn from a strip of digit cells: 10 cells (0-9) for the
// plain kind, otherwise 15: colon, minus, the sign before money and
// positive signed numbers, comma, full stop, then 0-9. Grouped numbers use
// the locale's thousands separator, money its decimal separator; a time is
// seconds shown as h:mm:ss. The shown value can roll towards a target.
class NumberSprite : public AnimateSprite {
public:
    // The record the data loader makes the class by.
    class NumberSpriteClass : public lang::ClassOf<NumberSprite> {
    public:
        NumberSpriteClass() : ClassOf("NumberSprite") {}
    };

    enum Kind { grouped = 0, plain = 1, money = 2, time = 3, signedNumber = 4 };

    // One cell to draw: its index in the strip, its left edge and the width
    // it is clipped to.
    struct Cell {
        int32_t index;
        int32_t x;
        int32_t width;
        bool operator==(const Cell&) const = default;
    };

    explicit NumberSprite(int32_t kind = grouped);

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "NumberSprite"; }

    bool init(ImageArray& images, lang::IntArray& numbers) override;
    void paint(Graphics* g) override;
    // The gallery's report reads the number as a text: what its cells show.
    void reportDrawn(platform::FrameReport& report, const ReportPlace& place) override;
    bool update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region) override;
    util::RectangleNM& getBounds() override;
    Sprite* clone() override;
    void setImage(Image* picture) override;
    bool hittestPixel(int32_t, int32_t) override { return false; }

    virtual void setValue(int32_t n);
    virtual void countTo(int32_t target);

    int32_t getValue() const { return value; }
    bool isRolling() const { return rolling; }
    void setKind(int32_t kind);
    // The cells drawn, right to left.
    std::vector<Cell> cells() const;
    // The characters of the cells drawn, left to right ("1,234", "$12.34",
    // "4:05"); empty without a strip.
    lang::String shownText() const;
    int32_t pixelWidth() const;

    int32_t minDigits = 0;
    int32_t justification = 0;
    int32_t spacing = 0;
    int32_t colonWidth = 2;

private:
    void layout();
    int32_t cellWidth() const { return cellW; }

    int32_t value = 0;
    int32_t halfCells = 2;
    bool isMoney = false;
    bool isSigned = false;
    bool isPlain = false;
    bool isTime = false;
    int32_t target = 0;
    bool rolling = false;
    int32_t rollStep = 0;
    int32_t cellW = 0;
    int32_t cellH = 0;
};

} // namespace larder
