// The matrix stack of the graphics' transforms: 3x3 matrices over 2D
// points, pushed, popped and multiplied on the right.
#include "oldengine/window/GraphicsWWinDX.h"

#include <cmath>

namespace window {

// Keeps a stack of transforms, each as sixteen floats in four rows with the translation in the
// last column. push copies the top, or starts from the identity, so that pop brings back the
// transform from before. translate, scale and rotate each build one matrix from the identity and
// multiply it onto the top from the right. Changing, reading or popping an empty stack is logged
// and does nothing else.
GraphicsWWinDX::QMMatrixStack::Matrix GraphicsWWinDX::QMMatrixStack::identity()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

GraphicsWWinDX::QMMatrixStack::Matrix GraphicsWWinDX::QMMatrixStack::multiply(const Matrix& a, const Matrix& b)
{
    // The sums go into a matrix of their own, because multiplyTop passes the top as an input and
    // then overwrites it with the result.
    Matrix out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[r * 4 + k] * b[k * 4 + c];
            out[r * 4 + c] = sum;
        }
    return out;
}

// The point is taken as (x, y, 0, 1), so the third column plays no part and the fourth is added
// unchanged.
void GraphicsWWinDX::QMMatrixStack::apply(const Matrix& m, float x, float y, float& outX, float& outY)
{
    outX = m[0] * x + m[1] * y + m[3];
    outY = m[4] * x + m[5] * y + m[7];
}

void GraphicsWWinDX::QMMatrixStack::push() { m_nodes.push_back(m_nodes.empty() ? identity() : m_nodes.back()); }

void GraphicsWWinDX::QMMatrixStack::pop()
{
    if (m_nodes.empty()) {
        log("Warning!  Trying to pop matrix from empty stack!");
        return;
    }
    m_nodes.pop_back();
}

// The pointer leads into the vector and is good only until the next push or pop.
const GraphicsWWinDX::QMMatrixStack::Matrix* GraphicsWWinDX::QMMatrixStack::top() const
{
    if (m_nodes.empty()) {
        log("Error!  Trying to get a matrix from empty stack!");
        return nullptr;
    }
    return &m_nodes.back();
}

void GraphicsWWinDX::QMMatrixStack::multiplyTop(const Matrix& right)
{
    if (m_nodes.empty()) {
        log("Error!  Trying to get a matrix from empty stack!");
        return;
    }
    // With the new matrix on the right, the latest transform reaches a point first: after
    // translate(10, 0) and scale(2, 2), the point (3, 0) becomes (6, 0) and then (16, 0).
    m_nodes.back() = multiply(m_nodes.back(), right);
}

void GraphicsWWinDX::QMMatrixStack::loadIdentity()
{
    if (m_nodes.empty())
        log("Error!  Trying to get a matrix from empty stack!");
    else
        m_nodes.back() = identity();
}

void GraphicsWWinDX::QMMatrixStack::translate(float x, float y)
{
    Matrix t = identity();
    t[3] = x;
    t[7] = y;
    multiplyTop(t);
}

void GraphicsWWinDX::QMMatrixStack::scale(float x, float y)
{
    Matrix s = identity();
    s[0] = x;
    s[5] = y;
    multiplyTop(s);
}

void GraphicsWWinDX::QMMatrixStack::rotate(float degrees)
{
    // The angle comes in degrees, but cos and sin take radians. A turn of 90 takes (1, 0) to (0,
    // 1), which is clockwise where y grows downwards.
    const float r = degrees * kDegreesToRadians;
    Matrix m = identity();
    m[0] = std::cos(r);
    m[1] = -std::sin(r);
    m[4] = std::sin(r);
    m[5] = std::cos(r);
    multiplyTop(m);
}

} // namespace window
