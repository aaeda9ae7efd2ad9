/*
 * Runs a burst of particles from restart to its end. restart makes the array if needed, sets up
 * every particle through emitAll and initParticle, and starts the run; update then steps them each
 * frame and hides the sprite when the run is over, and paint hands the living ones to a renderer
 * taken from the graphics. These steps share the array, the image list and the run's state, so
 * restart, update, paint and the setters that replace the array or list hold the object's lock,
 * which nested calls on the same thread take again.
 */
#include "oldengine/sprite/ParticleSpritePSX.h"

#include "oldengine/lang/ObjectLock.h"
#include "oldengine/util/Vector.h"
#include "oldengine/window/Graphics.h"
#include "oldengine/window/GraphicsParticle.h"
#include "oldengine/window/ImageBase.h"

#include <algorithm>

namespace sprite {

namespace {
ParticleSpritePSX::ParticleSpritePSXClass particleSpritePSXClass;
} // namespace

const util::RectangleNM& ParticleSpritePSX::screen()
{
    // Never destroyed: a canvas thread may still step particles while the
    // program's statics are torn down.
    static const auto* area = new util::RectangleNM(0, 0, 800, 600);
    return *area;
}

ParticleSpritePSX::ParticleSpritePSX(int32_t count) : BoundsSprite(0, 0, 800, 600)
{
    anchor = anchorCentreX | anchorCentreY;
    setParticleCount(count);
}

ParticleSpritePSX::~ParticleSpritePSX()
{
    lang::release(images);
    lang::release(renderer);
    delete[] particles;
}

bool ParticleSpritePSX::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "ParticleSpritePSX") || BoundsSprite::isInstanceOf(className);
}

const util::RectangleNM& ParticleSpritePSX::getBounds() { return screen(); }

void ParticleSpritePSX::setParticleCount(int32_t n)
{
    lang::ObjectLock hold(this, true);
    n = std::clamp(n, 0, maxParticles);
    if (n != particleCount) {
        // Only the count is kept here; madeParticles allocates the new array when it is first
        // needed. Setting the same count keeps the particles and their state.
        delete[] particles;
        particles = nullptr;
        particleCount = n;
    }
    distributeImages();
}

Particle* ParticleSpritePSX::madeParticles()
{
    if (!particles && particleCount > 0)
        particles = new Particle[size_t(particleCount)];
    return particles;
}

void ParticleSpritePSX::setImages(int32_t count, window::ImageBase* const* list)
{
    lang::ObjectLock hold(this, true);
    // The particles point at these images without references, so the lock stays held until
    // distributeImages has dealt the new ones. An empty list leaves images null, which clears
    // those pointers.
    lang::release(images);
    if (count > 0 && list) {
        images = new util::Vector(count);
        for (int32_t i = 0; i < count; ++i)
            images->addElement(list[i]);
    }
    distributeImages();
}

void ParticleSpritePSX::distributeImages()
{
    lang::ObjectLock hold(this, true);
    if (!images) {
        for (int32_t i = 0; particles && i < particleCount; ++i)
            particles[i].image = nullptr;
        return;
    }
    madeParticles();
    int32_t left = particleCount, next = 0;
    for (int32_t imagesLeft = images->count(); imagesLeft > 0 && left > 0; --imagesLeft) {
        const int32_t k = left / imagesLeft;
        // A share near the even one, the last image taking the rest. For 100 particles and 3
        // images k is 33, so the first run lies between 17 and 49. With more images than particles
        // each run is 1 and the images at the front of the list get none.
        int32_t run = k <= 1 ? 1 : imagesLeft == 1 ? left : random.nextInt(k - k / 2, k + k / 2);
        run = std::min(run, left);
        auto* image = static_cast<window::ImageBase*>(images->get(imagesLeft - 1));
        for (int32_t i = 0; i < run; ++i)
            particles[next++].image = image;
        left -= run;
    }
}

void ParticleSpritePSX::setColours(int32_t mode, uint32_t a, uint32_t b)
{
    colourMode = mode;
    colourA = a;
    colourB = b;
}

void ParticleSpritePSX::setLifeSeconds(double effect, double min, double max)
{
    emitterLife = int32_t(effect * framesPerSecond);
    if (min > 0 && min < max) {
        lifeMin = int32_t(min * framesPerSecond);
        lifeMax = int32_t(max * framesPerSecond);
    } else {
        // -1 makes initParticle give each particle the effect's whole life.
        lifeMin = lifeMax = -1;
    }
}

void ParticleSpritePSX::setDrag(float dx, float dy)
{
    dragFactors.x = dx;
    dragFactors.y = dy;
    dragFactors.z = 0.0f;
}

void ParticleSpritePSX::restart()
{
    lang::ObjectLock hold(this, true);
    // emitAll indexes the array without a check, so it must exist by now. With a count of 0 the
    // first update finds nothing alive and hides the sprite again.
    madeParticles();
    emitAll();
    anyAlive = true;
    running = true;
    setVisible(true);
    emitterFrame = 0;
}

void ParticleSpritePSX::emitAll()
{
    for (int32_t i = 0; i < particleCount; ++i)
        initParticle(particles[i]);
}

