#pragma once
#include "oldengine/lang/Class.h"
#include "oldengine/sprite/BoundsSprite.h"

#include <atomic>

namespace window {
class ImageBase;
}

namespace sprite {

// An integer drawn from a strip of equal cells, right to left: with plain
// digits ten cells 0-9; otherwise fifteen: colon, minus, symbol, comma,
// period, then the digits 0-9. Groups of thousands, money (cents after the
// decimal separator, whole amounts without them, the symbol in front), a
// clock of seconds (h:mm:ss), a symbol on either side, leading zeros up to
// a minimum count of digits, and a value that rolls towards a target a
// little faster every frame. Separators take half a cell. Manifest image:
// the strip; numbers x, y, then optionally justification, value, kind,
// digit overlap, minimum digits.
class NumberSprite : public BoundsSprite {
public:
    class NumberSpriteClass : public lang::ClassOf<NumberSprite> {
    public:
        NumberSpriteClass() : ClassOf("NumberSprite") {}
    };

    enum Kind { plain = 0, kindPlainDigits = 1, kindMoney = 2, kindClock = 3, kindSymbolLeft = 4, kindSymbolRight = 5 };
    enum Cell { cellColon = 0, cellMinus = 1, cellSymbol = 2, cellComma = 3, cellPeriod = 4, cellZero = 5 };
    explicit NumberSprite(int32_t kind = plain);
    ~NumberSprite() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "NumberSprite"; }
    bool init(window::ImageArray* images, lang::IntArray* numbers) override;
    SpriteBase* clone() override;
    void paint(window::Graphics* g) override;
    // One step of the count towards the target.
    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;
    bool isShowing() override;
    void unloadImage() override;
    void reloadImage() override;

    // With the clock, v is seconds and is kept as h x 10000 + m x 100 + s.
    virtual void setValue(int32_t v);
    virtual void countTo(int32_t goal);

    // Sets the kind's flag in addition to those set.
    void addKind(int32_t kind);
    // Takes a reference on the strip; the cell width follows from it.
    void setDigitStrip(window::ImageBase* strip);
    // 0 left, 1 centre, 2 right (top edge); the anchor's x stays in place.
    void setJustification(int32_t j);
    void setDigitOverlap(int32_t n);
    void setMinDigits(int32_t n);
    bool isCounting() const { return counting; }
    int32_t getDisplayValue() const;
    void copyStateTo(NumberSprite* other);

    // The strip cells of the separators, from the first character of the
    // decimal and thousands separators (the archive's texts, else the
    // locale); -1 where the separator is a space and none is drawn. Read
    // when the first number sprite is made, or again on request.
    static void readSeparators();
    static int32_t decimalSeparatorCell() { return s_decimalCell; }
    static int32_t thousandsSeparatorCell() { return s_thousandsCell; }

    bool symbolLeft = false;
    // 2 a whole cell, 1 half a cell.
    int32_t colonWidth = 2;
    int32_t target = 0;
    bool counting = false;
    int32_t countStep = 0;
    window::ImageBase* digitStrip = nullptr;
    int32_t value = 0;
    int32_t justification = 0;
    bool money = false;
    bool symbolRight = false;
    bool plainDigits = false;
    int32_t digitOverlap = 0;
    bool clock = false;
    int32_t minDigits = 0;
    int32_t halfCells = 2;
    int32_t cellWidth = 0;

private:
    // halfCells and the size from the value and the kind.
    void resize();

    static std::atomic<int32_t> s_decimalCell;
    static std::atomic<int32_t> s_thousandsCell;
};

} // namespace sprite
