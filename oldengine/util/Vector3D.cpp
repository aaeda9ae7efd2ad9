/*
 * Changes three-component float vectors in place: scaling, bringing to unit length and random
 * placement.
 */
#include "oldengine/util/Vector3D.h"

#include "oldengine/util/Random.h"

#include <cmath>

namespace util {

void Vector3D::normalize()
{
    const float length = std::sqrt(x * x + y * y + z * z);
    // Dividing by a zero length would turn the components into NaN.
    if (length == 0.0f)
        return;
    x /= length;
    y /= length;
    z /= length;
}

Vector3D& Vector3D::scale(float factor)
{
    x *= factor;
    y *= factor;
    z *= factor;
    return *this;
}

void Vector3D::setRandomBetween(const Vector3D& a, const Vector3D& b)
{
    // Each component gets its own draw, so the three shares differ.
    const auto between = [](float from, float to) {
        return static_cast<float>(from + randomUnit() * std::fabs(from - to));
    };
    x = between(a.x, b.x);
    y = between(a.y, b.y);
    z = between(a.z, b.z);
}

} // namespace util
