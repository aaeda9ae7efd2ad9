#pragma once
#include <cstdint>

namespace sprite {
class AnimateSprite;
class SpriteBase;
} // namespace sprite

namespace larder4 {

class Larder4Shop;

// The small pieces of life in the sixteen shop scenes: confetti, a cruise
// ship, lightning, marquee lights, a dinosaur, water, clouds, a mouse, a
// blimp, a geyser, a thrown fish, a barrel and a guitar over the falls, a
// train, grass and the looping sounds. The level's clock drives the events;
// three shops also count steps. Each animation needs its named sprites and
// is skipped without them; none of it changes the level's state.
class ShopScenery {
public:
    explicit ShopScenery(Larder4Shop& shop) : m_shop(shop) {}

    // 10 steps into the level.
    void start();
    // When the clock falls to the shop's next event time.
    void event();
    // One logic step of the mouse, marquee and dinosaur-eye counters.
    void step();
    // "Do dino eyes".
    void startDinoEyes() { dinoEyesCountdown = 100; }
    void startLevelLoop();
    void stopLoops();
    void startGrass();
    // A new confetti shower over the scene in place of the last one.
    void confettiShower();

    // Steps until the next mouse run (level 9).
    int32_t mouseCountdown = 0;
    int32_t dinoEyesCountdown = 0;
    int32_t marqueeCountdown = 0;
    int32_t marqueeWidth = 0;
    bool marqueeRunning = false;

private:
    sprite::SpriteBase* named(const char* name);
    sprite::AnimateSprite* animated(const char* name);
    // Hidden and present: the animation may start.
    sprite::AnimateSprite* idle(const char* name);
    void schedule(int32_t count, const char* label);
    void play(int32_t sound);
    void stop(int32_t sound);

    void cruiseShip();
    void lightning(bool reverse);
    void marquee();
    void dinosaur();
    void clouds();
    void mouseRun();
    void blimp();
    void geyser();
    void thrownFish();
    void overTheFalls(bool barrel);
    void train();
    void clipMarquee();

    Larder4Shop& m_shop;
};

} // namespace larder4
