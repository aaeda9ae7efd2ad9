/*
 * Fills a clipped rectangle with small animated sprites that fall, leave at the bottom and are put
 * back above the top. setUp must run first; update then moves each piece once per call while the
 * sprite is visible, and paint draws them relative to the sprite's corner. The pieces belong to
 * this sprite and share a few pictures.
 */
#include "games/larder/RainSprite.h"

#include "games/larder/engine/BitmapScaler.h"
#include "games/larder/engine/Graphics.h"
#include "games/larder/engine/Image.h"
#include "oldengine/util/Random.h"

namespace larder {

RainSprite::RainSpriteClass rainSpriteClass;

namespace {

constexpr int32_t kLeft = 12;
constexpr int32_t kTop = 12;
constexpr int32_t kWidth = 776;
constexpr int32_t kHeight = 576;
constexpr int32_t kBottom = 600;

int32_t roll(int32_t n) { return RainSprite::random().nextInt(n); }

} // namespace

util::Random& RainSprite::random()
{
    // Made on first use and kept until the program ends, so the showers draw from one sequence.
    static util::Random* shared = new util::Random;
    return *shared;
}

RainSprite::~RainSprite()
{
    for (AnimateSprite* piece : pieces)
        piece->release();
}

bool RainSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "RainSprite") || AnimateSprite::isInstanceOf(className);
}

Sprite* RainSprite::clone()
{
    // The pieces, speed and parity are not copied here: a clone needs its own setUp before it
    // shows anything.
    auto* copy = new RainSprite;
    copyAnimationInto(copy);
    return copy;
}

void RainSprite::setUp(const lang::String& baseName, int32_t slow)
{
    // The speed is set before the early return, so a later call changes it and leaves the pieces
    // alone.
    slowFall = slow;
    if (!pieces.empty())
        return;
    setPosition(kLeft, kTop);
    width = kWidth;
    height = kHeight;
    // The pieces of one type share one picture, and the mirrored ones one
    // mirrored copy: each picture read may take the memory of the largest
    // one the decoders accept, and a piece of its own each would take that
    // hundreds of times over. [0] is the mirrored copy of type 3.
    Image* pictures[4] = {};
    for (int32_t i = 0; i < kPieces; ++i) {
        const int32_t draw = roll(100);
        // A draw of 95 gives type 3, 70 gives type 1 and 40 gives type 2.
        const int32_t type = draw > 90 ? 3 : draw > 65 ? 1 : 2;
        const bool mirrored = type == 3 && roll(1) == 1;
        Image*& picture = pictures[mirrored ? 0 : type];
        if (!picture) {
            picture = new Image(baseName + type);
            if (mirrored)
                mirrorImage(picture);
        }
        auto* piece = new AnimateSprite;
        piece->setImageGrid(picture, 14, 1);
        piece->setPosition(roll(kWidth - 1), -roll(kHeight - 1));
        // Piece 4 gets 138, 170 and 115; the cycles of 3, 5 and 7 come together again only after
        // 105 pieces.
        piece->setColorBalance(128, i % 3 * 64 + 74, i % 5 * 32 + 42, i % 7 * 21 + 31);
        const int32_t rate = roll(1) + 1;
        piece->setFrameRate(rate, roll(14));
        piece->setPlaying(1, true);
        piece->setVisible(true);
        pieces.push_back(piece);
    }
    for (Image* picture : pictures)
        lang::release(picture);
}

bool RainSprite::update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region)
{
    if (pieces.empty())
        return false;
    bool changed = AnimateSprite::update(frameNumber, dirtyOut, region);
    if (!visible)
        return changed;
    for (int32_t i = 0; i < int32_t(pieces.size()); ++i) {
        AnimateSprite* piece = pieces[size_t(i)];
        // With parity 0 the even pieces may drift, with parity 1 the odd ones; the flip after the
        // loop swaps the halves.
        const int32_t dx = i % 2 == parity ? roll(2) - 1 : 0;
        const int32_t fall = slowFall ? i % 3 + 1 : roll(20) + 5;
        piece->setPosition(piece->getX() + dx, piece->getY() + fall);
        if (piece->getY() > kBottom)
            piece->setPosition(roll(kWidth - 1), kRestartY);
        // The whole shower is repainted: the pieces' own areas are not kept.
        util::RectangleNM pieceRect;
        util::Region pieceRegion;
        piece->update(frameNumber, pieceRect, pieceRegion);
    }
    parity = (parity + 1) % 2;
    invalidate();
    return true;
}

void RainSprite::paint(Graphics* g)
{
    if (!showing || pieces.empty())
        return;
    Graphics* nested = g->create();
    if (!nested)
        return;
    nested->setDrawMode(1);
    // Clipped before the shift, because x and y would count twice in shifted coordinates; the
    // nested context keeps both changes away from g.
    nested->clipRect(x, y, width, height);
    nested->translate(x, y);
    for (AnimateSprite* piece : pieces)
        piece->paint(nested);
    nested->dispose();
    nested->release();
}

} // namespace larder
