#pragma once
#include <vector>

namespace Vantor {
class BasicProperties;
class Rand;
} // namespace Vantor

namespace nookery6 {

// The drawer physics record of one junk item: its pending motion, its
// random drift and the time until the drift is renewed, and its share of
// the step cap. Records are matched to the drawer's items by index.
struct ShakeStruct {
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float driftX = 0.0f;
    float driftY = 0.0f;
    int renewCountdown = 0;
    float frictionScale = 0.0f;
};

// The drawer's tunables from the basic properties ("DRAWER_" + the name).
// The random divisor and the renewal countdown are drawn over half-open
// ranges, and the calm rule divides by the fraction's step: bounds that
// give an empty range (missing ones among them) or lie below 0, and a
// fraction of 0 or less, are replaced by the demo values (2-4, 500-2000 ms,
// 0.3) and logged; a divisor drawn as 0 divides by 1. Other missing keys
// read as 0, which switches their behaviour off.
struct DrawerTunables {
    float drift = 0.0f;
    int idleTime = 0;
    float impulseFraction = 0.0f;
    float impulseFriction = 0.0f;
    int lessenMax = 0;
    int lessenMin = 0;
    int renewMax = 0;
    int renewMin = 0;
    float significantImpulse = 0.0f;

    static DrawerTunables read(Vantor::BasicProperties& properties);
    // Mends the values the physics cannot run on (see above).
    void mend();
};

// The lowest bottom edge of the dragged drawer of container n: 600 for
// container 1, 570 for 2, 550 for any other.
float containerFloor(int containerNumber);

// A drawer move between frames shared out to junk item `index`: items at a
// non-zero multiple of m get half of it (truncated toward zero), the others
// all of it.
int dragShare(int delta, int index, int m);

// A record's new drift and renewal countdown.
void renewDrift(ShakeStruct& record, const DrawerTunables& tunables, Vantor::Rand& random);

// One frame of an item's motion under its record (the record's velocity
// loses the step, its drift may be renewed). Stopped: the item is below the
// significant impulse; its velocity is zeroed and it does not move.
struct JunkMove {
    float x = 0.0f;
    float y = 0.0f;
    bool stopped = false;
};
JunkMove junkMove(ShakeStruct& record, const DrawerTunables& tunables, bool drawerMoving, int elapsedMs,
                  Vantor::Rand& random);

// The start of a span of the given length moved to `target` and kept
// between low and high: flush with low, or with high, or the target.
float clampSpan(float target, float length, float low, float high);

// Places an item's bounds rectangle (x, y, w, h) moved by `move` inside
// the box, and bounces the record's velocity at half speed off any wall it
// met. Gives the rectangle's new top-left corner.
struct BoxEdges {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};
struct Placed {
    float x = 0.0f;
    float y = 0.0f;
};
Placed placeInBox(ShakeStruct& record, float x, float y, float w, float h, const JunkMove& move, const BoxEdges& box);

// The drop shadow of junk on layer k among n items: higher junk casts a
// longer, darker shadow.
struct JunkShade {
    float offset = 0.0f;
    float alpha = 0.0f;
};
JunkShade shadeForLayer(int layer, int itemCount);

// Distinct layers 0..n-1 for n junk items, in a random order that mostly
// keeps items near their list place. The draw stops after 20 n tries; the
// layers not drawn by then follow in rising order.
std::vector<int> junkLayerOrder(int itemCount, Vantor::Rand& random);

} // namespace nookery6
