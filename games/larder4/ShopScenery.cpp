/*
 * Runs the background animations and sounds of a shop level, chosen by level number. start() puts
 * the level's sprites into their resting state and sets the first event time; event() starts an
 * animation where the level has one and then sets the next time. Movements and loops are handed to
 * the sprites, and most endings come as labels scheduled on the canvas with the shop as target.
 * step() drives what needs counting: the mouse runs, the marquee's clip width and the dinosaur's
 * eyes.
 */
#include "games/larder4/ShopScenery.h"

#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/Larder4Shop.h"
#include "games/larder4/SceneryClock.h"
#include "games/larder_shared/Completion.h"
#include "games/larder_shared/RainSprite.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/MirrorImageRows.h"

namespace larder4 {

using larder_shared::clearCompletion;
using larder_shared::setCompletion;

namespace {

// Six steps for each of the 810 pixels that the ship (123 to -687) and the near cloud (0 to 810)
// travel. The far cloud takes twice as long, so 12 steps a pixel.
constexpr int32_t kShipSteps = 4860;
constexpr int32_t kMouseEvery = 1176;

// Frame 0, the frame rate, looping or once, playing.
void playFrom(sprite::AnimateSprite* s, int32_t frame, int32_t rate, bool loop)
{
    s->setFrame(frame);
    s->setFrameRate(rate, 0);
    s->setPlaying(1, loop);
}

} // namespace

sprite::SpriteBase* ShopScenery::named(const char* name) { return m_shop.sprite(name); }

sprite::AnimateSprite* ShopScenery::animated(const char* name)
{
    return dynamic_cast<sprite::AnimateSprite*>(m_shop.sprite(name));
}

// Visibility serves as the busy mark: a sprite still shown from an earlier event gives null, so
// its animation cannot start again until the sprite is hidden.
sprite::AnimateSprite* ShopScenery::idle(const char* name)
{
    sprite::AnimateSprite* s = animated(name);
    return s && !s->isVisible() ? s : nullptr;
}

void ShopScenery::schedule(int32_t count, const char* label)
{
    if (Larder4Canvas* c = Larder4Canvas::instance())
        c->scheduleAction(count, label, 0, c, &m_shop);
}

void ShopScenery::play(int32_t sound)
{
    if (Larder4Canvas* c = Larder4Canvas::instance())
        c->playSound(sound);
}

void ShopScenery::stop(int32_t sound)
{
    if (Larder4Canvas* c = Larder4Canvas::instance())
        c->stopSound(sound);
}

void ShopScenery::start()
{
    const int32_t level = m_shop.levelNumber;
    m_shop.nextSceneryEvent = SceneryClock::first(level, m_shop.timeLeft, m_shop.random);
    auto hide = [this](const char* name) {
        if (sprite::SpriteBase* s = named(name))
            s->setVisible(false);
    };
    switch (level) {
    case 3: hide("cruiseship"); break;
    case 4:
        hide("alamolightning");
        if (auto* reverse = animated("alamolightningreverse")) {
            // lightning() mirrors this image again before each reverse strike, so the first strike
            // undoes this turn and the second one shows it.
            sprite::mirrorImageRows(reverse->image, nullptr);
            reverse->setVisible(false);
        }
        break;
    case 6:
        hide("dinonostrilsmoke");
        hide("dinoeyes");
        break;
    case 7:
        for (const char* water : {"water1", "water2", "water3", "water4"})
            if (auto* s = animated(water)) {
                s->setFrameRate(2, 0);
                s->setPlaying(1, true);
                s->setVisible(true);
            }
        break;
    case 8:
        if (sprite::SpriteBase* close = named("closecloud")) {
            close->setPosition(0, -25);
            close->setVisible(false);
        }
        if (sprite::SpriteBase* far = named("farcloud")) {
            far->setPosition(0, 0);
            far->setVisible(false);
        }
        break;
    case 9:
        mouseCountdown = kMouseEvery;
        hide("mouseclose");
        hide("mousefar");
        break;
    case 10:
        if (sprite::SpriteBase* blimp = named("blimp")) {
            blimp->setPosition(324, 112);
            blimp->setVisible(false);
        }
        break;
    case 11: hide("geiser"); break;
    case 13: hide("thrownfish"); break;
    case 14:
        for (const char* name : {"barrelfloating", "barreldropping", "guitarfloating", "guitardropping"})
            hide(name);
        break;
    default: break;
    }
}

void ShopScenery::event()
{
    // Levels 2, 7, 9, 12 and 15 have no event animation, yet the next time is still set below. The
    // tosses for levels 4 and 14 count on nextInt(1) giving 0 or 1, its bound included.
    switch (m_shop.levelNumber) {
    case 1: confettiShower(); break;
    case 3: cruiseShip(); break;
    case 4: lightning(m_shop.random.nextInt(1) == 1); break;
    case 5: marquee(); break;
    case 6: dinosaur(); break;
    case 8: clouds(); break;
    case 10: blimp(); break;
    case 11: geyser(); break;
    case 13: thrownFish(); break;
    case 14: overTheFalls(m_shop.random.nextInt(1) == 0); break;
    case 16: train(); break;
    default: break;
    }
    m_shop.nextSceneryEvent =
        SceneryClock::next(m_shop.levelNumber, m_shop.timeLeft, m_shop.nextSceneryEvent, m_shop.random);
}

void ShopScenery::confettiShower()
{
    if (m_shop.confetti)
        m_shop.removeSprite(m_shop.confetti);
    auto* rain = new larder_shared::RainSprite(larder_shared::kLarder4Rain);
    rain->setUp("+iconfetti", m_shop.random.nextInt(3));
    if (sprite::SpriteBase* bar = named("topuibar"))
        m_shop.insertSpriteBelow(rain, bar);
    else
        m_shop.bringToFront(rain);
    // Gives up the creating reference only after the shop has taken the sprite in; the shop's hold
    // keeps it alive for the calls below.
    rain->release();
    rain->setPosition(0, 0);
    rain->setVisible(true);
    m_shop.confetti = rain;
}

void ShopScenery::cruiseShip()
{
    sprite::AnimateSprite* ship = idle("cruiseship");
    if (!ship)
        return;
    ship->setFrame(0);
    ship->setPosition(123, 328);
    ship->setFrameRate(3, 0);
    ship->setPlaying(1, true);
    ship->setDestination(-687, 328, kShipSteps);
    // The same count as the move, so the ship is hidden on arrival; the two must change together.
    schedule(kShipSteps, "Hide cruise ship");
    schedule(300, "Toot cruise ship horn");
    ship->setVisible(true);
}

void ShopScenery::lightning(bool reverse)
{
    sprite::SpriteBase* forward = named("alamolightning");
    sprite::AnimateSprite* chosen = nullptr;
    // The forward bolt is used only when asked for, present and hidden. If it is still showing,
    // the reverse bolt strikes instead, so two can overlap. A busy reverse bolt ends the event
    // without falling back to the forward one.
    if (reverse || !forward || forward->isVisible()) {
        chosen = idle("alamolightningreverse");
        if (!chosen)
            return;
        // Each reverse strike faces the other way from the one before.
        sprite::mirrorImageRows(chosen->image, nullptr);
        stop(77);
        playFrom(chosen, 0, 1, false);
        schedule(9, "Hide reverse lightning");
    } else {
        chosen = animated("alamolightning");
        if (!chosen)
            return;
        stop(77);
        playFrom(chosen, 0, 1, false);
        schedule(9, "Hide lightning");
    }
    chosen->setVisible(true);
    play(77);
}

void ShopScenery::marquee()
{
    auto* lights = animated("marqueelights");
    if (marqueeRunning || !lights)
        return;
    play(81);
    marqueeRunning = true;
    // An upper limit on the opening phase; step() ends that phase sooner once the full width is
    // reached.
    marqueeCountdown = 1500 + m_shop.random.nextInt(100);
    marqueeWidth = 0;
    clipMarquee();
    lights->setFrame(m_shop.random.nextInt(2));
    lights->setVisible(true);
}

void ShopScenery::clipMarquee()
{
    if (sprite::SpriteBase* lights = named("marqueelights")) {
        const util::RectangleNM clip(lights->left(), lights->top(), marqueeWidth, lights->height());
        lights->setClipRect(&clip);
    }
}

void ShopScenery::dinosaur()
{
    if (m_shop.random.nextInt(1) == 1)
        if (sprite::AnimateSprite* smoke = idle("dinonostrilsmoke")) {
            smoke->setColorBalance(128, 128, 128, 128);
            playFrom(smoke, 0, 3, false);
            smoke->setVisible(true);
            play(79);
            schedule(48, "fade dino smoke");
        }
    schedule(24, "Do dino eyes");
}

void ShopScenery::clouds()
{
    struct Cloud {
        const char* name;
        int32_t y;
        int32_t steps;
        const char* reset;
        int32_t rate;
    };
    for (const Cloud& c : {Cloud{"closecloud", -25, kShipSteps, "Reset close cloud", 3},
                           Cloud{"farcloud", 0, 2 * kShipSteps, "Reset far cloud", 6}})
        if (sprite::AnimateSprite* cloud = idle(c.name)) {
            cloud->setPosition(0, c.y);
            cloud->setDestination(810, c.y, c.steps);
            schedule(c.steps, c.reset);
            playFrom(cloud, 0, c.rate, true);
            cloud->setVisible(true);
        }
}

void ShopScenery::mouseRun()
{
    if (sprite::AnimateSprite* mouse = animated("mousefar")) {
        playFrom(mouse, 0, 2, true);
        mouse->setPosition(426, 163);
        mouse->setDestination(738, 163, 55);
        setCompletion(mouse, &m_shop, "Hide far mouse");
        mouse->setVisible(true);
    }
    // Counted from the start of the far run, whose move takes 55 steps, so the close mouse follows
    // 48 steps after that move ends. It is scheduled even when the far mouse is missing.
    schedule(103, "Scurry mouse close");
}

void ShopScenery::blimp()
{
    sprite::AnimateSprite* blimp = idle("blimp");
    if (!blimp)
        return;
    const int32_t w = blimp->width();
    // Six steps a pixel at any width: the way from 324 to -w - 10 is w + 334 pixels, and 6 * 334
    // is 2004. A blimp 150 wide travels 484 pixels in 2904 steps.
    const int32_t steps = 6 * w + 2004;
    blimp->setPosition(324, 112);
    playFrom(blimp, 0, 3, true);
    blimp->setDestination(-w - 10, 112, steps);
    schedule(steps, "Hide blimp");
    blimp->setVisible(true);
}

void ShopScenery::geyser()
{
    sprite::AnimateSprite* geyser = animated("geiser");
    if (!geyser)
        return;
    playFrom(geyser, 1, 1, false);
    geyser->setColorBalance(128, 128, 128, 128);
    schedule(60, "Fade old faithful");
    geyser->setVisible(true);
    play(76);
}

void ShopScenery::thrownFish()
{
    sprite::AnimateSprite* fish = idle("thrownfish");
    if (!fish)
        return;
    play(83);
    playFrom(fish, 0, 3, false);
    // Three steps for each cell and one more, so the last cell gets its full time: 10 cells are
    // hidden after 31 steps.
    schedule(fish->cellCount() * 3 + 1, "Hide thrown fish");
    fish->setVisible(true);
}

void ShopScenery::overTheFalls(bool barrel)
{
    sprite::AnimateSprite* floating = idle(barrel ? "barrelfloating" : "guitarfloating");
    // The dropping sprite must be free as well, since the fall is scheduled to follow the float.
    if (!floating || !idle(barrel ? "barreldropping" : "guitardropping"))
        return;
    // 50 to 55 steps for the barrel, 60 to 65 for the guitar. The move and the drop label share
    // this count, so the fall begins when the float ends.
    const int32_t d = (barrel ? 50 : 60) + m_shop.random.nextInt(5);
    playFrom(floating, 0, barrel ? 3 : 4, true);
    floating->setPosition(800, barrel ? 56 : 42);
    floating->setDestination(barrel ? 732 : 600, barrel ? 76 : 58, d);
    floating->setVisible(true);
    schedule(d, barrel ? "Drop barrel over falls" : "Drop guitar over falls");
}

void ShopScenery::train()
{
    sprite::AnimateSprite* train = animated("train");
    // The train's place is its busy mark: it sets out only from x 1000 or beyond, where a run
    // ends, so an event during a run leaves it alone.
    if (!train || train->x() < 1000)
        return;
    train->setPosition(-190, 69);
    train->setDestination(1000, 69, 525);
    playFrom(train, 0, 2, true);
    play(24);
    train->setVisible(true);
}

void ShopScenery::step()
{
    Larder4Canvas* c = Larder4Canvas::instance();
    // The canvas's current shop decides whether the mouse and marquee counters run, so they stand
    // still while it names another; without a canvas the level number serves.
    const int32_t shop = c ? c->currentShop : m_shop.levelNumber;
    if (mouseCountdown > 0 && shop == 9 && --mouseCountdown == 0) {
        mouseRun();
        mouseCountdown = kMouseEvery;
    }
    if (marqueeRunning && shop == 5) {
        sprite::SpriteBase* lights = named("marqueelights");
        // Opens by 4 pixels a step until the lights' width is reached, then closes by 4. With
        // lights 200 wide, step 50 reaches 200 and zeroes the countdown; the next steps take the
        // closing branch, and step 100 brings the width to 0 and ends the run.
        if (--marqueeCountdown > 0) {
            marqueeWidth += 4;
            if (lights && marqueeWidth >= lights->width())
                marqueeCountdown = 0;
        } else {
            marqueeWidth -= 4;
            if (marqueeWidth <= 0)
                marqueeRunning = false;
        }
        clipMarquee();
    }
    if (dinoEyesCountdown > 0) {
        --dinoEyesCountdown;
        if (sprite::SpriteBase* eyes = named("dinoeyes")) {
            // Counting down from 100, the eyes show at 90, 70 and 45 and hide at 85, 60 and 25:
            // three glows of 5, 10 and 20 steps.
            const int32_t n = dinoEyesCountdown;
            if (n == 90 || n == 70 || n == 45)
                eyes->setVisible(true);
            else if (n == 85 || n == 60 || n == 25)
                eyes->setVisible(false);
        }
    }
}

void ShopScenery::startLevelLoop()
{
    Larder4Canvas* c = Larder4Canvas::instance();
    if (c && (m_shop.levelNumber == 7 || m_shop.levelNumber == 15))
        c->loopSound(m_shop.levelNumber == 7 ? 78 : 82);
}

void ShopScenery::stopLoops()
{
    // The range takes in the event sounds (76, 77, 79, 81, 83) and the grass (80) as well as the
    // loops 78 and 82. The train's sound 24 lies outside it.
    for (int32_t sound = 76; sound <= 83; ++sound)
        stop(sound);
}

void ShopScenery::startGrass()
{
    sprite::AnimateSprite* grass = animated("grass");
    // Grass already moving is left alone, so repeated calls restart neither it nor its sound.
    if (!grass || grass->isAnimating())
        return;
    stop(80);
    playFrom(grass, 0, 1, true);
    play(80);
}

} // namespace larder4
