#pragma once

namespace Vantor {

// A 2-D affine transform in a 3 x 3 matrix. Points are columns:
// x' = m00 x + m01 y + m02, y' = m10 x + m11 y + m12.
class Matrix3x3 {
public:
    float m00 = 1.0f, m01 = 0.0f, m02 = 0.0f;
    float m10 = 0.0f, m11 = 1.0f, m12 = 0.0f;
    float m20 = 0.0f, m21 = 0.0f, m22 = 1.0f;

    static constexpr float kHuge = 3.4028235e38f;

    bool operator==(const Matrix3x3&) const = default;

    // this = this x other: other is applied first.
    void multiply(const Matrix3x3& other);
    // this = this x translation(x, y), the same sums without the products
    // by the translation's zeros and ones.
    void translate(float x, float y);
    static Matrix3x3 product(const Matrix3x3& a, const Matrix3x3& b);
    static Matrix3x3 translation(float x, float y);

    // The node transform: p -> L (p - pivot) + pivot + (x, y), with
    // L = rotation x [[sx, sx kx], [sy ky, sy]]; rotation in radians.
    void setTransform(float pivotX, float pivotY, float x, float y, float rotation, float scaleX, float scaleY,
                      float skewX, float skewY);
    // Its inverse; a zero divisor gives a huge but finite matrix.
    void setInverseTransform(float pivotX, float pivotY, float x, float y, float rotation, float scaleX, float scaleY,
                             float skewX, float skewY);

    bool isPureTranslation() const { return m00 == 1.0f && m11 == 1.0f && m01 == 0.0f && m10 == 0.0f; }
    // Below zero for a mirroring transform.
    float determinant() const { return m00 * m11 - m01 * m10; }
    void apply(float& x, float& y) const;

    // a / b, or the largest float when b is 0.
    static float safeDivide(float a, float b) { return b == 0.0f ? kHuge : a / b; }
};

} // namespace Vantor
