/*
 * Computes how junk items slide, drift and bounce inside a dragged drawer, and how they are
 * stacked and shaded. The tunables are read and mended first, since the random draws need ranges
 * that are not empty. For a moving item, junkMove takes a step out of the record's velocity and
 * gives a displacement, which placeInBox then applies within the walls, turning back what velocity
 * is left. The ShakeStruct record carries velocity, drift and countdown from one frame to the
 * next.
 */
#include "games/nookery6/bonus/DrawerMotion.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/core/Rand.h"
#include "engine/frame/data/BasicProperties.h"

#include <algorithm>
#include <cmath>

namespace nookery6 {

namespace {

constexpr int kDefaultLessenMin = 2;
constexpr int kDefaultLessenMax = 4;
constexpr int kDefaultRenewMin = 500;
constexpr int kDefaultRenewMax = 2000;
constexpr float kDefaultImpulseFraction = 0.3f;
constexpr int kLayerDrawsPerItem = 20;

// Bounds that give an empty or reversed half-open range, or one below 0,
// take the defaults.
void mendRange(int& low, int& high, int defaultLow, int defaultHigh, const char* name)
{
    // Equal bounds fail too, as 3-3 holds no number when the upper end is excluded. Both bounds
    // are replaced together, so a good one is never paired with a default that reverses the range.
    if (low >= 0 && high > low)
        return;
    Vantor::log("SceneGameBonus: DRAWER_%sMin/Max %d-%d give no range; %d-%d used", name, low, high, defaultLow,
                defaultHigh);
    low = defaultLow;
    high = defaultHigh;
}

} // namespace

DrawerTunables DrawerTunables::read(Vantor::BasicProperties& properties)
{
    DrawerTunables t;
    t.drift = properties.floatEntry("DRAWER_drift");
    t.idleTime = properties.integerEntry("DRAWER_idleTime");
    t.impulseFraction = properties.floatEntry("DRAWER_impulseFraction");
    t.impulseFriction = properties.floatEntry("DRAWER_impulseFriction");
    t.lessenMax = properties.integerEntry("DRAWER_lessenMax");
    t.lessenMin = properties.integerEntry("DRAWER_lessenMin");
    t.renewMax = properties.integerEntry("DRAWER_renewMax");
    t.renewMin = properties.integerEntry("DRAWER_renewMin");
    t.significantImpulse = properties.floatEntry("DRAWER_significantImpulse");
    t.mend();
    return t;
}

void DrawerTunables::mend()
{
    mendRange(lessenMin, lessenMax, kDefaultLessenMin, kDefaultLessenMax, "lessen");
    mendRange(renewMin, renewMax, kDefaultRenewMin, kDefaultRenewMax, "renew");
    // With a fraction of 0 junkMove would take nothing off the velocity.
    if (impulseFraction > 0.0f)
        return;
    Vantor::log("SceneGameBonus: DRAWER_impulseFraction %g is no share; %g used", static_cast<double>(impulseFraction),
                static_cast<double>(kDefaultImpulseFraction));
    impulseFraction = kDefaultImpulseFraction;
}

float containerFloor(int containerNumber)
{
    if (containerNumber == 1)
        return 600.0f;
    return containerNumber == 2 ? 570.0f : 550.0f;
}

// Index 0 is a multiple of every m, so it is excluded by name, and m is tested before the
// remainder to avoid dividing by zero. With m = 3 and delta -7, items 3 and 6 get -3.
int dragShare(int delta, int index, int m) { return index != 0 && m != 0 && index % m == 0 ? delta / 2 : delta; }

void renewDrift(ShakeStruct& record, const DrawerTunables& tunables, Vantor::Rand& random)
{
    record.renewCountdown = random.nextInt(tunables.renewMin, tunables.renewMax);
    record.driftX = random.nextFloat(-tunables.drift, tunables.drift);
    record.driftY = random.nextFloat(-tunables.drift, tunables.drift);
}

JunkMove junkMove(ShakeStruct& record, const DrawerTunables& tunables, bool drawerMoving, int elapsedMs,
                  Vantor::Rand& random)
{
    JunkMove move;
    const float speed = std::hypot(record.velocityX, record.velocityY);
    // The comparison is strict: with a threshold of 0 even an item at speed 0 goes on, which is
    // why the step length is checked before dividing by it.
    if (tunables.significantImpulse > speed) {
        record.velocityX = 0.0f;
        record.velocityY = 0.0f;
        move.stopped = true;
        return move;
    }
    float stepX = record.velocityX * tunables.impulseFraction;
    float stepY = record.velocityY * tunables.impulseFraction;
    // A fraction above 1 would overshoot; limiting the step to the whole velocity makes the
    // subtraction at the end reach 0 instead of reversing the motion.
    if (std::hypot(stepX, stepY) > speed) {
        stepX = record.velocityX;
        stepY = record.velocityY;
    }
    record.renewCountdown -= elapsedMs;
    if (record.renewCountdown <= 0)
        renewDrift(record, tunables, random);
    // Drift grows with speed: full at 100, half at 50, so a slowing item also wanders less.
    const float driftX = speed / 100.0f * record.driftX;
    const float driftY = speed / 100.0f * record.driftY;
    const float cap = record.frictionScale * tunables.impulseFriction;
    const float length = std::hypot(stepX, stepY);
    // While the drawer moves, a step below the cap is turned against the item's velocity.
    // Otherwise only the part of the step beyond the cap counts: length 10 with cap 4 leaves 6,
    // and a divisor of 2 makes it 3.
    if (drawerMoving && cap > length) {
        move.x = driftX - stepX;
        move.y = driftY - stepY;
    } else {
        // A step of 0 leaves only the drift.
        const float r = length > 0.0f ? std::min(length, cap) / length : 1.0f;
        const int k1 = random.nextInt(tunables.lessenMin, tunables.lessenMax);
        const int k2 = random.nextInt(tunables.lessenMin, tunables.lessenMax);
        move.x = (stepX * (1.0f - r) + driftX) / static_cast<float>(k1 != 0 ? k1 : 1);
        move.y = (stepY * (1.0f - r) + driftY) / static_cast<float>(k2 != 0 ? k2 : 1);
    }
    // The full step is taken off, however little the item moved; velocity 10 at fraction 0.3
    // becomes 7.
    record.velocityX -= stepX;
    record.velocityY -= stepY;
    return move;
}

float clampSpan(float target, float length, float low, float high)
{
    if (target < low)
        return low;
    if (target + length > high)
        return high - length;
    return target;
}

Placed placeInBox(ShakeStruct& record, float x, float y, float w, float h, const JunkMove& move, const BoxEdges& box)
{
    const float targetX = x + move.x;
    const float targetY = y + move.y;
    Placed placed{clampSpan(targetX, w, box.left, box.right), clampSpan(targetY, h, box.top, box.bottom)};
    // Exact comparison works because clampSpan returns an untouched target inside the walls. Each
    // axis bounces alone: 8 becomes -4.
    if (placed.x != targetX)
        record.velocityX *= -0.5f;
    if (placed.y != targetY)
        record.velocityY *= -0.5f;
    return placed;
}

JunkShade shadeForLayer(int layer, int itemCount)
{
    // Integer division: 10 items give q = 2, so layers 7-9 are darkest and 0-2 lightest. Below 4
    // items q is 0 and every layer above 0 gets the darkest shade.
    const int q = itemCount / 4;
    if (layer > 3 * q)
        return {4.0f, 0.75f};
    if (layer > 2 * q)
        return {3.0f, 0.65f};
    if (layer > q)
        return {2.0f, 0.45f};
    return {2.0f, 0.25f};
}

std::vector<int> junkLayerOrder(int itemCount, Vantor::Rand& random)
{
    std::vector<int> layers;
    if (itemCount <= 0)
        return layers;
    const int n = itemCount;
    int p = 0;
    for (int draws = 0; static_cast<int>(layers.size()) < n && draws < kLayerDrawsPerItem * n; ++draws) {
        const int r = random.nextInt(0, 10);
        const int candidate = r > 7 ? p : random.nextInt(0, n - 1);
        // A layer drawn again moves to the end rather than being doubled, so the list grows only
        // on a new layer: 0, 2, 1 with 2 drawn becomes 0, 1, 2.
        layers.erase(std::remove(layers.begin(), layers.end(), candidate), layers.end());
        layers.push_back(candidate);
        p = (p + 1) % n;
    }
    for (int layer = 0; static_cast<int>(layers.size()) < n; ++layer)
        if (std::find(layers.begin(), layers.end(), layer) == layers.end())
            layers.push_back(layer);
    return layers;
}

} // namespace nookery6
