#pragma once
#include "oldengine/lang/Class.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/util/Random.h"
#include "oldengine/util/Vector.h"

namespace larder4 {

// A butterfly that flutters across a shop scene on its own: it drifts
// sideways (left when flipped, right when not), rises and sinks, now and
// then starts a new flight, and hides for good once it leaves the screen.
// Its wings come from one of the manifest's "Butterfly_" templates.
class AmbientButterfly : public sprite::AnimateSprite {
public:
    class AmbientButterflyClass : public lang::ClassOf<AmbientButterfly> {
    public:
        AmbientButterflyClass() : ClassOf("AmbientButterfly") {}
    };

    // A random template (also when the one given is null).
    explicit AmbientButterfly(sprite::AnimateSprite* wingTemplate = nullptr);

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "AmbientButterfly"; }
    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;

    void placeRandomly();
    // A faster flight, as after a click.
    void startle();
    void newFlight(int32_t a, int32_t b);

    // The wing templates ("Butterfly_1".."Butterfly_5", each once).
    static util::Vector& templates();
    static util::Random& random();

    double speedX = 0.0;
    double speedY = 0.0;
    double scale = 1.0;
    int32_t yMax = 0;
    int32_t yMin = 0;
    int32_t speedClass = 32;
    bool flipped = false;

private:
    void setRotation(double degrees) { rotateBy(degrees - rotation); }
};

} // namespace larder4
