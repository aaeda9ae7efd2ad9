/*
 * Builds and combines the 2-D transforms that place nodes, along with their inverses. The forward
 * and inverse builders start from the identity, fill the 2 x 2 linear part, then derive the offset
 * from it so that the pivot lands where it should; that order matters. The inverse works in double
 * and clamps each stored result, so that a zero scale still yields usable numbers.
 */
#include "engine/media/Matrix3x3.h"

#include <algorithm>
#include <cmath>

namespace Vantor {

namespace {
// Products of the huge stand-ins for 1/0 may leave the float range; keep
// them finite so that later products give huge numbers, not NaN.
float finite(double value)
{
    return static_cast<float>(
        std::clamp(value, -static_cast<double>(Matrix3x3::kHuge), static_cast<double>(Matrix3x3::kHuge)));
}
} // namespace

// The product is built in a separate matrix before it is assigned, so a matrix may be multiplied
// by itself.
void Matrix3x3::multiply(const Matrix3x3& other) { *this = product(*this, other); }

Matrix3x3 Matrix3x3::product(const Matrix3x3& a, const Matrix3x3& b)
{
    Matrix3x3 r;
    r.m00 = a.m00 * b.m00 + a.m01 * b.m10 + a.m02 * b.m20;
    r.m01 = a.m00 * b.m01 + a.m01 * b.m11 + a.m02 * b.m21;
    r.m02 = a.m00 * b.m02 + a.m01 * b.m12 + a.m02 * b.m22;
    r.m10 = a.m10 * b.m00 + a.m11 * b.m10 + a.m12 * b.m20;
    r.m11 = a.m10 * b.m01 + a.m11 * b.m11 + a.m12 * b.m21;
    r.m12 = a.m10 * b.m02 + a.m11 * b.m12 + a.m12 * b.m22;
    r.m20 = a.m20 * b.m00 + a.m21 * b.m10 + a.m22 * b.m20;
    r.m21 = a.m20 * b.m01 + a.m21 * b.m11 + a.m22 * b.m21;
    r.m22 = a.m20 * b.m02 + a.m21 * b.m12 + a.m22 * b.m22;
    return r;
}

void Matrix3x3::translate(float x, float y)
{
    // Summed in the order product() sums them, so that both agree exactly.
    m02 = m00 * x + m01 * y + m02;
    m12 = m10 * x + m11 * y + m12;
    m22 = m20 * x + m21 * y + m22;
}

Matrix3x3 Matrix3x3::translation(float x, float y)
{
    Matrix3x3 r;
    r.m02 = x;
    r.m12 = y;
    return r;
}

void Matrix3x3::apply(float& x, float& y) const
{
    // Both results are computed before either is stored, because the second still needs the old x.
    const float nx = m00 * x + m01 * y + m02;
    const float ny = m10 * x + m11 * y + m12;
    x = nx;
    y = ny;
}

void Matrix3x3::setTransform(float px, float py, float x, float y, float rotation, float sx, float sy, float kx,
                             float ky)
{
    *this = Matrix3x3();
    if (rotation == 0.0f && kx == 0.0f && ky == 0.0f) {
        // With no linear change the pivot cancels out, leaving the plain offset without rounding
        // from adding and subtracting it.
        if (sx == 1.0f && sy == 1.0f) {
            m02 = x;
            m12 = y;
            return;
        }
        m00 = sx;
        m11 = sy;
    } else {
        // Without rotation this is the skew-and-scale part alone; spare the trigonometry.
        const float c = rotation == 0.0f ? 1.0f : std::cos(rotation);
        const float s = rotation == 0.0f ? 0.0f : std::sin(rotation);
        m00 = c * sx - s * sy * ky;
        m01 = c * sx * kx - s * sy;
        m10 = s * sx + c * sy * ky;
        m11 = s * sx * kx + c * sy;
    }
    // Makes the pivot land on pivot + (x, y). With sx = 2, px = 10 and x = 5, m02 is 10 - 20 + 5 =
    // -5, and the point 10 maps to 20 - 5 = 15.
    m02 = px - (m00 * px + m01 * py) + x;
    m12 = py - (m10 * px + m11 * py) + y;
}

void Matrix3x3::setInverseTransform(float px, float py, float x, float y, float rotation, float sx, float sy, float kx,
                                    float ky)
{
    *this = Matrix3x3();
    // A zero scale becomes kHuge here. Held as double, the product of two such values, about 1e77,
    // does not overflow before finite() clamps it.
    const double isx = safeDivide(1.0f, sx);
    const double isy = safeDivide(1.0f, sy);
    if (rotation == 0.0f && kx == 0.0f && ky == 0.0f) {
        if (sx == 1.0f && sy == 1.0f) {
            m02 = -x;
            m12 = -y;
            return;
        }
        m00 = finite(isx);
        m11 = finite(isy);
    } else {
        // Skews whose product is 1 flatten the plane, so this divisor can be zero even when both
        // scales are not.
        const double w = safeDivide(1.0f, 1.0f - kx * ky);
        const double c = rotation == 0.0f ? 1.0 : std::cos(static_cast<double>(rotation));
        const double s = rotation == 0.0f ? 0.0 : std::sin(static_cast<double>(rotation));
        // [[1/sx, -kx/sy], [-ky/sx, 1/sy]] scaled by w, times the rotation by -r.
        m00 = finite(w * (c * isx + s * kx * isy));
        m01 = finite(w * (s * isx - c * kx * isy));
        m10 = finite(w * (-c * ky * isx - s * isy));
        m11 = finite(w * (-s * ky * isx + c * isy));
    }
    // Undoes the forward offset: with sx = 2, px = 10 and x = 5, m00 is 0.5, tx is 15 and m02 is
    // 10 - 7.5 = 2.5, so 15 maps back to 10.
    const double tx = static_cast<double>(x) + px;
    const double ty = static_cast<double>(y) + py;
    m02 = finite(px - (static_cast<double>(m00) * tx + static_cast<double>(m01) * ty));
    m12 = finite(py - (static_cast<double>(m10) * tx + static_cast<double>(m11) * ty));
}

} // namespace Vantor