void ParticleSpritePSX::initParticle(Particle& p)
{
    p.x = float(centerX);
    p.y = float(centerY);
    p.z = 0.0f;
    p.vel.x = p.vel.y = p.vel.z = 0.0f;
    p.drag.x = dragFactors.x;
    p.drag.y = dragFactors.y;
    p.drag.z = 0.0f;
    // Without a range that reaches at least one frame, the particle lives as long as the effect.
    p.life = lifeMax < 1 ? emitterLife : lifeMin + random.nextInt(lifeMax - lifeMin);
    p.age = 0;
    p.fadeFrames = 0;
    // The fraction is the part of the life before fading starts: 0.75 of 40 frames leaves
    // fadeFrames at 10. Zero means no fade.
    if (fadeFraction != 0.0f)
        p.fadeFrames = std::clamp(p.life - int32_t(fadeFraction * float(p.life)), 0, std::max(0, p.life));
    if (gravityX != 0.0f || gravityY != 0.0f) {
        p.accel.x = gravityX;
        p.accel.y = gravityY;
        p.accel.z = 0.0f;
    }
    auto randomChannel = [&](int shift, uint32_t low, uint32_t high) {
        const int32_t a = int32_t(low >> shift & 0xFF), b = int32_t(high >> shift & 0xFF);
        return uint32_t(std::min(a, b) + random.nextInt(std::abs(a - b))) << shift;
    };
    switch (colourMode) {
    case 0: p.colour = images ? 0xFF808080u : 0xFFFFFFFFu; break;
    case 1: p.colour = colourA; break;
    case 2:
        p.colour = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8)
            p.colour |= uint32_t(random.nextInt(128)) << shift;
        break;
    case 3:
        p.colour = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8)
            p.colour |= randomChannel(shift, colourA, colourB);
        break;
    case 4:
        p.colour = colourA;
        p.colourA = colourA;
        p.colourB = colourB;
        break;
    default: break;
    }
    p.alive = true;
}

bool ParticleSpritePSX::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    bool changed = false;
    if (running) {
        lang::ObjectLock hold(this, true);
        bool ended;
        // running is tested again because another thread may have ended the effect before the lock
        // was had.
        if (!(running && anyAlive)) {
            ended = true;
        } else if (emitterLife > 0 && ++emitterFrame > emitterLife) {
            // An emitterLife of 0 or less sets no limit. With 50, the particles step up to 50
            // times and the 51st update ends the effect.
            ended = true;
        } else {
            anyAlive = false;
            for (int32_t i = 0; particles && i < particleCount; ++i)
                if (particles[i].step(screen(), colourMode))
                    anyAlive = true;
            ended = !anyAlive;
        }
        if (ended) {
            setVisible(false);
            running = false;
            changed = true;
        }
    }
    // The base update stands first in the expression so that it runs whatever changed says.
    return SpriteBase::update(frame, dirtyRect, screenArea) || changed;
}

bool ParticleSpritePSX::isShowing() { return particleCount > 0 && anyAlive && SpriteBase::isShowing(); }

bool ParticleSpritePSX::isAnimating() { return SpriteBase::isAnimating() || running; }

void ParticleSpritePSX::paint(window::Graphics* g)
{
    lang::ObjectLock hold(this, true);
    // A renderer no longer attached is given up, and a new one is asked of the graphics being
    // painted on.
    if (renderer && !renderer->isAttached())
        lang::release(renderer);
    if (!renderer)
        renderer = g->createParticleRenderer();
    if (!renderer)
        return;
    renderer->capacity = particleCount;
    renderer->batchOpen = false;
    drawParticles(renderer);
    renderer->finishBatch();
}

void ParticleSpritePSX::drawParticles(window::GraphicsParticle* points)
{
    for (int32_t i = 0; particles && i < particleCount; ++i) {
        const Particle& p = particles[i];
        if (p.alive)
            points->addBatched(p.x, p.y, p.colour, particleSize, p.image);
    }
}

void ParticleSpritePSX::copyStateTo(ParticleSpritePSX* other)
{
    lang::ObjectLock hold(this, true);
    BoundsSprite::copyStateTo(other);
    other->emitterFrame = emitterFrame;
    other->emitterLife = emitterLife;
    other->lifeMin = lifeMin;
    other->lifeMax = lifeMax;
    other->setDrag(dragFactors.x, dragFactors.y);
    other->particleFlags = particleFlags;
    other->colourMode = colourMode;
    other->colourA = colourA;
    other->colourB = colourB;
    other->running = running;
    other->anyAlive = anyAlive;
    other->fadeFraction = fadeFraction;
    other->speedScale = speedScale;
    other->ageStepSetting = ageStepSetting;
    other->gravityX = gravityX;
    other->gravityY = gravityY;
    other->particleSize = particleSize;
    if (images)
        images->addRef();
    lang::release(other->images);
    other->images = images;
    // Comes after the images are set, because setParticleCount deals them out. The copy below then
    // puts the source's own dealing, positions and ages over that.
    other->setParticleCount(particleCount);
    if (particles)
        std::copy(particles, particles + particleCount, other->madeParticles());
}

SpriteBase* ParticleSpritePSX::clone()
{
    // The copy starts without a renderer and takes its own at its first paint.
    auto* copy = new ParticleSpritePSX;
    copyStateTo(copy);
    return copy;
}

} // namespace sprite
