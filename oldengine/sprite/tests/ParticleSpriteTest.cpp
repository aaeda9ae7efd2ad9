/*
 * Checks the particle effects: the base sprite, explosions and radial patterns. Tests seed the
 * random generators where chance matters, emit particles with restart or setPattern, step the
 * frames by hand and look at the particle array directly. The array exists only once particles
 * have been emitted or given images, so it is read after such a call. Drawing goes to a software
 * screen, whose renderer counts points and batches.
 */
#include "oldengine/sprite/ExplosionSpritePSX.h"
#include "oldengine/sprite/RadialSpritePSX.h"
#include "oldengine/sprite/tests/SpriteFixtures.h"
#include "platform/system/MsvcRand.h"
#include "testing/SoftwareParticleRenderer.h"
#include "testing/SoftwareScreenGraphics.h"

#include <gtest/gtest.h>

#include <cmath>

using sprite::ExplosionSpritePSX;
using sprite::Particle;
using sprite::ParticleSpritePSX;
using sprite::RadialSpritePSX;

namespace {

// Seeds every generator the particle sprites draw from.
void seedAll(ParticleSpritePSX& sprite)
{
    util::randomUnit(); // the thread's first use seeds from the clock
    // Has to follow the call above, whose seeding from the clock would otherwise replace this seed
    // on the first draw.
    platform::msvcSrand(7);
    sprite.random.setSeed(11);
    // This generator is shared by the radial sprites, so without a new seed the results would
    // depend on which tests ran before.
    RadialSpritePSX::sharedRandom().setSeed(13);
}

// Steps the effect from frame 1 until it stops and returns the number of steps. A result equal to
// maxFrames can also mean that it was cut off while running.
int32_t frames(ParticleSpritePSX& sprite, int32_t maxFrames)
{
    int32_t n = 0;
    while (sprite.running && n < maxFrames)
        sprite_test::step(sprite, ++n);
    return n;
}

TEST(ParticleSprite, LifeSecondsBecomeFrames)
{
    ParticleSpritePSX sprite(50);
    seedAll(sprite);
    // A second is 25 frames and fractions are dropped: 1.5 seconds are 37.5 frames, kept as 37.
    sprite.setLifeSeconds(3.0, 1.5, 3.0);
    EXPECT_EQ(sprite.emitterLife, 75);
    EXPECT_EQ(sprite.lifeMin, 37);
    EXPECT_EQ(sprite.lifeMax, 75);
    sprite.restart();
    for (int32_t i = 0; i < 50; ++i) {
        EXPECT_GE(sprite.particles[i].life, 37);
        EXPECT_LE(sprite.particles[i].life, 75);
    }
    // With both particle limits at 0, particles live as long as the emitter, 75 frames. The effect
    // stops on the step after that, hence 76.
    sprite.setLifeSeconds(3.0, 0.0, 0.0);
    sprite.restart();
    EXPECT_EQ(sprite.particles[0].life, 75);
    // The effect ends once its life is over, particles alive or not.
    EXPECT_EQ(frames(sprite, 200), 76);
    EXPECT_FALSE(sprite.visible);
}

TEST(ParticleSprite, ParticlesFadeOverTheLastPartOfTheirLives)
{
    ParticleSpritePSX sprite(1);
    sprite.setLifeSeconds(2.0, 0.0, 0.0); // 50 frames
    // Seven tenths of the life pass at full strength, leaving 15 of the 50 frames for the fade. It
    // is set before restart, which emits the particle with its fade length.
    sprite.fadeFraction = 0.7f;
    sprite.restart();
    Particle& p = sprite.particles[0];
    EXPECT_EQ(p.fadeFrames, 15);
    for (int32_t age = 1; age <= 50; ++age) {
        sprite_test::step(sprite, age);
        // The alpha is 255 down to 15 frames left, then drops at once to 120 at 14 and loses 8 a
        // frame, ending at 8 and not at 0.
        const int32_t left = 50 - age;
        const uint32_t alpha = p.colour >> 24;
        EXPECT_EQ(alpha, left < 15 ? uint32_t(128 - 8 * (15 - left)) : 255u) << age;
    }
    EXPECT_EQ(p.colour >> 24, 8u);
}

TEST(ParticleSprite, ExplosionsFallByTheirSizeAndAgeFasterWhenSmall)
{
    const struct {
        // An explosion of 40 does not fall and ages 2 a frame, so its particles use up their lives
        // twice as fast as those of 120.
        int32_t count;
        float fall;
        int32_t ageStep;
    } cases[] = {{40, 0.0f, 2}, {120, 0.2f, 1}};
    for (const auto& c : cases) {
        ExplosionSpritePSX sprite(c.count);
        seedAll(sprite);
        sprite.restart();
        for (int32_t i = 0; i < c.count; ++i) {
            const Particle& p = sprite.particles[i];
            EXPECT_FLOAT_EQ(p.accel.x, 0.0f);
            EXPECT_FLOAT_EQ(p.accel.y, c.fall);
            EXPECT_EQ(p.ageStep, c.ageStep);
            // Speeds lie between 3 and 5 in whatever direction; the extra 0.01 allows for
            // rounding.
            const float speed = std::sqrt(p.vel.x * p.vel.x + p.vel.y * p.vel.y + p.vel.z * p.vel.z);
            EXPECT_GE(speed, 2.99f);
            EXPECT_LE(speed, 5.01f);
        }
    }
    ExplosionSpritePSX swirling(20);
    seedAll(swirling);
    // 10 is 2 and 8 together, and each particle gets one of the two bits, never both. Both must
    // turn up among the 20.
    swirling.setParticleFlags(10);
    swirling.restart();
    int32_t oneWay = 0;
    for (int32_t i = 0; i < 20; ++i) {
        EXPECT_TRUE(swirling.particles[i].flags == 2 || swirling.particles[i].flags == 8);
        oneWay += swirling.particles[i].flags == 2;
    }
    EXPECT_GT(oneWay, 0);
    EXPECT_LT(oneWay, 20);
}

TEST(ParticleSprite, PatternEightEmitsThirtyYellowPairs)
{
    RadialSpritePSX sprite(8, 4);
    seedAll(sprite);
    sprite.setPosition(400, 300);
    // Emits the particles by itself, without restart. The position has to be set before, as the
    // particles start from it.
    sprite.setPattern(8, 4);
    // Stops the test on a wrong count, since the loop reads up to index 59.
    ASSERT_EQ(sprite.particleCount, 60);
    for (int32_t pair = 0; pair < 30; ++pair) {
        const Particle& first = sprite.particles[2 * pair];
        const Particle& second = sprite.particles[2 * pair + 1];
        EXPECT_EQ(first.colour, 0xFFF0F000u);
        EXPECT_EQ(first.life, 25);
        EXPECT_EQ(second.life, 50);
        // The second of a pair flies the same way at nine tenths of the speed and lives twice as
        // long.
        EXPECT_FLOAT_EQ(second.vel.x, first.vel.x * 0.9f);
        EXPECT_FLOAT_EQ(second.vel.y, first.vel.y * 0.9f);
        EXPECT_FLOAT_EQ(first.x, 400.0f);
    }
    // The speed is one of three whole values, not a range, so each is compared with a small
    // tolerance.
    const float speed = std::hypot(sprite.particles[0].vel.x, sprite.particles[0].vel.y);
    EXPECT_TRUE(std::abs(speed - 3.0f) < 1e-4f || std::abs(speed - 4.0f) < 1e-4f || std::abs(speed - 5.0f) < 1e-4f);
    EXPECT_EQ(RadialSpritePSX::particlesOf(1, 5), 120);
    EXPECT_EQ(RadialSpritePSX::particlesOf(1, 0), 180);
    // A pattern number that has no particles gives 0.
    EXPECT_EQ(RadialSpritePSX::particlesOf(9, 0), 0);
}

TEST(ParticleSprite, AParticleLeavingTheScreenDiesAtOnce)
{
    ParticleSpritePSX sprite(1);
    // 250 frames, so the particle cannot die of age in the single step below.
    sprite.setLifeSeconds(10.0, 0.0, 0.0);
    sprite.setPosition(798, 300);
    sprite.restart();
    // Set after restart, which emits the particle. One step takes it from 798 to 801, past the 800
    // pixel screen, and as it is the only one, the effect ends in that same step.
    sprite.particles[0].vel.x = 3.0f;
    sprite_test::step(sprite, 1);
    EXPECT_FALSE(sprite.particles[0].alive);
    EXPECT_FALSE(sprite.running);
    EXPECT_FALSE(sprite.visible);
}

TEST(ParticleSprite, AManifestEffectHasNoParticlesAndHidesAgain)
{
    lang::Class* record = lang::Class::forName("ExplosionSpritePSX");
    ASSERT_NE(record, nullptr);
    // Made by its class name, as from a manifest, it is given no particle count. The test owns it
    // and releases it at the end.
    auto* sprite = static_cast<ParticleSpritePSX*>(record->newInstance());
    sprite->setVisible(false);
    sprite->restart();
    // Restart makes even an empty effect visible, yet without particles it is not showing, and the
    // next step hides it.
    EXPECT_TRUE(sprite->visible);
    EXPECT_FALSE(sprite->isShowing());
    EXPECT_TRUE(sprite_test::step(*sprite, 1));
    EXPECT_FALSE(sprite->visible);
    EXPECT_EQ(sprite->getBounds().width, 800);
    sprite->release();
}

TEST(ParticleSprite, CountsAreCutToTheRingAndBigDrawsGoOutInFullBatches)
{
    ParticleSpritePSX tooMany(5000);
    EXPECT_EQ(tooMany.particleCount, ParticleSpritePSX::maxParticles);

    // 180 clusters of up to 64 points each.
    RadialSpritePSX radial(1, 2);
    seedAll(radial);
    radial.setPosition(400, 300);
    radial.setPattern(1, 2);
    testing_support::SoftwareScreenGraphics screen(800, 600);
    radial.draw(&screen);
    // Read only after draw, which has the effect get its renderer from the screen. The cast relies
    // on the software screen supplying this type.
    auto* renderer = static_cast<testing_support::SoftwareParticleRenderer*>(radial.renderer);
    ASSERT_NE(renderer, nullptr);
    EXPECT_GT(renderer->points, 5000);
    EXPECT_LE(renderer->largestBatch, 180);
    // The least number of batches that can hold the points: 5400 points, for example, need 30
    // batches of 180.
    EXPECT_GE(renderer->batches, renderer->points / 180);
    // The last batch, full or not, has to be closed too.
    EXPECT_FALSE(renderer->batchOpen);
}

TEST(ParticleSprite, ImagesAreDealtInRunsAndClonesCarryTheParticles)
{
    ParticleSpritePSX sprite(30);
    seedAll(sprite);
    window::ImageBase* a = sprite_test::solidImage(2, 2, 0xFFFF0000u);
    window::ImageBase* b = sprite_test::solidImage(2, 2, 0xFF00FF00u);
    window::ImageBase* list[] = {a, b};
    sprite.setImages(2, list);
    // Runs from the last image: b first, then a for the rest.
    EXPECT_EQ(sprite.particles[0].image, b);
    EXPECT_EQ(sprite.particles[29].image, a);
    int32_t withB = 0;
    for (int32_t i = 0; i < 30; ++i)
        withB += sprite.particles[i].image == b;
    // The length of b's run is random, but neither image may get fewer than 8 of the 30 particles.
    EXPECT_GE(withB, 8);
    EXPECT_LE(withB, 22);
    // Zeros do not mean black here: the particles come out in opaque mid grey.
    sprite.setColours(0, 0, 0);
    sprite.setLifeSeconds(1.0, 0.0, 0.0);
    sprite.restart();
    EXPECT_EQ(sprite.particles[0].colour, 0xFF808080u);

    auto* copy = static_cast<ParticleSpritePSX*>(sprite.clone());
    EXPECT_STREQ(copy->getClassName(), "ParticleSpritePSX");
    EXPECT_EQ(copy->particleCount, 30);
    // The copy points to the same image instead of having one of its own.
    EXPECT_EQ(copy->particles[5].image, sprite.particles[5].image);
    EXPECT_TRUE(copy->running);
    EXPECT_TRUE(copy->isShowing());
    copy->release();
    a->release();
    b->release();

    // Never emitted, so the copy has to take over the pattern and count without any particles.
    RadialSpritePSX radial(5, 1);
    auto* radialCopy = static_cast<RadialSpritePSX*>(radial.clone());
    EXPECT_EQ(radialCopy->pattern, 5);
    EXPECT_EQ(radialCopy->particleCount, 90);
    radialCopy->release();
}

// A game makes an effect for each shop its data names, most never shown:
// an effect takes its particles when it first emits them, and until then
// steps, paints and copies as one with none alive.
TEST(ParticleSprite, AnEffectTakesItsParticlesWhenFirstEmitted)
{
    RadialSpritePSX burst(3, 3);
    ExplosionSpritePSX explosion(75);
    // The casts give both effects one pointer type, which the braced list needs.
    for (ParticleSpritePSX* effect : {static_cast<ParticleSpritePSX*>(&burst), static_cast<ParticleSpritePSX*>(&explosion)}) {
        ASSERT_GT(effect->particleCount, 0);
        EXPECT_EQ(effect->particles, nullptr);
        testing_support::SoftwareScreenGraphics screen(800, 600);
        // Drawing and stepping have to cope with the null particle array.
        effect->draw(&screen);
        sprite_test::step(*effect, 1);
        auto* copy = static_cast<ParticleSpritePSX*>(effect->clone());
        EXPECT_EQ(copy->particles, nullptr);
        // The copy keeps the count, so it knows how many particles to take when it is emitted.
        EXPECT_EQ(copy->particleCount, effect->particleCount);
        copy->release();

        effect->setPosition(400, 300);
        effect->restart();
        // Stops here on null, as the next line reads the first particle.
        ASSERT_NE(effect->particles, nullptr);
        EXPECT_TRUE(effect->particles[0].alive);
        EXPECT_TRUE(effect->isShowing());
    }
}

} // namespace
