/*
 * Adapts the engine's sprites to a set of static calls, so that the serving code can work without
 * naming the engine's classes. A general Sprite becomes a Mover or Animate through a cast, which
 * gives null for one that is not animated; callers must test for that, since the playing calls use
 * their sprite unchecked.
 */
#pragma once
#include "games/larder/Completion.h"
#include "games/larder/LarderCanvas.h"
#include "games/larder/engine/AnimateSprite.h"
#include "games/larder/engine/Cursor.h"

#include <algorithm>

namespace larder {

// Larder's own engine as the serving chain's sprite layer: only animated
// sprites tween, and a position is the top-left corner.
struct ServingLayer {
    using Sprite = larder::Sprite;
    using Mover = AnimateSprite;
    using Animate = AnimateSprite;
    using Cursor = larder::Cursor;

    static int32_t x(Sprite* s) { return s->getX(); }
    static int32_t y(Sprite* s) { return s->getY(); }
    static int32_t left(Sprite* s) { return s->getX(); }
    static int32_t top(Sprite* s) { return s->getY(); }
    static int32_t width(Sprite* s) { return s->getWidth(); }
    static int32_t height(Sprite* s) { return s->getHeight(); }
    static Mover* mover(Sprite* s) { return dynamic_cast<Mover*>(s); }
    static Animate* animate(Sprite* s) { return dynamic_cast<Animate*>(s); }
    static Mover* cloneOf(Sprite* s) { return dynamic_cast<Mover*>(s->clone()); }
    // A clone keeps its item's look; its place is set anew.
    static void showCopy(Mover* copy, Sprite* item) { copy->setPosition(item->getX(), item->getY()); }
    static int32_t frameCount(Animate* s) { return s->getFrameCount(); }
    static void playOnce(Animate* s)
    {
        s->setFrame(0);
        // The last index is the count less one: 8 frames give 0 to 7, and a sprite without frames
        // still gets 0 to 0 instead of -1.
        s->setFrameRange(0, std::max(s->getFrameCount(), 1) - 1);
        s->setFrameRate(1, 0);
        s->setPlaying(1, false);
    }
    static void playLooped(Animate* s)
    {
        // Frame and range are not reset here, unlike in playOnce, so a range set earlier is left
        // in place.
        s->setFrameRate(1, 0);
        s->setPlaying(1, true);
    }
    static void notify(Mover* s, Receiver* receiver, const lang::String& text)
    {
        notifyOnCompletion(s, receiver, text.c_str());
    }
    static void clear(Mover* s) { clearCompletion(s); }
    static LarderCanvas* canvas() { return LarderCanvas::instance(); }
};

} // namespace larder
