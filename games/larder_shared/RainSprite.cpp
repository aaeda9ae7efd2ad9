/*
 * Makes a shower out of many small sprites that it owns and moves itself. Nothing happens until
 * setUp has filled the list of pieces; from then on each visible update moves them through fall
 * and flips the parity that decides which half drifts next. Piece positions are relative to this
 * sprite's corner, and draw translates and clips to match. The endless variant sends fallen pieces
 * back to the top, while the other hides them.
 */
#include "games/larder_shared/RainSprite.h"

#include "oldengine/window/Graphics.h"
#include "oldengine/window/ImageBase.h"

namespace larder_shared {

namespace {

int32_t roll(int32_t n) { return RainSprite::random().nextInt(n); }

} // namespace

util::Random& RainSprite::random()
{
    // Created on first use and never destroyed, so it stays usable for any sprite still alive
    // while statics are torn down.
    static util::Random* shared = new util::Random;
    return *shared;
}

RainSprite::RainSprite(const RainVariant& rain) : variant(rain) {}

RainSprite::~RainSprite()
{
    // Gives back the reference that setUp took with new for each piece.
    for (sprite::AnimateSprite* piece : pieces)
        piece->release();
}

bool RainSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "RainSprite") || AnimateSprite::isInstanceOf(className);
}

sprite::SpriteBase* RainSprite::clone()
{
    // The pieces are not copied: the clone stays empty until its own setUp runs.
    auto* copy = new RainSprite(variant);
    copyStateTo(copy);
    return copy;
}

void RainSprite::setUp(const lang::String& baseName, int32_t columnNumber)
{
    // A second call changes nothing, so pieces are neither doubled nor restarted.
    if (!pieces.empty())
        return;
    slowFall = true;
    column = variant.inColumn ? columnNumber : 0;
    const int32_t cornerX = x(), cornerY = y();
    setSourceRect(util::RectangleNM(0, 0, variant.width, variant.height));
    if (!variant.inColumn)
        setPosition(cornerX + variant.left, cornerY + variant.top);
    // The pieces of one type share one picture: each picture read may take
    // the memory of the largest one the decoders accept, and a piece of its
    // own each would take that hundreds of times over.
    window::ImageBase* pictures[4] = {};
    for (int32_t i = 0; i < variant.pieces; ++i) {
        const int32_t draw = roll(100);
        // With lowDraw 35 and lowType 2, a draw of 20 gives type 2, 50 gives 3 - 2 = 1, and 95 is
        // overridden to 3.
        int32_t type = draw > variant.lowDraw ? 3 - variant.lowType : variant.lowType;
        if (draw > 90)
            type = 3;
        window::ImageBase*& picture = pictures[type];
        if (!picture)
            picture = window::ImageBase::newImageByName(baseName + type);
        auto* piece = new sprite::AnimateSprite;
        piece->setImageGrid(picture, 14, 1);
        if (type == 3 && roll(1) == 1)
            piece->setFlipType(flipHorizontal);
        const int32_t px = variant.inColumn ? column * 200 + roll(200) : roll(variant.width - 1);
        // Starting at scattered heights above the top edge makes the pieces enter one after
        // another.
        piece->setPosition(px, -roll(variant.height - 1));
        // Piece 4 gets 138, 170 and 115; the moduli 3, 5 and 7 repeat a tint only after 105
        // pieces.
        if (variant.tinted)
            piece->setColorBalance(128, i % 3 * 64 + 74, i % 5 * 32 + 42, i % 7 * 21 + 31);
        piece->frameRate = roll(1) + 1;
        piece->startDelay = roll(variant.maxDelay);
        piece->setPlaying(1, true);
        piece->setVisible(true);
        pieces.push_back(piece);
    }
    for (window::ImageBase* picture : pictures)
        lang::release(picture);
}

void RainSprite::fall(int32_t i, sprite::AnimateSprite* piece)
{
    int32_t dx = 0;
    if (i % 2 == parity)
        dx = roll(2) - 1;
    // Piece 5 drops 5 % 3 + 1 = 3 pixels.
    piece->setPosition(piece->x() + dx, piece->y() + i % 3 + 1);
    if (piece->y() > 600) {
        if (variant.endless)
            piece->setPosition(roll(variant.width - 1), -62);
        else
            piece->setVisible(false);
    }
}

bool RainSprite::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    if (pieces.empty())
        return false;
    bool changed = false;
    if (variant.endless)
        changed = AnimateSprite::update(frame, dirtyRect, screenArea);
    if (visible) {
        util::RectangleNM pieceRect;
        for (int32_t i = 0; i < int32_t(pieces.size()); ++i) {
            // A hidden piece has fallen out for good and is skipped.
            sprite::AnimateSprite* piece = pieces[size_t(i)];
            if (!variant.endless && !piece->isVisible())
                continue;
            fall(i, piece);
            if (!variant.endless)
                piece->update(frame, pieceRect, nullptr);
        }
        if (variant.endless)
            for (sprite::AnimateSprite* piece : pieces)
                piece->update(frame, pieceRect, nullptr);
        parity = (parity + 1) % 2;
        // The pieces' own rectangles go into a scratch variable, so the whole sprite is marked for
        // redrawing instead.
        dirty = true;
        changed = true;
    }
    if (!variant.endless)
        changed = AnimateSprite::update(frame, dirtyRect, screenArea) || changed;
    return changed;
}

void RainSprite::draw(window::Graphics* g)
{
    if (!visible || pieces.empty())
        return;
    window::Graphics* nested = g->create();
    if (!nested)
        return;
    if (variant.endless)
        nested->setAlphaBlend(true);
    else if (nested->renderMode != 0)
        nested->setRenderMode(0);
    // The clip is set before the translation because left and top are still in the parent's
    // coordinates here.
    nested->clipRect(left(), top(), width(), height());
    nested->translate(left(), top());
    for (sprite::AnimateSprite* piece : pieces)
        piece->draw(nested);
    nested->dispose();
    nested->release();
}

} // namespace larder_shared
