#pragma once
#include "oldengine/lang/String.h"

#include <cstdint>

namespace lang {
class Object;
}

namespace sprite {

class SpriteBase;
class TransitionBase;

// What the game canvas offers its Lua methods ("qm.GameCanvas3", the
// global "canvas"); the canvas implements it and keeps its table with
// bindLuaCanvas.
class iLuaCanvas {
public:
    virtual ~iLuaCanvas() = default;

    // Puts the sprite on top under the name.
    virtual void bringToFront(const lang::String& spriteName, SpriteBase* sprite, int32_t index) = 0;
    virtual void playSound(int32_t index) = 0;
    virtual void loopSound(int32_t index) = 0;
    virtual void stopSound(int32_t index) = 0;
    // Bends the pitch by the factor over the frames.
    virtual void bendSound(int32_t index, float pitch, int32_t frames) = 0;
    // A pauseAtEnd of 1 pauses the sound when the fade ends.
    virtual void fadeSound(int32_t index, int32_t volume, int32_t frames, int32_t pauseAtEnd) = 0;
    virtual void handleAction(lang::Object* sender, const lang::String& command) = 0;
    // The folder the game's files come from; empty when there is none.
    virtual lang::String codeBase() = 0;
    virtual void getCanvasSize(int32_t& width, int32_t& height) = 0;
    // The sprite of that name, or null; no reference is passed.
    virtual SpriteBase* spriteNamed(const lang::String& spriteName) = 0;
    // Keeps the screen transition (counted) and repaints.
    virtual void startScreenTransition(TransitionBase* transition) = 0;

    int32_t luaRef = -2;
    // Lua's "nextFrame" of the canvas runs every logic frame.
    bool hasLuaAnimations = false;
};

// Unless the binding is off: gives the canvas (the engine object and its
// interface) a table of the class "qm.GameCanvas3", set up from
// "Canvas.lua", and makes it the global "canvas".
void bindLuaCanvas(lang::Object* object, iLuaCanvas* canvas);
// The canvas's part of a logic frame: its own "nextFrame" when it asked
// for it, then the queued sprites' (runLuaAnimated).
void runCanvasLuaFrame(iLuaCanvas* canvas, int32_t frame);
// Frees the canvas's table (its destructor calls it).
void unbindLuaCanvas(iLuaCanvas* canvas);

} // namespace sprite
