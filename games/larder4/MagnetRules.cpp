/*
 * Works out the magnet's feedback, target and turning from plain numbers, with no state except the
 * Choice that a caller carries from item to item.
 */
#include "games/larder4/MagnetRules.h"

#include <cmath>
#include <numbers>

namespace larder4 {

MagnetRules::Band MagnetRules::band(int32_t d)
{
    // Upper bounds are exclusive: 169 still beeps, 170 does not.
    if (d < 0 || d >= 170)
        return {-1, 0, false};
    if (d >= 50)
        return {20, 7, false};
    if (d >= 20)
        return {22, 3, false};
    return {23, 1, d < 6};
}

void MagnetRules::Choice::consider(const void* item, int32_t g)
{
    if (!target) {
        target = item;
        distance = g;
        return;
    }
    if (g < distance) {
        // With the target at 60, another item at 55 is not enough, but one at 45 takes over. From
        // 25, one at 18 does too, being within 19.
        if (item != target && (distance - g > 10 || g <= 19))
            target = item;
        distance = g;
    } else if (item == target) {
        distance = g;
    }
}

double MagnetRules::aimAngle(double mx, double my, double tx, double ty)
{
    // The sum runs from 0 to 360 degrees before the 50 are taken off; a target straight to the
    // left gives about 130.
    return (std::atan2(my - ty, mx - tx) + std::numbers::pi) * 57.296 - 50.0;
}

int32_t MagnetRules::turnSteps(double angle, double lastAngle, double rotation)
{
    if (std::fabs(angle - lastAngle) <= 30.0)
        return 0;
    const int32_t k = int32_t(angle) - int32_t(rotation);
    // From rotation 10 to angle 300, k is 290, so the turn is -5.
    return k > 180 || (k >= -179 && k <= -1) ? -5 : 5;
}

} // namespace larder4
