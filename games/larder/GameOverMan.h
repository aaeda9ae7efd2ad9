#pragma once
#include "games/larder/engine/DialogSprite.h"
#include "games/larder/engine/Event.h"

namespace larder {

// The game-over screen after the last calendar day is won. For now it shows
// its picture, and "GameOverContinue" takes the player to the main menu
// (handled by the canvas); a press outside it is swallowed.
class GameOverMan : public DialogSprite {
public:
    class GameOverManClass : public lang::ClassOf<GameOverMan> {
    public:
        GameOverManClass() : ClassOf("GameOverMan") {}
    };

    bool isInstanceOf(const char* className) const override
    {
        return lang::isClassName(className, "GameOverMan") || DialogSprite::isInstanceOf(className);
    }
    const char* getClassName() const override { return "GameOverMan"; }
    int32_t mousePressed(Event* e) override
    {
        getBounds();
        if (isVisible() && !hittest(e->x, e->y))
            return used;
        return DialogSprite::mousePressed(e);
    }
};

} // namespace larder
