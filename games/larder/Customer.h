#pragma once
#include "games/larder/engine/AnimateSprite.h"

namespace larder {

// A shop customer. For now an animated sprite; the shop day will drive it.
class Customer : public AnimateSprite {
public:
    class CustomerClass : public lang::ClassOf<Customer> {
    public:
        CustomerClass() : ClassOf("Customer") {}
    };

    bool isInstanceOf(const char* className) const override
    {
        return lang::isClassName(className, "Customer") || AnimateSprite::isInstanceOf(className);
    }
    const char* getClassName() const override { return "Customer"; }
};

} // namespace larder
