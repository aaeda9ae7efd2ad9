#pragma once
#include "oldengine/lang/Object.h"

namespace util {

class Vector3D : public lang::Object {
public:
    Vector3D() = default;
    Vector3D(float px, float py) : x(px), y(py) {}

    // To length 1, unless the length is 0.
    void normalize();
    Vector3D& scale(float factor);
    // Each component from a's plus a random share of the distance to b's;
    // between the two only where a's component is the smaller.
    void setRandomBetween(const Vector3D& a, const Vector3D& b);

    bool isInstanceOf(const char* className) const override
    {
        return lang::isClassName(className, "Vector3D") || Object::isInstanceOf(className);
    }
    const char* getClassName() const override { return "Vector3D"; }

    float x = 0.0f;
    float y = 0.0f;
    float z = 1.0f;
};

} // namespace util
