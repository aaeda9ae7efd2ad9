#pragma once
#include "games/larder_shared/Completion.h"
#include "games/larder_shared/SharedGame.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/window/Cursor.h"

namespace larder_shared {

// The older engine as the serving chain's sprite layer: every sprite
// tweens, positions are anchor points, and the canvas is the game's.
struct ServingLayer {
    using Sprite = sprite::SpriteBase;
    using Mover = sprite::SpriteBase;
    using Animate = sprite::AnimateSprite;
    using Cursor = window::Cursor;

    static int32_t x(Sprite* s) { return s->x(); }
    static int32_t y(Sprite* s) { return s->y(); }
    static int32_t left(Sprite* s) { return s->left(); }
    static int32_t top(Sprite* s) { return s->top(); }
    static int32_t width(Sprite* s) { return s->width(); }
    static int32_t height(Sprite* s) { return s->height(); }
    static Mover* mover(Sprite* s) { return s; }
    static Animate* animate(Sprite* s) { return dynamic_cast<Animate*>(s); }
    static Mover* cloneOf(Sprite* s) { return s->clone(); }
    // A clone already stands where its item does; it shows at full alpha.
    static void showCopy(Mover* copy, Sprite*) { copy->setAlphaBalance(128); }
    static int32_t frameCount(Animate* s) { return s->cellCount(); }
    static void playOnce(Animate* s) { s->playAnimation(0, -1, 0, 1, false, 1); }
    static void playLooped(Animate* s) { s->playAnimation(0, -1, -1, 1, false, 1); }
    static void notify(Mover* s, window::Receiver* listener, const lang::String& text)
    {
        setCompletion(s, listener, text);
    }
    static void clear(Mover* s) { clearCompletion(s); }
    static sprite::GameCanvas3* canvas() { return SharedGame::canvas(); }
};

} // namespace larder_shared
