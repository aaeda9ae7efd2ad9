#include "engine/media/DisplayMode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Vantor {

namespace {

// Upper limits of the side ratio of aspect classes 0, 1 and 2.
constexpr double kAspectLimits[] = {1.5, 1.65, 1.9};
// Ratios closer than this count as the same shape.
constexpr double kRatioTolerance = 0.001;

int aspectClassOf(int width, int height)
{
    if (width == 0 || height == 0)
        return DisplayMode::kOtherShape;
    const double ratio = static_cast<double>(std::max(width, height)) / std::min(width, height);
    for (int i = 0; i < 3; ++i) {
        if (ratio <= kAspectLimits[i])
            return i;
    }
    return DisplayMode::kOtherShape;
}

double ratioOf(const DisplayMode& mode) { return static_cast<double>(mode.width) / mode.height; }

bool qualifies(const DisplayMode& mode, const DisplayMode* desktop)
{
    if (!desktop)
        return true;
    if (mode.format != desktop->format || mode.portrait != desktop->portrait)
        return false;
    return mode.aspectClass == desktop->aspectClass || (mode.isWide() && desktop->isWide());
}

// A criterion decides when exactly one of the two meets it: +1 when the
// candidate does, -1 when the best so far does, 0 otherwise.
int decide(bool candidate, bool current) { return candidate == current ? 0 : (candidate ? 1 : -1); }

// The nearer of two distances decides.
int nearer(double candidate, double current) { return candidate == current ? 0 : (candidate < current ? 1 : -1); }

bool sameSize(const DisplayMode& a, const DisplayMode& b) { return a.width == b.width && a.height == b.height; }

// +1 when the candidate replaces the best so far, -1 when it is dropped,
// 0 when nothing decides (the earlier mode stays).
int compare(const DisplayMode& m, const DisplayMode& best, const DisplayMode& wanted, const DisplayMode* desktop)
{
    if (int v = decide(m.adapter == wanted.adapter, best.adapter == wanted.adapter))
        return v;
    // On a 4:3-like desktop the game's own size wins, elsewhere the desktop's.
    if (desktop && desktop->aspectClass == 0 && wanted.aspectClass == 0) {
        if (int v = decide(sameSize(m, wanted), sameSize(best, wanted)))
            return v;
    }
    if (desktop) {
        if (int v = decide(sameSize(m, *desktop), sameSize(best, *desktop)))
            return v;
    }
    if (int v = decide(m.portrait == wanted.portrait, best.portrait == wanted.portrait))
        return v;
    if (int v = decide(m.width >= wanted.width, best.width >= wanted.width))
        return v;
    if (int v = decide(m.height >= wanted.height, best.height >= wanted.height))
        return v;
    if (desktop) {
        if (int v = decide(m.width <= desktop->width, best.width <= desktop->width))
            return v;
        if (int v = decide(m.height <= desktop->height, best.height <= desktop->height))
            return v;
        if (!(m.width > best.width && m.height > best.height)) {
            const double target = ratioOf(*desktop);
            const double mine = std::abs(ratioOf(m) - target);
            const double theirs = std::abs(ratioOf(best) - target);
            if (std::abs(mine - theirs) > kRatioTolerance)
                return nearer(mine, theirs);
        }
    }
    if (int v = nearer(std::abs(m.width - wanted.width), std::abs(best.width - wanted.width)))
        return v;
    return nearer(std::abs(m.height - wanted.height), std::abs(best.height - wanted.height));
}

} // namespace

DisplayMode::DisplayMode(int width, int height, int format, int adapter)
    : width(width), height(height), format(format), portrait(height > width), adapter(adapter),
      aspectClass(aspectClassOf(width, height))
{
}

void DisplayModeVector::addMode(int width, int height, int format, int adapter)
{
    const bool known = std::any_of(begin(), end(), [&](const DisplayMode& mode) {
        return mode.width == width && mode.height == height && mode.format == format;
    });
    if (!known)
        push_back(DisplayMode(width, height, format, adapter));
}

bool DisplayModeVector::chooseBest(DisplayMode& out, const DisplayMode& wanted, const DisplayMode* desktop) const
{
    DisplayMode best;
    bool taken = false;
    for (const DisplayMode& mode : *this) {
        if (!qualifies(mode, desktop))
            continue;
        if (!best.hasArea() || compare(mode, best, wanted, desktop) > 0) {
            best = mode;
            taken = true;
        }
    }
    if (taken)
        out = best;
    return taken;
}

} // namespace Vantor
