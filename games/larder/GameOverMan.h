#pragma once
#include "games/larder/engine/DialogSprite.h"

namespace larder {

class RainSprite;

// The game-over screen after the last calendar day is won: the final shop
// ("FinalShop") under a confetti shower, its text ("textBox7") 75 steps
// later and "GameOverContinue" (the canvas's command) 75 steps after that,
// each with sound 49. A press outside it is swallowed. Each showing makes
// a fresh shower; hiding removes it.
class GameOverMan : public DialogSprite {
public:
    class GameOverManClass : public lang::ClassOf<GameOverMan> {
    public:
        GameOverManClass() : ClassOf("GameOverMan") {}
    };
    static constexpr int32_t kRevealSound = 49;
    static constexpr int32_t kRevealDelay = 75;

    ~GameOverMan() override;
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "GameOverMan"; }

    void setNameTable(lang::Object* table) override;
    void setVisible(bool flag) override;
    void handleAction(lang::Object* sender, const lang::String& command) override;
    int32_t mousePressed(Event* e) override;

    // The shower while the screen shows; a child of the dialog.
    RainSprite* confetti = nullptr;

private:
    void removeConfetti();
    void reveal(const char* childName, int32_t fadeFrames);
    void schedule(const char* command);
};

} // namespace larder
